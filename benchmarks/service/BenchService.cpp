// Processing time of one received line by elaboraComandoRV, without the parsing thread's
// pace, with a main window that does nothing. The dispatch writes three or four log lines per
// line: the "log on disk" runs measure that real cost, the "no log" runs point the log at a
// folder that does not exist, so that only the parsing and the decoding remain.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Log.h"
#include "base/QueueUiThread.h"
#include "model/MatchState.h"
#include "service/MainWindowPort.h"
#include "service/ServiceForm.h"
#include "../IdleHosts.h"

namespace {

std::string TeamListLine() {
  std::string players;
  for (int i = 1; i <= 14; ++i) {
    const bool libero = i >= 13;
    players += std::to_string(i) + ";" + (i == 3 ? "-1" : "0") + ";0;" + (i == 13 ? "-1" : "0") +
               ";" + (i == 14 ? "-1" : "0") + ";" + (i <= 6 ? std::to_string(i) : "-1") +
               ";;0;0;;" + (libero ? "N" : "S") + ";N;0;0" + "\v";
  }
  return "3\t1\tSET_TEAM_LIST\t" + players + "\t";
}

const std::string kRotationsLine = "3\t1\tSET_CURRENT_ROTATIONS\t4;L7:13;S9;1;5;6;\t";
const std::string kScoreLine = "3\t\tSET_CURRENT_SCORE\t1;18;1\t2;17;0";

// Folder of the log for one run: a fresh temporary one, or one that does not exist.
struct TLogFolder {
  explicit TLogFolder(bool onDisk) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ravelo-bench-service-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Folder = pattern;
    LogPath = onDisk ? Folder.string() : (Folder / "missing").string();
  }
  ~TLogFolder() {
    std::error_code error;
    std::filesystem::remove_all(Folder, error);
  }
  std::filesystem::path Folder;
};

void RunLine(benchmark::State& state, const std::string& line, bool logOnDisk) {
  TLogFolder log(logOnDisk);
  ResetMatchState();
  TQueueUiThread ui;
  TIdleMainWindow window;
  TFServiceForm service(window, ui);
  service.elaboraComandoRV(TeamListLine());  // players for the rotations
  std::int64_t n = 0;
  for (auto _ : state) {
    service.elaboraComandoRV(line);
    // Keeps the log file small: a few hundred bytes per line.
    if (logOnDisk && (++n & 0x3FF) == 0) {
      state.PauseTiming();
      std::error_code error;
      std::filesystem::remove(log.Folder / "Application.log", error);
      state.ResumeTiming();
    }
  }
  ResetMatchState();
}

void BM_TeamList14(benchmark::State& state) { RunLine(state, TeamListLine(), state.range(0) != 0); }
void BM_Rotations(benchmark::State& state) { RunLine(state, kRotationsLine, state.range(0) != 0); }
void BM_Score(benchmark::State& state) { RunLine(state, kScoreLine, state.range(0) != 0); }

BENCHMARK(BM_TeamList14)->ArgName("log_on_disk")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Rotations)->ArgName("log_on_disk")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Score)->ArgName("log_on_disk")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
