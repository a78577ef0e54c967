/*
 * Turns the command-line words into TSimOptions and supplies the help text. ParseSimOptions reads
 * the words from left to right; each option is either a switch, which only sets a flag, or takes a
 * value given as "--name=value" or as the next word, checked against a range or a fixed set of
 * words. The first problem stops the parse with an error text and leaves the options set so far in
 * place. The two rules joining options are checked after the loop, so word order does not matter
 * for them.
 */
#include "SimOptions.h"

#include <charconv>
#include <limits>
#include <utility>

namespace {

// Parses the whole text as a decimal Number within minimum..maximum, and writes value only on
// success, so an option that fails keeps what it had. std::from_chars takes no leading spaces or
// '+' and reports an error for a number too big for the type; ptr != end refuses trailing text, so
// "12x" fails at 'x' and "" fails as invalid. For an unsigned Number a leading '-' is not parsed
// at all, so "-1" fails before the range test; for int the range test refuses it.
template <typename Number>
bool ReadNumber(const std::string& text, Number minimum, Number maximum, Number& value) {
  Number parsed{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end || parsed < minimum || parsed > maximum) return false;
  value = parsed;
  return true;
}

}  // namespace

// Only these three exact texts pass; "01" or " 1" is refused, since the comparison is on text, not
// on a number.
bool IsClientLanguageCode(const std::string& code) {
  return code == "0" || code == "1" || code == "16";
}

