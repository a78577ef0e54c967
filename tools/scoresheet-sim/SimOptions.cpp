#include "SimOptions.h"

#include <charconv>

namespace {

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

bool ParseSimOptions(const std::vector<std::string>& args, TSimOptions& options,
                     std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name == "--help" || name == "-h") {
      options.ShowHelp = true;
      continue;
    }
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto bad = [&]() {
      error = "bad value for " + name + ": \"" + value + "\"";
      return false;
    };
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
      if (!ReadNumber<int>(value, 0, 1000000, options.ServerVersion)) return bad();
    } else if (name == "--functionality") {
      if (!takeValue()) return false;
      options.Functionality = value;
    } else if (name == "--language") {
      if (!takeValue()) return false;
      options.Language = value;
    } else if (name == "--upload-dir") {
      if (!takeValue()) return false;
      if (value.empty()) return bad();
      options.UploadDir = value;
    } else if (name == "--pace-ms") {
      if (!takeValue()) return false;
      if (!ReadNumber<int>(value, 1, 3600000, options.PaceMs)) return bad();
    } else if (name == "--speed-test-ms") {
      if (!takeValue()) return false;
      if (!ReadNumber<int>(value, 0, 3600000, options.SpeedTestEveryMs)) return bad();
    } else if (name == "--scenario") {
      if (!takeValue()) return false;
      if (value.empty()) return bad();
      options.ScenarioFile = value;
    } else {
      error = "unknown option " + args[i];
      return false;
    }
  }
  return true;
}

std::string SimUsageText() {
  return R"(ravelo-scoresheet-sim - substitute score-sheet server for Ravelo Tablet

Usage: ravelo-scoresheet-sim [options]

Options:
  --port N             message port (default 50120; 0 picks a free port)
  --log-port N         log upload port (default 50121; 0 picks a free port)
  --password TEXT      team password sent with SET_PASSWORD (default 1234)
  --server-version N   version number sent with SET_PASSWORD (default 50)
  --functionality TXT  text of SET_FUNCTIONALITY (default "BENCH REFEREE")
  --language CODE      send SET_LANGUAGE with this code (default: not sent)
  --upload-dir DIR     where uploaded logs are stored (default: current folder)
  --pace-ms N          time between two steps of the demo match (default 2500)
  --speed-test-ms N    GET_TESTSPEEDCONNECTION to every client this often
                       (default 60000; 0 = never)
  --scenario FILE      run the scripted scenario FILE instead of the demo match
  --help               this text

The first line printed is "LISTENING <port> <logport>" with the ports in use.
Every line sent and received is then printed with a timestamp:
  "<time> [#id] >> line" sent to client id, "<time> [#id] << message" received.

Clients and their messages:
  On connection a client receives SET_PASSWORD and SET_CONNECTED_TEAM.
  SET_CLIENT_TYPE C1=type C2=password: "6" (referee/press) is always accepted;
  a bench "7"/"8" must give the team password, otherwise it stays unidentified
  and is sent SET_PASSWORD again, so that the client asks its user for the
  password and identifies again. A bench asking for a side that another client
  holds stays unidentified and is sent SET_CONNECTED_TEAM, which shows it the
  side is taken. A SET_CLIENT_TYPE with another type is ignored.
  An accepted client receives the match state; every client receives
  SET_CONNECTED_TEAM whenever the bench sides change.
  PING_TCP is answered with PONG. REQ_TO, REQ_VC, REQ_SUB, SET_LUP_ROSTER and
  SET_STARTINGSIX are acknowledged (ACK_TO, ACK_VC, ACK_SUB, ACK_LU,
  ACK_STARTINGSIX), the new status follows, and bench requests are passed on to
  every referee client with Source "7" or "8".
  A message is five TAB-terminated fields; a client that sends 64 KiB without
  completing one is disconnected.

Log port: an upload is an 8-byte big-endian length N = 100 + size, a 50-byte
space-padded file name, a 50-byte description and the file's bytes. It is
stored under --upload-dir with the file name reduced to letters, digits, ".",
"-" and "_" (no folders); an existing file is not overwritten: "-1", "-2", ...
is added before the extension. A client that sends a message line (a TAB or a
line feed) to the log port receives "SERVER_LOG" and is disconnected.

Demo match (no --scenario): pre-match interval with the starting six enabled,
line-ups, best-of-three sets to 6 points with rallies, side-outs and rotations,
libero replacements, a scorer's time-out, substitution and video challenge,
count-downs, pending bench requests dismissed on the referee screens, intervals
with a change of sides, one REQUEST_LOGS, and the end of the match. Requests
from the benches are acknowledged and counted as they come. The demo then shows the final result for a few steps and starts a
new match: it loops until the server is stopped.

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
                          identification), pong, ack (acknowledgements and new
                          status), forward (bench requests to referees),
                          speedtest (GET_TESTSPEEDCONNECTION), all
  close <to>              disconnect those clients
  exit [code]             stop the server with this exit code (default 0)
The end of the file leaves the server running until it is stopped.
<to> is all, G, 6, 7, 8 (the clients of that type) or last (the client that
connected last). In <line> and in expect fields: \t is a TAB, \v is U+000B,
\n a line feed, \\ a backslash and \xHH any byte; literal TABs work too.
Example:
  client 5000
  send 0 all 3\t1\tSET_TO_STATUS\t1\t2
  expect 3000 REQ_TO 1
  logs last
  upload 5000 Application.log
  exit
)";
}
