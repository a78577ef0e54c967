// Throughput of the message codec on the lines a match produces most.

#include <benchmark/benchmark.h>

#include <string>

#include "model/RVMessage.h"

namespace {

// Fourteen players: number;captain;game captain;libero 1;libero 2;position;substitute;
// exceptional;libero in place;libero number;just subbed;foreign;under;under general.
std::string TeamListContent() {
  std::string content;
  for (int k = 1; k <= 14; ++k) {
    const std::string number = std::to_string(k);
    // Players 1 to 6 take their own number as their zone; players 7 to 14 get "-1" as position.
    const std::string position = k <= 6 ? std::to_string(k) : "-1";
    // Fields follow the order in the comment above, with "-1" as a true flag: player 1 is captain,
    // 2 game captain, 13 and 14 the two liberi, 5 has a libero in place numbered 13, 7 has
    // substitute 3 and "S" as just subbed, 9 has "S" as foreign; "0;" leaves the libero number
    // empty.
    content += number + ";" + (k == 1 ? "-1" : "0") + ";" + (k == 2 ? "-1" : "0") + ";" +
               (k == 13 ? "-1" : "0") + ";" + (k == 14 ? "-1" : "0") + ";" + position + ";" +
               (k == 7 ? "3" : "") + ";0;" + (k == 5 ? "-1;13" : "0;") + ";" +
               (k == 7 ? "S" : "N") + ";" + (k == 9 ? "S" : "N") + ";0;0";
    // The vertical tab ends each player, the last one included.
    content += '\v';
  }
  return content;
}

const std::string& TeamListLine() {
  // A function-local static is built once on first use, so assembling the string is never part of
  // any timing.
  static const std::string line = "<MSG>3\t1\tSET_TEAM_LIST\t" + TeamListContent() + "\t\t";
  return line;
}

const std::string kRotationLine = "<MSG>3\t1\tSET_CURRENT_ROTATIONS\t4;L7:12;S9;1;5;6;\t\t";
const std::string kScoreLine = "<MSG>3\t\tSET_CURRENT_SCORE\t1;12;1\t0;10;0\t";

// One record is reused across iterations, so the figure is the decode writing into an existing
// record, unlike DecodeIntoNewRecord.
void Decode(benchmark::State& state, const std::string& line) {
  TRVMessage message;
  for (auto _ : state) {
    // DoNotOptimize on the result and ClobberMemory keep the compiler from dropping the call or
    // its writes into message.
    benchmark::DoNotOptimize(DecodeMessage(line, message));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  // Bytes per second come from iterations times the line's length.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}

void DecodeIntoNewRecord(benchmark::State& state, const std::string& line) {
  for (auto _ : state) {
    // A fresh record each iteration puts its construction and destruction inside the timing.
    TRVMessage message;
    benchmark::DoNotOptimize(DecodeMessage(line, message));
    benchmark::DoNotOptimize(message);
  }
  state.SetItemsProcessed(state.iterations());
}

void Encode(benchmark::State& state, const std::string& line) {
  TRVMessage message;
  // Decoded once before the loop, so only EncodeMessage is timed.
  DecodeMessage(line, message);
  for (auto _ : state) {
    std::string text = EncodeMessage(message);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DecodeTeamList(benchmark::State& state) { Decode(state, TeamListLine()); }
void BM_DecodeRotation(benchmark::State& state) { Decode(state, kRotationLine); }
void BM_DecodeScore(benchmark::State& state) { Decode(state, kScoreLine); }
void BM_DecodeTeamListNewRecord(benchmark::State& state) {
  DecodeIntoNewRecord(state, TeamListLine());
}
void BM_DecodeScoreNewRecord(benchmark::State& state) { DecodeIntoNewRecord(state, kScoreLine); }
void BM_EncodeTeamList(benchmark::State& state) { Encode(state, TeamListLine()); }
void BM_EncodeRotation(benchmark::State& state) { Encode(state, kRotationLine); }
void BM_EncodeScore(benchmark::State& state) { Encode(state, kScoreLine); }

BENCHMARK(BM_DecodeTeamList);
BENCHMARK(BM_DecodeRotation);
BENCHMARK(BM_DecodeScore);
BENCHMARK(BM_DecodeTeamListNewRecord);
BENCHMARK(BM_DecodeScoreNewRecord);
BENCHMARK(BM_EncodeTeamList);
BENCHMARK(BM_EncodeRotation);
BENCHMARK(BM_EncodeScore);

}  // namespace

BENCHMARK_MAIN();
