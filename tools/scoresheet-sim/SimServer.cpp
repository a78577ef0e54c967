/*
 * Runs a substitute score-sheet server on one asio I/O object, FIo: a TCP acceptor for clients, a
 * log-upload receiver, timers, and either a demo match (with optional random faults) or a scenario
 * runner, plus a second runner fed by typed commands. Open must succeed before Run, which starts
 * the accept loop, the speed test and the players and then blocks in FIo until Stop. Each decoded
 * client line is answered by the scorer, the identification or the re-request handlers, then
 * handed to both runners. Sessions live in FClients, and loops whose sends may drop a client walk
 * a copy of it. Restart closes the acceptor and every client and pauses the demo until ListenAgain
 * binds the port again.
 */
#include "SimServer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "DemoMatch.h"
#include "RandomFaults.h"
#include "ScenarioRunner.h"
#include "ServerLine.h"
#include "StateBuilder.h"
#include "model/FieldText.h"

namespace {

// "7" and "8" are the two bench client types; every other type, the referee "6" included, is not a
// bench.
bool IsBench(const std::string& type) { return type == "7" || type == "8"; }

// Binary mode keeps line ends unchanged for the scenario parser; the only failure reported is a
// file that cannot be opened.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  text = content.str();
  return true;
}

}  // namespace

TSimServer::TSimServer(TSimOptions options, std::ostream& out)
    : FOptions(std::move(options)),
      FConsole(out),
      FAcceptor(FIo),
      FLogReceiver(FIo, FConsole, FOptions.UploadDir, FOptions.MaxUploadBytes),
      FSpeedTimer(FIo),
      FStopTimer(FIo),
      FRestartTimer(FIo),
      FScorer(*this) {
  // FAuto, FWire and FMatch take their starting values from the options; the sessions made in
  // Accept are given FWire.
  FAuto.Ack = FOptions.Acknowledge;
  FWire.MsgPrefix = FOptions.MsgPrefix;
  FWire.CrLf = FOptions.CrLf;
  FWire.CommaDayCount = FOptions.CommaDayCount;
  FMatch.StartingSixEnabled = FOptions.StartingSix;
  FMatch.Reasons = FOptions.Reasons;
}

TSimServer::~TSimServer() = default;

// The scenario is parsed before any port is bound, so a bad file fails without opening a socket;
// on any failure error holds the reason and false is returned.
bool TSimServer::Open(std::string& error) {
  std::vector<TScenarioStep> steps;
  if (!FOptions.ScenarioFile.empty()) {
    std::string text;
    if (!ReadFile(FOptions.ScenarioFile, text)) {
      error = "cannot read scenario file " + FOptions.ScenarioFile;
      return false;
    }
    if (!ParseScenario(text, steps, error)) return false;
  }
  // The error_code overload does not throw: an unreadable path reads as "not a directory".
  std::error_code folderError;
  if (!std::filesystem::is_directory(FOptions.UploadDir, folderError)) {
    error = "upload folder " + FOptions.UploadDir + " does not exist";
    return false;
  }
  try {
    // With port 0 the system picks a free port; FPort keeps the port actually bound so a restart
    // binds that same one.
    FPort = Listen(FOptions.Port);
  } catch (const asio::system_error& failure) {
    error = "cannot listen on port " + std::to_string(FOptions.Port) + ": " + failure.what();
    return false;
  }
  try {
    FLogReceiver.Open(FOptions.LogPort);
    FLogPort = FLogReceiver.Port();
  } catch (const asio::system_error& failure) {
    error = "cannot listen on log port " + std::to_string(FOptions.LogPort) + ": " +
            failure.what();
    return false;
  }
  // Every stored upload is reported to each runner present.
  FLogReceiver.OnUpload([this](const std::filesystem::path& stored) {
    ForEachRunner([&](TScenarioRunner& runner) { runner.OnUpload(stored); });
  });
  // The demo and a scenario exclude each other, and random faults run only with the demo and only
  // when a seed was given.
  if (FOptions.ScenarioFile.empty()) {
    FDemo = std::make_unique<TDemoMatch>(*this);
    if (FOptions.FaultSeed)
      FRandomFaults = std::make_unique<TRandomFaults>(*this, *FOptions.FaultSeed,
                                                      FOptions.FaultGapMinMs,
                                                      FOptions.FaultGapMaxMs);
  } else {
    FScenario = std::make_unique<TScenarioRunner>(*this, std::move(steps));
  }
  // The command runner always exists and starts with no steps; PostCommand appends to it.
  FCommands = std::make_unique<TScenarioRunner>(*this, std::vector<TScenarioStep>{}, "command");
  return true;
}

