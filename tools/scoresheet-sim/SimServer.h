#pragma once
// The substitute score-sheet server: message port with several clients, log port, the scorer,
// and either the demo match or a scenario; named commands from a scenario or standard input.
// Everything runs on the thread that calls Run().

#include <asio.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "LogPortReceiver.h"
#include "Scorer.h"
#include "ServerLine.h"
#include "SimConsole.h"
#include "SimMatch.h"
#include "SimOptions.h"
#include "model/RVMessage.h"

class TDemoMatch;
class TRandomFaults;
class TScenarioRunner;

// What the server answers by itself; scenarios can switch each off.
struct TAutoAnswers {
  bool Greet = true;      // SET_PASSWORD and SET_CONNECTED_TEAM on connection
  bool State = true;      // match state after an accepted SET_CLIENT_TYPE
  bool Pong = true;       // PONG for PING_TCP
  bool Ack = true;        // ACK_* for requests; off, a request is lost as if never received
  bool Forward = true;    // bench requests to the referee clients
  bool SpeedTest = true;  // GET_TESTSPEEDCONNECTION now and then
};

class TSimServer {
 public:
  TSimServer(TSimOptions options, std::ostream& out);
  ~TSimServer();
  TSimServer(const TSimServer&) = delete;
  TSimServer& operator=(const TSimServer&) = delete;

  // Binds both ports and reads the scenario. False with error when that fails.
  bool Open(std::string& error);
  std::uint16_t Port() const { return FPort; }
  std::uint16_t LogPort() const { return FLogPort; }

  // Serves until Stop or the scenario's end with exit; returns the exit code.
  int Run();
  // Callable from any thread.
  void Stop(int exitCode = 0);
  // Runs one scenario step or named command (as typed on standard input) after the ones
  // already given this way. Callable from any thread; a line that is no step is refused with
  // a note in the trace.
  void PostCommand(const std::string& line);

  // For the demo, the scorer and the scenario runner (server thread only).
  // to: all, G, 6, 7, 8 (clients of that type), identified (every client but "G") or last
  // (the newest client).
  void SendTo(const std::string& to, const std::string& line);
  void SendToIdentified(const std::vector<std::string>& lines);
  // A scenario's own line, written exactly as given.
  void SendVerbatimTo(const std::string& to, const std::string& line);
  void SendState(const std::string& to);
  // SET_ACTIVE_BUTTONS to each bench client, for its own team.
  void SendActiveButtons();
  void RequestLogs(const std::string& to);
  void CloseClients(const std::string& to);
  // The clients to names (as SendTo), open or closing.
  std::vector<std::shared_ptr<TClientSession>> Targets(const std::string& to) const;
  // As a scorer's PC that restarts: every client closed, nothing listening for ms, then the
  // same port again. The match record stays; what belonged to the connections is gone.
  void Restart(int ms);
  int ClientCount() const;
  // Clients identified as a bench ("7" or "8").
  int BenchCount() const;

  TSimMatch& Match() { return FMatch; }
  TScorer& Scorer() { return FScorer; }
  TDemoMatch* Demo() { return FDemo.get(); }
  TRandomFaults* RandomFaults() { return FRandomFaults.get(); }
  TAutoAnswers& Auto() { return FAuto; }
  TWireForm& Wire() { return FWire; }
  const TSimOptions& Options() const { return FOptions; }
  asio::io_context& Io() { return FIo; }
  TSimConsole& Console() { return FConsole; }

 private:
  // Binds and listens on port (0: any free port); returns the port bound. FPort is written
  // once, before Run: other threads read it.
  std::uint16_t Listen(std::uint16_t port);
  void Accept();
  void ListenAgain();
  void OnConnected(const std::shared_ptr<TClientSession>& session);
  void OnMessage(TClientSession& session, const std::string& text);
  void OnClosed(TClientSession& session, const std::string& reason);
  void Identify(TClientSession& session, const TRVMessage& message);
  void IdentifyDevice(TClientSession& session, const TRVMessage& message);
  void AcceptAs(TClientSession& session, std::string type);
  void HandleReRequest(TClientSession& session, const std::string& word);
  void BroadcastConnectedTeam();
  void ScheduleSpeedTest();
  bool BenchTaken(const std::string& bench, const TClientSession* except) const;
  std::shared_ptr<TClientSession> BenchHolder(const std::string& bench,
                                              const TClientSession* except) const;
  void ForEachRunner(const std::function<void(TScenarioRunner&)>& action);

  TSimOptions FOptions;
  TSimConsole FConsole;
  asio::io_context FIo;
  asio::ip::tcp::acceptor FAcceptor;
  TLogPortReceiver FLogReceiver;
  asio::steady_timer FSpeedTimer;
  asio::steady_timer FStopTimer;  // the longest wait for queued lines when stopping
  asio::steady_timer FRestartTimer;  // the end of a restart's pause
  int FAcceptRound = 0;           // counts the listening sockets, so a stale accept is told
  bool FRestarting = false;
  bool FDemoPausedForRestart = false;
  std::uint16_t FPort = 0;
  std::uint16_t FLogPort = 0;
  std::vector<std::shared_ptr<TClientSession>> FClients;  // in order of connection
  int FNextClientId = 1;
  int FSpeedToken = 0;
  TSimMatch FMatch;
  TAutoAnswers FAuto;
  TWireForm FWire;
  TScorer FScorer;
  std::unique_ptr<TDemoMatch> FDemo;
  std::unique_ptr<TScenarioRunner> FScenario;
  std::unique_ptr<TScenarioRunner> FCommands;  // steps given through PostCommand
  std::unique_ptr<TRandomFaults> FRandomFaults;  // --faults
  int FCommandCount = 0;
  int FExitCode = 0;
  bool FStopping = false;
};
