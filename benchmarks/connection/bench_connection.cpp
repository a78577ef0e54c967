// Timings of the server connection against a server on 127.0.0.1:
//   send     SendCommand until the bytes reach the server, one message at a time, with random
//            pauses of 0 to 100 ms between messages as a user's requests come
//   receive  a line written by the server until OnCommandReceived runs
//   idle     processor time used by a connected component with nothing to do
// Usage: bench_connection [--samples=N] [--idle-seconds=S]

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "connection/IdRVBenchConnection.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct TArguments {
  int samples = 200;
  int idleSeconds = 60;
};

TArguments ParseArguments(int argc, char** argv) {
  TArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // The "--samples=" prefix is 10 characters, so atoi reads the digits after it; text that is
    // not a number gives 0, which max raises to 1.
    if (argument.rfind("--samples=", 0) == 0) arguments.samples = std::max(1, std::atoi(argument.c_str() + 10));
    // The same for the 15-character "--idle-seconds=" prefix.
    if (argument.rfind("--idle-seconds=", 0) == 0) arguments.idleSeconds = std::max(1, std::atoi(argument.c_str() + 15));
  }
  return arguments;
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Samples arrive by value, so sorting leaves the caller's vector as it was.
void Report(const char* name, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  auto at = [&](double fraction) {
    // Nearest rank, capped at the last index: with 200 samples the median reads index 100 and p99
    // index 198.
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()))];
  };
  std::printf("%-8s samples %4zu  median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", name, samples.size(), at(0.5),
              at(0.99), samples.back());
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Sums user and system time; the microsecond parts are added and then divided by a million.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A connected component and the lines it receives.
struct TConnected {
  TTestServer server;
  TIdRVBenchConnection connection;
  std::mutex mutex;
  std::condition_variable received;
  std::vector<std::string> lines;
  std::vector<Clock::time_point> times;

  explicit TConnected(bool keepAlive) {
    // The latency runs use a server that does not answer keep-alives.
    if (!keepAlive) connection.SetPingInterval(24 * 3600 * 1000);
    connection.SetIPAddress("127.0.0.1");
    connection.SetPort(server.Port());
    std::atomic<bool> connected{false};
    connection.OnConnect = [&](int, const std::string&) { connected = true; };
    connection.OnCommandReceived = [this](const std::string& line) {
      // The time is taken before the lock, so waiting on the mutex is not counted.
      const auto now = Clock::now();
      {
        std::lock_guard lock(mutex);
        lines.push_back(line);
        times.push_back(now);
      }
      received.notify_all();
    };
    connection.Connect();
    // Both sides must agree: OnConnect has fired and the server has accepted exactly one
    // connection; otherwise the program exits with status 1.
    if (!Eventually([&] { return connected.load() && server.Accepted() == 1; })) {
      std::fprintf(stderr, "no connection\n");
      std::exit(1);
    }
  }
};

void MeasureSend(int samples) {
  TConnected link(false);
  // A fixed seed gives every run the same sequence of pauses.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(0, 100);
  std::vector<double> latencies;
  std::size_t expected = 0;
  for (int i = 0; i < samples; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    const std::string message = "7\t3\tREQ_TO\t" + std::to_string(i % 10) + "\t\t";
    // The server's count is cumulative, so the target is a running total: each message is 14 bytes
    // because i % 10 is one digit, so the first waits for 14 and the second for 28.
    expected += message.size();
    const auto start = Clock::now();
    link.connection.SendCommand(message);
    if (!link.server.WaitForBytes(0, expected, 5s)) {
      std::fprintf(stderr, "message %d never arrived\n", i);
      std::exit(1);
    }
    latencies.push_back(Milliseconds(Clock::now() - start));
  }
  Report("send", latencies);
}

void MeasureReceive(int samples) {
  TConnected link(false);
  std::vector<double> latencies;
  for (int i = 0; i < samples; ++i) {
    const auto start = Clock::now();
    link.server.SendLine("1\t7\tSET_TO_STATUS\t1\t" + std::to_string(i) + "\t");
    std::unique_lock lock(link.mutex);
    // Waits for exactly i + 1 lines; a lost line ends the program after 5 s.
    if (!link.received.wait_for(lock, 5s, [&] { return link.lines.size() == static_cast<std::size_t>(i) + 1; })) {
      std::fprintf(stderr, "line %d never arrived\n", i);
      std::exit(1);
    }
    // Uses the callback's timestamp, so the condition variable's wake-up is not counted.
    latencies.push_back(Milliseconds(link.times.back() - start));
    lock.unlock();
    std::this_thread::sleep_for(2ms);
  }
  Report("receive", latencies);
}

void MeasureIdle(int seconds) {
  TConnected link(true);
  // The server answers each keep-alive as the real one does.
  std::size_t answered = 0;
  const double startProcessor = ProcessorSeconds();
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    std::this_thread::sleep_for(200ms);
    const std::string received = link.server.Received(0);
    std::size_t requests = 0;
    // Received returns everything so far, so all requests are recounted on each poll, and answered
    // carries over so only new ones get a reply: 3 seen with 2 answered sends one PONG.
    for (auto at = received.find("PING_REQUEST"); at != std::string::npos; at = received.find("PING_REQUEST", at + 1)) {
      ++requests;
    }
    for (; answered < requests; ++answered) link.server.SendLine("1\tG\tPING_TCP\tPONG\t\t");
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  // getrusage covers the whole process, the test server and this polling loop included.
  const double processor = ProcessorSeconds() - startProcessor;
  // Share of one core is processor over wall time: 0.06 s over 60 s prints 0.100 %.
  std::printf("idle     %.0f s connected, %zu keep-alives answered, processor %.4f s = %.3f %% of one core%s\n", wall,
              answered, processor, 100.0 * processor / wall, link.connection.isConnected() ? "" : " (connection lost!)");
}

}  // namespace

int main(int argc, char** argv) {
  const TArguments arguments = ParseArguments(argc, argv);
  // Each measure builds its own server and connection, so the three runs share no state.
  MeasureSend(arguments.samples);
  MeasureReceive(arguments.samples);
  MeasureIdle(arguments.idleSeconds);
  return 0;
}
