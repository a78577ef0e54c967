#pragma once
// The substitute score-sheet server: message port with several clients, log port, and either
// the demo match or a scenario. Everything runs on the thread that calls Run().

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
#include "SimConsole.h"
#include "SimMatch.h"
#include "SimOptions.h"
#include "model/RVMessage.h"

class TDemoMatch;
class TScenarioRunner;

// What the server answers by itself; scenarios can switch each off.
struct TAutoAnswers {
  bool Greet = true;      // SET_PASSWORD and SET_CONNECTED_TEAM on connection
  bool State = true;      // match state after an accepted SET_CLIENT_TYPE
  bool Pong = true;       // PONG for PING_TCP
  bool Ack = true;        // ACK_* and the new status for requests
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

  // For the demo and the scenario runner (server thread only).
  // to: all, G, 6, 7, 8 (clients of that type), identified (every client but "G") or last
  // (the newest client).
  void SendTo(const std::string& to, const std::string& line);
  void SendToIdentified(const std::vector<std::string>& lines);
  void SendState(const std::string& to);
  void SendActiveButtons();
  void RequestLogs(const std::string& to);
  void CloseClients(const std::string& to);
  int ClientCount() const;

  TSimMatch& Match() { return FMatch; }
  TAutoAnswers& Auto() { return FAuto; }
  const TSimOptions& Options() const { return FOptions; }
  asio::io_context& Io() { return FIo; }
  TSimConsole& Console() { return FConsole; }

 private:
  void Accept();
  void OnConnected(const std::shared_ptr<TClientSession>& session);
  void OnMessage(TClientSession& session, const std::string& text);
  void OnClosed(TClientSession& session, const std::string& reason);
  void Identify(TClientSession& session, const TRVMessage& message);
  void HandleRequest(TClientSession& session, const TRVMessage& message);
  void HandleReRequest(TClientSession& session, const std::string& word);
  void Forward(const std::string& bench, const TRVMessage& message, const std::string& content3);
  void BroadcastConnectedTeam();
  void ScheduleSpeedTest();
  std::vector<std::shared_ptr<TClientSession>> Targets(const std::string& to) const;
  bool BenchTaken(const std::string& bench, const TClientSession* except) const;

  TSimOptions FOptions;
  TSimConsole FConsole;
  asio::io_context FIo;
  asio::ip::tcp::acceptor FAcceptor;
  TLogPortReceiver FLogReceiver;
  asio::steady_timer FSpeedTimer;
  std::uint16_t FPort = 0;
  std::uint16_t FLogPort = 0;
  std::vector<std::shared_ptr<TClientSession>> FClients;  // in order of connection
  int FNextClientId = 1;
  int FSpeedToken = 0;
  TSimMatch FMatch;
  TAutoAnswers FAuto;
  std::string FLastChallengeTime[2];
  std::unique_ptr<TDemoMatch> FDemo;
  std::unique_ptr<TScenarioRunner> FScenario;
  int FExitCode = 0;
  bool FStopping = false;
};
