// ravelo-scoresheet-sim: substitute score-sheet server for the demo and the tests.

#include <asio.hpp>

#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimOptions.h"
#include "SimServer.h"

namespace {

// Hands the lines of standard input to the server. The reading thread may still wait for a
// line when the server is gone: it then drops what it reads.
class TCommandInput {
 public:
  explicit TCommandInput(TSimServer& server) : FServer(&server) {}

  static void Start(const std::shared_ptr<TCommandInput>& input) {
    std::thread([input] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard lock(input->FLock);
        if (input->FServer == nullptr) return;
        input->FServer->PostCommand(line);
      }
    }).detach();
  }

  void Forget() {
    std::lock_guard lock(FLock);
    FServer = nullptr;
  }

 private:
  std::mutex FLock;
  TSimServer* FServer;
};

}  // namespace

int main(int argc, char** argv) {
  TSimOptions options;
  std::string error;
  if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << error << "\nTry --help.\n";
    return 1;
  }
  if (options.ShowHelp) {
    std::cout << SimUsageText();
    return 0;
  }

  std::signal(SIGPIPE, SIG_IGN);
  TSimServer server(options, std::cout);
  if (!server.Open(error)) {
    std::cerr << error << '\n';
    return 1;
  }
  std::cout << "LISTENING " << server.Port() << ' ' << server.LogPort() << std::endl;

  // Ctrl-C and SIGTERM end the server cleanly.
  asio::signal_set signals(server.Io(), SIGINT, SIGTERM);
  signals.async_wait([&server](const asio::error_code& failure, int) {
    if (!failure) server.Stop(0);
  });
  auto input = std::make_shared<TCommandInput>(server);
  if (options.Commands) TCommandInput::Start(input);
  const int exitCode = server.Run();
  input->Forget();
  return exitCode;
}