void TSimServer::ForEachRunner(const std::function<void(TScenarioRunner&)>& action) {
  // Once stopping, runners hear of nothing more, not even the client closes that the shutdown
  // itself causes.
  if (FStopping) return;
  if (FScenario) action(*FScenario);
  if (FCommands) action(*FCommands);
}

void TSimServer::PostCommand(const std::string& line) {
  // Posting moves parsing and appending onto the thread running FIo, so this may be called from
  // another thread. Commands are numbered from 1 in arrival order, refused ones included: the
  // third line typed is command 3 even when the second was refused.
  asio::post(FIo, [this, line] {
    if (FStopping || !FCommands) return;
    const int number = ++FCommandCount;
    std::vector<TScenarioStep> steps;
    std::string error;
    if (!ParseScenarioLine(line, number, steps, error)) {
      FConsole.Note("command " + std::to_string(number) + " refused: " + error);
      return;
    }
    for (auto& step : steps) FCommands->Append(std::move(step));
  });
}

int TSimServer::Run() {
  FConsole.Note(FScenario ? "running scenario " + FOptions.ScenarioFile
                          : "playing the demo match, one step every " +
                                std::to_string(FOptions.PaceMs) + " ms");
  // The accept loop starts before the players, so clients can connect before the first step; run
  // returns once Stop stops FIo, and the code given to Stop is returned.
  Accept();
  ScheduleSpeedTest();
  if (FDemo) FDemo->Start();
  if (FRandomFaults) FRandomFaults->Start();
  if (FScenario) FScenario->Start();
  FCommands->Start();
  FIo.run();
  return FExitCode;
}

void TSimServer::Stop(int exitCode) {
  // Posted, so Stop may be called from any thread; a second call changes nothing.
  asio::post(FIo, [this, exitCode] {
    if (FStopping) return;
    FStopping = true;
    FExitCode = exitCode;
    FConsole.Note("stopping, exit code " + std::to_string(exitCode));
    asio::error_code ignored;
    FAcceptor.close(ignored);
    FLogReceiver.Close();
    FSpeedTimer.cancel();
    FRestartTimer.cancel();
    if (FRandomFaults) FRandomFaults->Stop();
    // The lines already queued (a scenario's last sends) still go out, for a short while.
    for (const auto& client : std::vector(FClients)) client->CloseAfterWrites("server stopped");
    // With no clients the loop stops at once; otherwise OnClosed stops it when the last client
    // closes, and the 500 ms timer stops it in any case.
    if (FClients.empty()) FIo.stop();
    FStopTimer.expires_after(std::chrono::milliseconds(500));
    FStopTimer.async_wait([this](const asio::error_code&) { FIo.stop(); });
  });
}

// Throws asio::system_error when opening, binding or listening fails. reuse_address lets a restart
// bind the port again right after the close.
std::uint16_t TSimServer::Listen(std::uint16_t port) {
  const asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), port);
  FAcceptor.open(endpoint.protocol());
  FAcceptor.set_option(asio::socket_base::reuse_address(true));
  FAcceptor.bind(endpoint);
  FAcceptor.listen();
  // A new round marks the accept still pending on the previous listening socket as stale.
  ++FAcceptRound;
  return FAcceptor.local_endpoint().port();
}

