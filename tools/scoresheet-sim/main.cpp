// ravelo-scoresheet-sim: substitute score-sheet server for the demo and the tests.

#include <asio.hpp>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimServer.h"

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
  return server.Run();
}