bool ParseSimOptions(const std::vector<std::string>& args, TSimOptions& options,
                     std::string& error) {
  // Set when --fault-gap-ms appears, so that after the loop the gap can be refused when --faults
  // was not given.
  bool gapGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only words starting with "--" are split, at their first '=': "--password=a=b" gives name
    // "--password" and value "a=b", and "--password=" gives an empty value that still counts as
    // given. A short word such as "-h=1" stays whole and is reported as an unknown option.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    // Help is taken even as "--help=x", and parsing goes on, so a bad word after it still ends
    // with an error.
    if (name == "--help" || name == "-h") {
      options.ShowHelp = true;
      continue;
    }
    // Switches without a value.
    const std::pair<const char*, bool*> switches[] = {
        {"--starting-six", &options.StartingSix}, {"--msg-prefix", &options.MsgPrefix},
        {"--crlf", &options.CrLf},                {"--comma-day-count", &options.CommaDayCount},
        {"--commands", &options.Commands}};
    // Each table entry ties a switch name to the flag it sets to true, so giving a switch twice
    // does no harm. --no-ack stays out of the table because it clears a flag instead of setting
    // one.
    bool* flag = nullptr;
    for (const auto& [switchName, target] : switches)
      if (name == switchName) flag = target;
    // A switch refuses an inline value: "--crlf=1" is an error, not read as on. The word after a
    // switch is never taken as its value; the loop reads it as the next option.
    if (flag != nullptr || name == "--no-ack") {
      if (hasValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      if (flag != nullptr) *flag = true;
      if (name == "--no-ack") options.Acknowledge = false;
      continue;
    }
    // takeValue prefers the inline value; otherwise it consumes the next word, whatever it looks
    // like, so "--password --crlf" sets the password to "--crlf" and leaves CR LF off. The ++i
    // makes the loop skip that word; with no word left the option fails.
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // Shared error for a value outside the option's range or word set; it quotes the value as
    // given, which may be empty.
    auto bad = [&]() {
      error = "bad value for " + name + ": \"" + value + "\"";
      return false;
    };
    // Both ports take the whole 16-bit range including 0. The number is parsed into a local first
    // so a failure leaves the port fields unchanged, and a conditional lvalue then picks the field
    // by name.
    if (name == "--port" || name == "--log-port") {
      if (!takeValue()) return false;
      std::uint16_t port = 0;
      if (!ReadNumber<std::uint16_t>(value, 0, 65535, port)) return bad();
      (name == "--port" ? options.Port : options.LogPort) = port;
    } else if (name == "--password") {
      if (!takeValue()) return false;
      options.Password = value;
    } else if (name == "--server-version") {
      if (!takeValue()) return false;
      // --server-version accepts 0 to 1000000 and is parsed straight into the option, which
      // ReadNumber leaves unchanged on failure.
      if (!ReadNumber<int>(value, 0, 1000000, options.ServerVersion)) return bad();
    } else if (name == "--functionality") {
      if (!takeValue()) return false;
      // Any text is taken for --functionality, an empty one too.
      options.Functionality = value;
    } else if (name == "--language") {
      if (!takeValue()) return false;
      // The language is checked by IsClientLanguageCode, and its error lists the codes the client
      // understands instead of the shorter text from bad().
      if (!IsClientLanguageCode(value)) {
        error = "bad value for --language: \"" + value +
                "\" (the client understands 0 Italian, 1 English, 16 Chinese)";
        return false;
      }
      options.Language = value;
    } else if (name == "--reasons") {
      if (!takeValue()) return false;
      // Only the three forms of the challenge reasons are accepted, and the word is stored as
      // written.
      if (value != "unicode" && value != "plain" && value != "none") return bad();
      options.Reasons = value;
    } else if (name == "--timeout-ms" || name == "--challenge-expiry-ms" ||
               name == "--challenge-review-ms") {
      if (!takeValue()) return false;
      // target is a reference to one of the three time fields, chosen by name, so one range test,
      // 0 to 3600000 ms (one hour), serves all three.
      int& target = name == "--timeout-ms"            ? options.TimeOutMs
                    : name == "--challenge-expiry-ms" ? options.ChallengeExpiryMs
                                                      : options.ChallengeReviewMs;
      if (!ReadNumber<int>(value, 0, 3600000, target)) return bad();
    } else if (name == "--upload-dir") {
      if (!takeValue()) return false;
      // An empty directory name is refused, whether given as "--upload-dir=" or as an empty next
      // word.
      if (value.empty()) return bad();
      options.UploadDir = value;
    } else if (name == "--pace-ms") {
      if (!takeValue()) return false;
      // The pace must be at least 1 ms; unlike the line-up wait and speed-test times below, 0 is
      // refused here.
      if (!ReadNumber<int>(value, 1, 3600000, options.PaceMs)) return bad();
    } else if (name == "--lineup-wait-ms") {
      if (!takeValue()) return false;
      // 0 is allowed; the help text gives it as no wait between sets.
      if (!ReadNumber<int>(value, 0, 3600000, options.LineUpWaitMs)) return bad();
    } else if (name == "--speed-test-ms") {
      if (!takeValue()) return false;
      // 0 is allowed; the help text gives it as never sending the speed test.
      if (!ReadNumber<int>(value, 0, 3600000, options.SpeedTestEveryMs)) return bad();
    } else if (name == "--faults") {
      if (!takeValue()) return false;
      // The seed may be any 32-bit unsigned number; it is parsed into a local first, so a bad
      // value leaves FaultSeed as it was.
      std::uint32_t seed = 0;
      constexpr auto most = std::numeric_limits<std::uint32_t>::max();
      if (!ReadNumber<std::uint32_t>(value, 0, most, seed)) return bad();
      options.FaultSeed = seed;
    } else if (name == "--fault-gap-ms") {
      if (!takeValue()) return false;
      // MIN-MAX, both from 100 to 600000, MIN not above MAX.
      const auto dash = value.find('-');
      // The value is split at its first '-': "30000-90000" gives low 30000 and high 90000.
      // "500-100" is refused because low is above high, "90000" because it has no dash, and
      // "100-200-300" because the high part "200-300" leaves "-300" unread; a leading '-' gives an
      // empty low part, which fails too.
      int low = 0, high = 0;
      if (dash == std::string::npos ||
          !ReadNumber<int>(value.substr(0, dash), 100, 600000, low) ||
          !ReadNumber<int>(value.substr(dash + 1), 100, 600000, high) || low > high) {
        error = "bad value for --fault-gap-ms: \"" + value +
                "\" (MIN-MAX in milliseconds, 100 <= MIN <= MAX <= 600000)";
        return false;
      }
      // Both bounds are stored only after the whole range passed, so a refused range changes
      // neither.
      options.FaultGapMinMs = low;
      options.FaultGapMaxMs = high;
      gapGiven = true;
    } else if (name == "--scenario") {
      if (!takeValue()) return false;
      // An empty scenario path is refused; the file itself is not opened here.
      if (value.empty()) return bad();
      options.ScenarioFile = value;
    } else {
      // The error names args[i], the word as written with any "=value", not the split name.
      error = "unknown option " + args[i];
      return false;
    }
  }
  // Checked once all words are read, so "--scenario s --faults 1" and "--faults 1 --scenario s"
  // are refused alike.
  if (options.FaultSeed && !options.ScenarioFile.empty()) {
    error = "--faults draws faults in the demo match only, not with --scenario (a scenario "
            "gives its faults as link and server commands)";
    return false;
  }
  // A gap without --faults is refused rather than ignored; gapGiven, not the stored bounds,
  // records that the option appeared.
  if (gapGiven && !options.FaultSeed) {
    error = "--fault-gap-ms goes with --faults";
    return false;
  }
  return true;
}