void TSimServer::Accept() {
  // The handler re-arms the accept after every result, success or error, so one failed accept does
  // not end listening.
  FAcceptor.async_accept([this, round = FAcceptRound](const asio::error_code& error,
                                                      asio::ip::tcp::socket socket) {
    // An accept of a listening socket closed since (a restart) ends with it.
    if (FStopping || !FAcceptor.is_open() || round != FAcceptRound) return;
    if (!error) {
      // Client ids come from an increasing counter and are never reused.
      auto session = std::make_shared<TClientSession>(std::move(socket), FNextClientId++,
                                                      FOptions.MaxClientBuffer,
                                                      FOptions.MaxQueuedBytes, FConsole, FWire);
      OnConnected(session);
    } else {
      FConsole.Note("accept failed: " + error.message());
    }
    Accept();
  });
}

void TSimServer::Restart(int ms) {
  // A restart during a restart only re-arms the timer: Restart(5000) and then Restart(2000) one
  // second later listen again 2000 ms after the second call, 3000 ms after the first.
  if (FStopping) return;
  FConsole.Note("server restart: not listening for " + std::to_string(ms) + " ms");
  if (!FRestarting) {
    FRestarting = true;
    asio::error_code ignored;
    FAcceptor.close(ignored);
    // Closed clients are removed later, in OnClosed; the copy keeps this loop valid meanwhile.
    for (const auto& client : std::vector(FClients))
      if (client->IsOpen()) client->Close("server restart");
    FScorer.Restart();
    // Nothing is scored while the scorer's PC restarts.
    if (FDemo && !FDemo->Paused()) {
      FDemo->Pause();
      FDemoPausedForRestart = true;
    }
  }
  // Re-arming cancels any pending wait; the cancelled handler gets an error and does nothing.
  FRestartTimer.expires_after(std::chrono::milliseconds(ms));
  FRestartTimer.async_wait([this](const asio::error_code& error) {
    if (!error && !FStopping) ListenAgain();
  });
}

void TSimServer::ListenAgain() {
  try {
    Listen(FPort);
  } catch (const asio::system_error& failure) {
    asio::error_code ignored;
    // The acceptor is closed after a failed attempt so the next Listen can open it afresh;
    // attempts repeat every second until one binds.
    FAcceptor.close(ignored);
    FConsole.Note("server restart: cannot listen on port " + std::to_string(FPort) + " (" +
                  failure.what() + "), trying again in 1000 ms");
    FRestartTimer.expires_after(std::chrono::seconds(1));
    FRestartTimer.async_wait([this](const asio::error_code& error) {
      if (!error && !FStopping) ListenAgain();
    });
    return;
  }
  FRestarting = false;
  FConsole.Note("server listening again on port " + std::to_string(FPort));
  Accept();
  // The flag is cleared after resuming, so a later restart decides afresh whether to pause the
  // demo.
  if (FDemoPausedForRestart && FDemo) FDemo->Resume();
  FDemoPausedForRestart = false;
}

void TSimServer::OnConnected(const std::shared_ptr<TClientSession>& session) {
  asio::error_code ignored;
  // The session is listed before it starts, so BenchTaken, Targets and the counts already include
  // it.
  FClients.push_back(session);
  FConsole.Note("client #" + std::to_string(session->Id()) + " connected");
  session->Start([this](TClientSession& client, const std::string& text) { OnMessage(client, text); },
                 [this](TClientSession& client, const std::string& reason) { OnClosed(client, reason); });
  // The greeting is the team password followed by which bench sides are already held.
  if (FAuto.Greet) {
    session->Send(StateBuilder::Password(FOptions));
    session->Send(StateBuilder::ConnectedTeam(BenchTaken("7", nullptr), BenchTaken("8", nullptr)));
  }
  ForEachRunner([](TScenarioRunner& runner) { runner.OnClientsChanged(); });
}

