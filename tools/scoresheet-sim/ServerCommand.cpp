/*
 * Turns a command keyword and its words into a TServerCommand and carries it out on the scorer,
 * the match, the wire settings, the client links, the random faults or the demo.
 * ParseServerCommand checks only the form of the words, fills Kind, Argument, Value, Ms and Words,
 * and on a bad form puts a usage line into error. RunServerCommand then checks the state of the
 * match, and when a command cannot apply it notes it with "nothing done" on the console instead of
 * failing. By default Argument is the first word and Value the second; countdown, challenge,
 * clearcache and link shift them.
 */
#include "ServerCommand.h"

#include <algorithm>

#include "DemoMatch.h"
#include "RandomFaults.h"
#include "SimServer.h"
#include "StateBuilder.h"
#include "model/FieldText.h"

namespace {

using TKind = TServerCommand::TKind;

bool OneOf(const std::string& word, std::initializer_list<const char*> choices) {
  // Exact comparison only: case and surrounding spaces matter.
  return std::any_of(choices.begin(), choices.end(),
                     [&](const char* choice) { return word == choice; });
}

// A decimal integer: ReadInteger gives its default only for anything else.
bool IsInteger(const std::string& word) { return ReadInteger(word, 1) == ReadInteger(word, 2); }

// The recipients of a scenario step (<to>).
bool IsRecipient(const std::string& word) {
  // "last" is a recipient here, and server.Targets resolves it along with the others.
  return OneOf(word, {"all", "G", "6", "7", "8", "last"});
}

// Milliseconds of a fault: digits only, at most MaxFaultMs.
bool ReadFaultMs(const std::string& word, int& ms) {
  // At most six digits keeps std::stoi within range; a sign, a space or an empty word is refused
  // before the limit check.
  if (word.empty() || word.size() > 6 ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  ms = std::stoi(word);
  return ms <= TServerCommand::MaxFaultMs;
}

// The link faults of the clients command names, or a note that none is connected.
void FaultLinks(TSimServer& server, const TServerCommand& command) {
  auto clients = server.Targets(command.Argument);
  // Closed sessions are dropped first, so a command aimed only at closed clients is noted, not
  // applied.
  std::erase_if(clients, [](const auto& client) { return !client->IsOpen(); });
  if (clients.empty()) {
    server.Console().Note("no client " + command.Argument + " to fault");
    return;
  }
  // Each client gets exactly one action, the one matching Kind.
  for (const auto& client : clients) {
    if (command.Kind == TKind::LinkStall) client->Stall(command.Ms);
    if (command.Kind == TKind::LinkDrop) client->Drop();
    if (command.Kind == TKind::LinkLatency) client->SetLatency(command.Ms);
    if (command.Kind == TKind::LinkChop) client->SetChopped(command.Value == "on");
  }
}

}  // namespace

bool ParseServerCommand(const std::string& keyword, const std::vector<std::string>& words,
                        TServerCommand& command, std::string& error) {
  // The command is reset, so no field from an earlier parse survives; Text is rebuilt with single
  // spaces between words.
  command = {};
  command.Text = keyword;
  for (const auto& word : words) command.Text += ' ' + word;
  const std::string first = words.empty() ? "" : words[0];
  const std::string second = words.size() > 1 ? words[1] : "";
  // A command is valid only when the check passes and there are at most maxWords words; otherwise
  // error holds the usage line.
  auto expect = [&](bool valid, std::size_t maxWords, const char* usage) {
    if (valid && words.size() <= maxWords) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  command.Argument = first;
  command.Value = second;
  command.Words = words;

  if (keyword == "status") {
    command.Kind = TKind::Status;
    // The optional second word is the status info; the integer check lets RunServerCommand read it
    // with ReadInteger.
    return expect(OneOf(first, {"-1", "0", "1", "2", "3", "4", "5", "7", "8"}) &&
                      (second.empty() || IsInteger(second)),
                  2, "status -1|0|1|2|3|4|5|7|8 [info]");
  }
  if (keyword == "set") {
    // Kind is set before validation, so any first word other than "start" gives SetEnd; expect
    // then refuses anything but "start" or "end".
    command.Kind = first == "start" ? TKind::SetStart : TKind::SetEnd;
    return expect(OneOf(first, {"start", "end"}), 1, "set start|end");
  }
  if (keyword == "point") {
    command.Kind = TKind::Point;
    return expect(OneOf(first, {"1", "2"}), 1, "point 1|2");
  }
  if (keyword == "sides") {
    command.Kind = TKind::SidesSwitch;
    return expect(first == "switch", 1, "sides switch");
  }
  if (keyword == "countdown") {
    command.Kind = first == "start" ? TKind::CountdownStart : TKind::CountdownStop;
    // Any word goes out as the seconds: the client must cope with what a server sends.
    command.Argument = second.empty() ? "30" : second;
    // "stop" must stand alone, while "start" accepts a seconds word that is not checked.
    return expect(first == "start" || (first == "stop" && words.size() == 1), 2,
                  "countdown start [seconds] | countdown stop");
  }
  if (keyword == "timeout") {
    command.Kind = first == "end" ? TKind::TimeOutEnd : TKind::TimeOut;
    return expect(OneOf(first, {"1", "2", "end"}), 1, "timeout 1|2|end");
  }
  if (keyword == "challenge") {
    command.Kind = first == "expire"   ? TKind::ChallengeExpire
                   : first == "cancel" ? TKind::ChallengeCancel
                                       : TKind::ChallengeEnd;
    // Argument becomes the bench; "challenge end" alone leaves it empty for End.
    command.Argument = second;
    return expect(OneOf(first, {"expire", "cancel", "end"}) &&
                      (OneOf(second, {"7", "8"}) || (first == "end" && second.empty())),
                  2, "challenge expire|cancel 7|8 | challenge end [7|8]");
  }
  if (keyword == "ack") {
    command.Kind = TKind::Ack;
    return expect(OneOf(first, {"on", "off"}), 1, "ack on|off");
  }
  if (keyword == "match") {
    command.Kind = first == "end" ? TKind::MatchEnd : TKind::MatchNew;
    return expect(OneOf(first, {"end", "new"}), 1, "match end|new");
  }
  if (keyword == "startingsix") {
    command.Kind = TKind::StartingSixEnable;
    return expect(first == "enable", 1, "startingsix enable");
  }
  if (keyword == "clearcache") {
    command.Kind = TKind::ClearCache;
    // No word means both benches.
    command.Argument = first.empty() ? "all" : first;
    return expect(OneOf(command.Argument, {"7", "8", "all"}), 1, "clearcache [7|8|all]");
  }
  if (keyword == "hide") {
    command.Kind = TKind::Hide;
    return expect(OneOf(first, {"home", "guest"}), 1, "hide home|guest");
  }
  if (keyword == "reasons") {
    command.Kind = TKind::Reasons;
    return expect(OneOf(first, {"unicode", "plain", "none"}), 1, "reasons unicode|plain|none");
  }
  if (keyword == "form") {
    command.Kind = TKind::Form;
    // Each option takes only its own pair of values; for example, "form daycount on" is refused.
    const bool valid = (OneOf(first, {"msg", "crlf"}) && OneOf(second, {"on", "off"})) ||
                       (first == "daycount" && OneOf(second, {"comma", "dot"})) ||
                       (first == "libero" && OneOf(second, {"colon", "bare"}));
    return expect(valid, 2,
                  "form msg|crlf on|off | form daycount comma|dot | form libero colon|bare");
  }
  if (keyword == "sub") {
    command.Kind = TKind::Substitution;
    // Either three or four words; a fourth word must be "exceptional". The player words are not
    // checked here.
    return expect(OneOf(first, {"1", "2"}) && words.size() >= 3 &&
                      (words.size() == 3 || words[3] == "exceptional"),
                  4, "sub 1|2 <in> <out> [exceptional]");
  }
  if (keyword == "link") {
    const std::string third = words.size() > 2 ? words[2] : "";
    command.Argument = second;
    command.Value = third;
    if (first == "stall" || first == "latency") {
      command.Kind = first == "stall" ? TKind::LinkStall : TKind::LinkLatency;
      return expect(IsRecipient(second) && ReadFaultMs(third, command.Ms), 3,
                    first == "stall" ? "link stall <to> <ms>" : "link latency <to> <ms>");
    }
    if (first == "drop") {
      command.Kind = TKind::LinkDrop;
      return expect(IsRecipient(second), 2, "link drop <to>");
    }
    // Kind is set before the chop check, so an unknown link action falls through to a full usage
    // line, since expect(false, …) always fails.
    command.Kind = TKind::LinkChop;
    if (first == "chop")
      return expect(IsRecipient(second) && OneOf(third, {"on", "off"}), 3,
                    "link chop <to> on|off");
    return expect(false, 0,
                  "link stall <to> <ms> | link drop <to> | link latency <to> <ms> | "
                  "link chop <to> on|off");
  }
  if (keyword == "server") {
    command.Kind = TKind::ServerRestart;
    // The restart delay uses the same digits-only, MaxFaultMs-limited reading as the link faults.
    return expect(first == "restart" && ReadFaultMs(second, command.Ms), 2,
                  "server restart <ms>");
  }
  if (keyword == "faults") {
    command.Kind = TKind::Faults;
    return expect(OneOf(first, {"on", "off"}), 1, "faults on|off");
  }
  if (keyword == "demo") {
    command.Kind = TKind::Demo;
    return expect(OneOf(first, {"pause", "resume", "step"}), 1, "demo pause|resume|step");
  }
  // An unknown keyword returns false without writing error.
  return false;
}

void RunServerCommand(TSimServer& server, const TServerCommand& command) {
  TScorer& scorer = server.Scorer();
  TSimMatch& match = server.Match();
  auto nothing = [&](const std::string& why) {
    server.Console().Note("\"" + command.Text + "\": " + why + ", nothing done");
  };
  // "2" selects index 1, and any other argument selects index 0; this matters only for point,
  // timeout and sub, whose first word was checked to be 1 or 2.
  const int team = command.Argument == "2" ? 1 : 0;
  switch (command.Kind) {
    case TKind::Status:
      // A missing or non-integer info word gives 0.
      scorer.SetStatus(command.Argument, ReadInteger(command.Value, 0));
      break;
    case TKind::SetStart:
      scorer.StartSet();
      break;
    case TKind::SetEnd:
      scorer.EndSet();
      break;
    case TKind::Point:
      // An empty first rotation slot of team 0 is taken to mean no set has started.
      if (match.Teams[0].Rotation[0].empty()) return nothing("no set has started");
      scorer.Point(team);
      break;
    case TKind::SidesSwitch:
      scorer.SwitchSides();
      break;
    case TKind::CountdownStart:
      scorer.StartCountdown(command.Argument);
      break;
    case TKind::CountdownStop:
      scorer.StopCountdown();
      break;
    case TKind::TimeOut:
      // This applies only to the command; a bench's REQ_TO is checked in the scorer instead.
      if (scorer.Busy()) return nothing("a time-out or a video check is under way");
      scorer.StartTimeOut(team, server.Options().TimeOutMs);
      break;
    case TKind::TimeOutEnd:
      if (!scorer.EndTimeOut()) return nothing("no time-out under way");
      break;
    case TKind::ChallengeExpire:
      if (!scorer.Challenges().Expire(command.Argument))
        return nothing("no challenge of this bench waits for its reason");
      break;
    case TKind::ChallengeCancel:
      if (!scorer.Challenges().Cancel(command.Argument))
        return nothing("no challenge of this bench is open");
      break;
    case TKind::ChallengeEnd:
      if (!scorer.Challenges().End(command.Argument)) return nothing("no challenge is open");
      break;
    case TKind::Ack:
      server.Auto().Ack = command.Argument == "on";
      break;
    case TKind::MatchEnd:
      scorer.EndMatch();
      break;
    case TKind::MatchNew:
      // Status "8" is used, and the old match is not closed with "-1" first.
      scorer.NewMatch("8", false);
      break;
    case TKind::StartingSixEnable:
      scorer.EnableStartingSix();
      break;
    case TKind::ClearCache:
      scorer.ClearCache(command.Argument);
      break;
    case TKind::Hide:
      // Any argument other than "guest" gives HIDE_REQUEST_HOME.
      scorer.HideRequest(command.Argument == "guest" ? 1 : 0);
      break;
    case TKind::Reasons:
      match.Reasons = command.Argument;
      scorer.SendReasons();
      break;
    case TKind::Form:
      // Only the one setting named by Argument changes; the parser ensures exactly one matches.
      if (command.Argument == "msg") server.Wire().MsgPrefix = command.Value == "on";
      if (command.Argument == "crlf") server.Wire().CrLf = command.Value == "on";
      if (command.Argument == "daycount") server.Wire().CommaDayCount = command.Value == "comma";
      if (command.Argument == "libero") match.BareLiberoItems = command.Value == "bare";
      break;
    case TKind::Substitution: {
      std::string why;
      // A fourth word, which the parser allows only as "exceptional", makes the substitution
      // exceptional; unlike a bench request, it is applied directly to the match with no ACK.
      if (!match.Substitute(team, command.Words[1], command.Words[2], command.Words.size() == 4,
                            why))
        return nothing(why);
      server.SendToIdentified(StateBuilder::TeamState(match, team));
      server.SendActiveButtons();
      break;
    }
    case TKind::LinkStall:
    case TKind::LinkDrop:
    case TKind::LinkLatency:
    case TKind::LinkChop:
      FaultLinks(server, command);
      break;
    case TKind::ServerRestart:
      // The server restarts after command.Ms milliseconds, a value the parser has already checked.
      server.Restart(command.Ms);
      break;
    case TKind::Faults: {
      TRandomFaults* faults = server.RandomFaults();
      // The random faults object is null when the server runs without random faults, and then the
      // command does nothing.
      if (faults == nullptr) return nothing("no faults are drawn at random (--faults)");
      faults->SetDrawing(command.Argument == "on");
      break;
    }
    case TKind::Demo: {
      TDemoMatch* demo = server.Demo();
      // The demo object is null when no demo match is played, and then pause, resume and step do
      // nothing.
      if (demo == nullptr) return nothing("no demo match is played");
      if (command.Argument == "pause") demo->Pause();
      if (command.Argument == "resume") demo->Resume();
      if (command.Argument == "step") demo->StepNow();
      break;
    }
  }
}