// The ranges and word sets this text gives match the checks in ParseSimOptions (ports 0 to 65535,
// --fault-gap-ms 100 to 600000 with MIN not above MAX, --reasons unicode, plain or none,
// --language 0, 1 or 16, the time options up to 3600000 ms), so a change to one of those checks
// needs the same change here. The defaults it names are not set by the parser.
std::string SimUsageText() {
  return R"(ravelo-scoresheet-sim - substitute score-sheet server for Ravelo Tablet

Usage: ravelo-scoresheet-sim [options]

Options:
  --port N             message port (default 50120; 0 picks a free port)
  --log-port N         log upload port (default 50121; 0 picks a free port)
  --password TEXT      team password sent with SET_PASSWORD (default 1234)
  --server-version N   version number sent with SET_PASSWORD (default 50)
  --functionality TXT  text of SET_FUNCTIONALITY (default "BENCH REFEREE")
  --language CODE      send SET_LANGUAGE with this code: 0 Italian, 1 English,
                       16 Chinese (default: not sent; other codes are refused)
  --upload-dir DIR     where uploaded logs are stored (default: current folder)
  --pace-ms N          time between two steps of the demo match (default 6000)
  --lineup-wait-ms N   the demo's longest wait between sets for the line-up of
                       every bench tablet connected (default 60000; 0 = no
                       wait)
  --speed-test-ms N    GET_TESTSPEEDCONNECTION to every client this often
                       (default 60000; 0 = never)
  --scenario FILE      run the scripted scenario FILE instead of the demo match
  --faults SEED        in the demo match, a fault of the network every 30 to 90
                       s, drawn at random from SEED (0 to 4294967295; see
                       below; not with --scenario)
  --fault-gap-ms MIN-MAX  time between two drawn faults, from MIN to MAX ms
                       (with --faults; default 30000-90000; 100 <= MIN <= MAX
                       <= 600000)
  --commands           read scenario steps and named commands from standard
                       input, one a line, run in order (see below)
  --no-ack             acknowledge no request: a request is lost as if never
                       received, so a bench shows "MESSAGE NOT SENT"
  --starting-six       send ENABLE_STARTINGSIX with the match state (the
                       starting six may be sent; off by default)
  --reasons FORM       challenge reasons: unicode (SET_VC_REASONS_UNICODE, the
                       default), plain (SET_VC_REASONS) or none (an empty list:
                       a bench sends a challenge in one message)
  --timeout-ms N       length of a bench's time-out (default 30000; 0 = until
                       the command "timeout end")
  --challenge-expiry-ms N  wait for a challenge's reason (default 20000; 0 =
                       until the command "challenge expire")
  --challenge-review-ms N  length of the video check (default 5000; 0 = until
                       the command "challenge end")
  --msg-prefix         every line starts with "<MSG>"
  --crlf               lines end with CR LF
  --comma-day-count    day counts written with "," as decimal separator
  -h, --help           this text

The first line printed is "LISTENING <port> <logport>" with the ports in use.
Every line sent and received is then printed with a timestamp:
  "<time> [#id] >> line" sent to client id, "<time> [#id] << message" received,
  "<time> -- note" for what the server decided.