void TSimServer::OnClosed(TClientSession& session, const std::string& reason) {
  FConsole.Note("client #" + std::to_string(session.Id()) + " disconnected: " + reason);
  const bool wasBench = IsBench(session.ClientType);
  // Removal is by address, since the callback gives a reference and not the shared pointer.
  std::erase_if(FClients, [&](const auto& client) { return client.get() == &session; });
  if (FStopping) {
    // During a stop the last client to close ends the I/O loop.
    if (FClients.empty()) FIo.stop();
    return;
  }
  // A closed bench frees its side, so every client is told the sides held now.
  if (wasBench && !FStopping) BroadcastConnectedTeam();
  ForEachRunner([](TScenarioRunner& runner) { runner.OnClientsChanged(); });
}

void TSimServer::OnMessage(TClientSession& session, const std::string& text) {
  if (FStopping) return;
  TRVMessage message;
  if (!DecodeMessage(text, message)) {
    FConsole.Note("client #" + std::to_string(session.Id()) + ": no message, ignored");
    return;
  }
  const std::string& command = message.Command;
  if (command == "PING_TCP") {
    if (FAuto.Pong) session.Send(ServerLine("3", message.Source, "PONG", "PONG", ""));
  } else if (command == "SET_CLIENT_TYPE") {
    Identify(session, message);
  } else if (command == "SET_CLIENT_UNIQUE") {
    IdentifyDevice(session, message);
  } else if (command == "REQ_TO" || command == "REQ_VC" || command == "REQ_SUB" ||
             command == "SET_LUP_ROSTER" || command == "SET_STARTINGSIX") {
    FScorer.OnRequest(session, message);
  } else if (command == "SET_TESTSPEEDCONNECTION") {
    FConsole.Note("client #" + std::to_string(session.Id()) + " speed test token " +
                  VisibleText(message.Content1) + ", battery " + VisibleText(message.Content2));
  } else if (command.rfind("GET_", 0) == 0 || command == "SET_ACTIVE_BUTTONS") {
    HandleReRequest(session, command);
  } else {
    FConsole.Note("client #" + std::to_string(session.Id()) + ": unknown command \"" +
                  VisibleText(command) + "\" ignored");
  }
  // Runners see the message after the built-in answer, and only while the session is still open: a
  // send may drop a client that reads nothing.
  if (session.IsOpen())
    ForEachRunner([&](TScenarioRunner& runner) { runner.OnMessage(message); });
}

// A referee ("6") is always accepted. A bench must give the team password: otherwise it is
// sent SET_PASSWORD again, which makes the client compare its typed password with the team
// password, find them different and ask its user, then identify again. A bench side that
// another client holds is refused with SET_CONNECTED_TEAM, which shows the client the side
// is taken, unless that client is the same device (SET_CLIENT_UNIQUE): a tablet back from a
// network drop takes its side over from its own stale connection.
void TSimServer::Identify(TClientSession& session, const TRVMessage& message) {
  const std::string& type = message.Content1;
  const std::string who = "client #" + std::to_string(session.Id());
  if (type != "6" && !IsBench(type)) {
    FConsole.Note(who + " asked for unknown client type \"" + VisibleText(type) + "\", ignored");
    return;
  }
  if (IsBench(type) && message.Content2 != FOptions.Password) {
    FConsole.Note(who + " refused as bench " + type + ": wrong password, asked again");
    session.Send(StateBuilder::Password(FOptions));
    return;
  }
  if (IsBench(type)) {
    if (const auto holder = BenchHolder(type, &session)) {
      // An empty device id never matches, so a bench that has not yet sent SET_CLIENT_UNIQUE is
      // refused, and the side is remembered in RefusedBench for IdentifyDevice.
      if (session.UniqueId.empty() || holder->UniqueId != session.UniqueId) {
        FConsole.Note(who + " refused as bench " + type + ": side taken by client #" +
                      std::to_string(holder->Id()));
        session.RefusedBench = type;
        session.Send(
            StateBuilder::ConnectedTeam(BenchTaken("7", &session), BenchTaken("8", &session)));
        return;
      }
      holder->Close("replaced by client #" + std::to_string(session.Id()) +
                    ", the same device connected again");
    }
  }
  AcceptAs(session, type);
}

// The device identifier follows SET_CLIENT_TYPE: a bench refused a moment ago because its own
// stale connection still held the side takes the side over now.
void TSimServer::IdentifyDevice(TClientSession& session, const TRVMessage& message) {
  session.UniqueId = message.Content1;
  FConsole.Note("client #" + std::to_string(session.Id()) + " is device \"" +
                VisibleText(message.Content1) + "\"");
  // Nothing more happens unless this session was refused a bench and now gives a non-empty device
  // id.
  if (session.RefusedBench.empty() || session.UniqueId.empty()) return;
  const auto holder = BenchHolder(session.RefusedBench, &session);
  // A side held by another device stays refused; a side freed meanwhile (no holder) is given to
  // this session.
  if (holder != nullptr && holder->UniqueId != session.UniqueId) return;
  if (holder != nullptr)
    holder->Close("replaced by client #" + std::to_string(session.Id()) +
                  ", the same device connected again");
  AcceptAs(session, session.RefusedBench);
}

// The type by value: it may be the session's own RefusedBench, which is cleared here.
void TSimServer::AcceptAs(TClientSession& session, std::string type) {
  // Computed before ClientType is overwritten: a bench "7" that identifies again as referee "6"
  // frees side 7, and that too is broadcast.
  const bool benchesChange = IsBench(type) || IsBench(session.ClientType);
  session.ClientType = type;
  session.RefusedBench.clear();
  FConsole.Note("client #" + std::to_string(session.Id()) + " identified as " +
                (type == "6" ? "referee/press" : "bench " + type));
  if (benchesChange) BroadcastConnectedTeam();
  if (FAuto.State)
    for (const auto& line : StateBuilder::FullState(FMatch, FOptions, type)) session.Send(line);
}

// Team 0's line comes before team 1's, so a per-team word such as GET_TO_STATUS gives two lines;
// words handled nowhere give none and only a console note.
void TSimServer::HandleReRequest(TClientSession& session, const std::string& word) {
  std::vector<std::string> lines;
  for (int team = 0; team < 2; ++team) {
    if (word == "GET_SUB_STATUS") lines.push_back(StateBuilder::SubStatus(FMatch, team));
    if (word == "GET_TO_STATUS") lines.push_back(StateBuilder::TimeOutStatus(FMatch, team));
    if (word == "GET_VC_STATUS") lines.push_back(StateBuilder::ChallengeStatus(FMatch, team));
    if (word == "GET_TEAM_NAME") lines.push_back(StateBuilder::TeamName(FMatch, team));
    if (word == "GET_LUP_ROSTER")
      for (auto& line : StateBuilder::TeamState(FMatch, team)) lines.push_back(std::move(line));
  }
  if (word == "GET_MATCHSTATUS") lines.push_back(StateBuilder::MatchStatus(FMatch));
  // Only a client whose type maps to a team (TeamOfBench at least 0) gets its active buttons.
  if (word == "SET_ACTIVE_BUTTONS" && FMatch.TeamOfBench(session.ClientType) >= 0)
    lines.push_back(StateBuilder::ActiveButtons(FMatch, FMatch.TeamOfBench(session.ClientType)));
  if (lines.empty())
    FConsole.Note("client #" + std::to_string(session.Id()) + ": nothing to resend for " +
                  VisibleText(word));
  for (const auto& line : lines) session.Send(line);
}

void TSimServer::BroadcastConnectedTeam() {
  SendTo("all", StateBuilder::ConnectedTeam(BenchTaken("7", nullptr), BenchTaken("8", nullptr)));
}