Clients and their messages:
  On connection a client receives SET_PASSWORD and SET_CONNECTED_TEAM.
  SET_CLIENT_TYPE C1=type C2=password: "6" (referee/press) is always accepted;
  a bench "7"/"8" must give the team password, otherwise it stays unidentified
  and is sent SET_PASSWORD again, so that the client asks its user for the
  password and identifies again. A bench asking for a side that another client
  holds stays unidentified and is sent SET_CONNECTED_TEAM, which shows it the
  side is taken - unless the holder is the same device (SET_CLIENT_UNIQUE): a
  tablet coming back from a network drop takes its side over and its old
  connection is closed. A SET_CLIENT_TYPE with another type is ignored.
  An accepted client receives the match state; every client receives
  SET_CONNECTED_TEAM whenever the bench sides change.
  PING_TCP is answered with PONG. Re-requests (GET_MATCHSTATUS, GET_SUB_STATUS,
  GET_TO_STATUS, GET_VC_STATUS, GET_LUP_ROSTER, GET_TEAM_NAME,
  SET_ACTIVE_BUTTONS) are answered with the state asked for.
  Requests are acknowledged (ACK_TO, ACK_VC, ACK_SUB, ACK_LU, ACK_STARTINGSIX)
  and bench requests passed on to every referee client with Source "7" or "8":
    REQ_TO     the time-out: SET_TO_STATUS, START_COUNTDOWN; when it is over
               STOP_COUNTDOWN and HIDE_REQUEST_HOME/GUEST to the referees.
    REQ_SUB    each pair applied to the rotation when the rules allow it (the
               player on court, substitutions left, re-entry only for the
               partner, the foreign-player rule), then the team list, libero
               list, rotations and SET_SUB_STATUS.
    REQ_VC     one request is one challenge, known by its request time: the
               first line stops play (status 7) and waits for the reason; the
               reason goes to the referees (UPDATE_CHALLENGE_TYPE) and the
               challenge counts; after the video check SET_VC_STATUS and the
               status from before. No reason in time: SET_CHALLENGE_EXPIRED.
    SET_LUP_ROSTER   stored for the next set (six players, no libero, the
               foreign-player rule kept).
    SET_STARTINGSIX  stored, then SET_STORED_STARTINGSIX.
  A message is five TAB-terminated fields; a client that sends 64 KiB without
  completing one, or reads nothing while 4 MiB wait for it, is disconnected.

Log port: an upload is an 8-byte big-endian length N = 100 + size, a 50-byte
space-padded file name, a 50-byte description and the file's bytes. It is
stored under --upload-dir with the file name reduced to letters, digits, ".",
"-" and "_" (no folders); an existing file is not overwritten: "-1", "-2", ...
is added before the extension. A client that sends a message line (a TAB or a
line feed) to the log port, or says nothing for half a second after
connecting, receives "SERVER_LOG" and is disconnected.

Demo match (no --scenario): a new match (status 0), the pre-match interval
(status 8) for line-ups and starting sixes, best-of-three sets to 6 points with
serves (status 5 with the rally's seconds), rallies (status 2), side-outs,
rotations and libero replacements; in the first set time-outs of both benches
with their count-down, a substitution and a video challenge (status 7); in the
second set an exceptional substitution, libero replacements sent without the
libero's number, and video challenges of both teams 350 ms apart (the benches'
requests are passed on to the referees as if a bench had sent them); intervals
(status 1) with a change of sides, the reasons sent again in the other form, one
REQUEST_LOGS, and the next set once every bench connected has sent its line-up
(or --lineup-wait-ms after the interval began); the end of the match (status
3); then the match is closed (status -1) and a new one starts. While a
time-out or a video check is under way no rally is played. Requests from the
benches are handled as above.

Random faults (--faults SEED): after each gap (--fault-gap-ms) one fault is
drawn for the identified clients connected (7, 8, 6), as the commands below
would play it: a stall of 3 to 25 s, a drop, a latency of 100 to 800 ms for 10
to 40 s, chopped writes for 10 to 40 s, or a restart of the server for 5 to 35
s. With no client connected the gap passes without a fault. The same seed with
the same clients connected draws the same faults. Each is noted
"fault N: <command>" (N counts from 1) and, when a fault that lasts is over,
"fault N over" (after a latency "link latency <to> 0", after chopped writes
"link chop <to> off" follows).

Scenario file (--scenario FILE): one step per line, run in order; blank lines
and lines starting with "#" are ignored. Steps:
  send <ms> <to> <line>   wait <ms>, then send <line> (line feed added)
  expect <ms> <Command> [C1 [C2]]
                          wait up to <ms> for a received message with this
                          command (and contents; "*" matches anything); each
                          received message satisfies at most one expect, and
                          messages received earlier count. Time-out: the
                          server exits with code 2.
  client <ms> [count]     wait up to <ms> until at least count (default 1)
                          clients are connected; time-out exits with code 2
  upload <ms> [name]      wait up to <ms> for a finished upload (of this
                          stored file name); time-out exits with code 2
  wait <ms>               pause
  logs <to>               send REQUEST_LOGS naming the log port
  state <to>              send the whole match state
  auto <what> on|off      automatic answers: greet (SET_PASSWORD and
                          SET_CONNECTED_TEAM on connection), state (state after
                          identification), pong, ack (acknowledgements; off, a
                          request is lost), forward (bench requests to
                          referees), speedtest (GET_TESTSPEEDCONNECTION), all
  close <to>              disconnect those clients
  exit [code]             stop the server with this exit code (default 0)
The end of the file leaves the server running until it is stopped.
<to> is all, G, 6, 7, 8 (the clients of that type) or last (the client that
connected last). In <line> and in expect fields: \t is a TAB, \v is U+000B,
\n a line feed, \\ a backslash and \xHH any byte; literal TABs work too.

Named commands of the scorer, in a scenario or on standard input (--commands),
each sent to the identified clients as a score sheet sends it:
  status <code> [info]    SET_MATCHSTATUS: -1 undefined, 0 not started,
                          1 interval, 2 set (info: the number with it),
                          3 end of the match, 4 golden set, 5 rally (info:
                          its seconds), 7 video check, 8 before the match
  set start               next set: line-ups on court, counters from zero,
                          CLEAR_CACHE to the benches, status 2
  set end                 the set to the team ahead: status 1 (or the end of
                          the match)
  point 1|2               a rally won by team 1 or 2: score and rotations
  sub 1|2 <in> <out> [exceptional]
                          the scorer enters a substitution of team 1 or 2
                          (under the rules): team list, rotations, status
  sides switch            the teams change sides (SET_HOMEORGUEST_TEAM,
                          SET_CURRENT_POSITION, SET_ACTIVE_BUTTONS)
  countdown start [s]     START_COUNTDOWN with s (default 30; sent as given)
  countdown stop          STOP_COUNTDOWN
  timeout 1|2             a time-out of team 1 or 2, as for a bench's REQ_TO
  timeout end             the time-out is over now
  challenge expire 7|8    the bench's challenge waiting for its reason expires
  challenge cancel 7|8    SET_VC_CANCELED: the bench's challenge is cancelled
  challenge end [7|8]     the video check is over (of every open challenge)
  ack on|off              acknowledge requests or lose them (as --no-ack)
  match end               status 3 with the final score
  match new               a new match: the whole state, status 8
  startingsix enable      ENABLE_STARTINGSIX
  clearcache [7|8|all]    CLEAR_CACHE to those benches (default all)
  hide home|guest         HIDE_REQUEST_HOME or HIDE_REQUEST_GUEST to referees
  reasons unicode|plain|none  the challenge reasons again, in that form
  form msg|crlf on|off    lines with "<MSG>" / ending with CR LF from now on
  form daycount comma|dot day counts with "," or "."
  form libero colon|bare  rotation items of the libero "L7:13" or "L7"
  demo pause|resume|step  stop, resume or advance the demo match by one step

Faults of the network, in a scenario or on standard input, for the clients <to>
names when the command runs (a client that connects later has a clean link);
<ms> is 0 to 600000. "no client <to> to fault" is noted when none matches.
  link stall <to> <ms>    for <ms> nothing is read from or written to those
                          clients, their connections stay open, lines sent
                          to them are held; then what a client wrote meanwhile
                          is read and handled and the held lines go out - or,
                          when the client reset the connection meanwhile, both
                          are lost and the connection is closed. A second
                          stall ends at the later end of the two.
  link drop <to>          reset those connections at once: the client sees a
                          reset, not an orderly end
  link latency <to> <ms>  from now on every line to and from those clients is
                          held <ms>, order kept; 0 ends it
  link chop <to> on|off   lines to those clients written one byte per write,
                          each in a segment of its own; off: whole again
  server restart <ms>     every client closed, nothing listening for <ms>,
                          then the same port again; the match (teams, score,
                          sets, line-ups, counts) is kept, what belonged to
                          the connections (bench sides, requests not yet
                          handled), a time-out and video checks under way are
                          gone; the demo match waits meanwhile
  faults on|off           with --faults: stop or resume drawing faults; those
                          under way still end as drawn
Notes: "client #N: link stalled for <ms> ms", "client #N: link back after the
stall", "client #N: reset during the stall; what it wrote meanwhile is lost",
"client #N: link dropped, the connection is reset", "client #N: latency <ms>
ms each way" / "latency off", "client #N: writes chopped, one byte per write" /
"whole writes again", "server restart: not listening for <ms> ms", "server
listening again on port <port>".
Example:
  client 5000
  send 0 all 3\t1\tSET_TO_STATUS\t1\t2
  expect 3000 REQ_TO 1
  status 7
  challenge expire 7
  logs last
  upload 5000 Application.log
  exit
)";
}