// Closed sessions still listed and the excepted session never count as holding a side.
bool TSimServer::BenchTaken(const std::string& bench, const TClientSession* except) const {
  return BenchHolder(bench, except) != nullptr;
}

std::shared_ptr<TClientSession> TSimServer::BenchHolder(const std::string& bench,
                                                        const TClientSession* except) const {
  // The first open client of that type in connection order is returned.
  for (const auto& client : FClients)
    if (client.get() != except && client->IsOpen() && client->ClientType == bench) return client;
  return nullptr;
}

// "last" is the most recently listed client, "all" every listed one, "identified" each one whose
// type is not "G", and any other value is matched against ClientType, e.g. "7". The result holds
// its own pointers, so sends that drop clients cannot invalidate a caller's loop.
std::vector<std::shared_ptr<TClientSession>> TSimServer::Targets(const std::string& to) const {
  std::vector<std::shared_ptr<TClientSession>> targets;
  if (to == "last") {
    if (!FClients.empty()) targets.push_back(FClients.back());
    return targets;
  }
  for (const auto& client : FClients)
    if (to == "all" || client->ClientType == to || (to == "identified" && client->ClientType != "G"))
      targets.push_back(client);
  return targets;
}

void TSimServer::SendTo(const std::string& to, const std::string& line) {
  for (const auto& client : Targets(to)) client->Send(line);
}

void TSimServer::SendToIdentified(const std::vector<std::string>& lines) {
  for (const auto& line : lines) SendTo("identified", line);
}

void TSimServer::SendVerbatimTo(const std::string& to, const std::string& line) {
  for (const auto& client : Targets(to)) client->SendVerbatim(line);
}

void TSimServer::SendState(const std::string& to) {
  for (const auto& client : Targets(to))
    for (const auto& line : StateBuilder::FullState(FMatch, FOptions, client->ClientType))
      client->Send(line);
}

void TSimServer::SendActiveButtons() {
  // A copy: a send may drop a client that reads nothing.
  for (const auto& client : std::vector(FClients)) {
    const int team = FMatch.TeamOfBench(client->ClientType);
    if (team >= 0) client->Send(StateBuilder::ActiveButtons(FMatch, team));
  }
}

void TSimServer::RequestLogs(const std::string& to) {
  // The log port is the one actually bound, e.g. the free port chosen when the option was 0.
  SendTo(to, ServerLine("3", "", "REQUEST_LOGS", "", std::to_string(FLogPort)));
}

void TSimServer::CloseClients(const std::string& to) {
  // Closing does not unlist a client; OnClosed does.
  for (const auto& client : Targets(to)) client->Close("closed by the server");
}

int TSimServer::ClientCount() const {
  // Only open sessions count, since closed ones stay listed until OnClosed removes them.
  return static_cast<int>(std::count_if(FClients.begin(), FClients.end(),
                                        [](const auto& client) { return client->IsOpen(); }));
}

int TSimServer::BenchCount() const {
  return static_cast<int>(std::count_if(FClients.begin(), FClients.end(), [](const auto& client) {
    return client->IsOpen() && IsBench(client->ClientType);
  }));
}

void TSimServer::ScheduleSpeedTest() {
  // A period of 0 or less means no speed tests at all; otherwise the timer re-arms itself after
  // each firing.
  if (FOptions.SpeedTestEveryMs <= 0) return;
  FSpeedTimer.expires_after(std::chrono::milliseconds(FOptions.SpeedTestEveryMs));
  FSpeedTimer.async_wait([this](const asio::error_code& error) {
    if (error || FStopping) return;
    // Tokens run SPEED1, SPEED2 and so on, counting only rounds actually sent, so a round with no
    // client uses no number.
    if (FAuto.SpeedTest && !FClients.empty())
      SendTo("all", ServerLine("3", "", "GET_TESTSPEEDCONNECTION",
                               "SPEED" + std::to_string(++FSpeedToken), ""));
    ScheduleSpeedTest();
  });
}
