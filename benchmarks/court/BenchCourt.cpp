// The referee court at the full-HD scale: both sixes, a libero standing in on the left half.
// Painting measures the court with its twelve tokens rendered into an image; refilling measures
// what the referee screen does on every update of a team, without painting.

#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "court/TCampo.h"
#include "model/MatchModel.h"

namespace {

TArrSestetto Six(bool withLibero) {
  TArrSestetto six;
  const char* numbers[] = {"9", "12", "3", "14", "5", "6"};
  for (int i = 0; i < 6; ++i) {
    TMatchPlayer p;
    p.number = numbers[i];
    p.position_on_court = i + 1;
    p.foreign = i == 2;
    p.RoleType = i == 1 ? rtCaptainOnCourt : rtNone;
    if (withLibero && i == 0)
      p.SubsByLiberoNumber = "1";
    six.push_back(p);
  }
  return six;
}

void Fill(TCampo& court, const TArrSestetto& left, const TArrSestetto& right) {
  court.emptyRotazioniSX();
  court.emptyRotazioniDX();
  for (const TMatchPlayer& p : left)
    court.AddPlayerInCampo_SX(p);
  for (const TMatchPlayer& p : right)
    court.AddPlayerInCampo_DX(p);
  court.setFieldRefereeStyle();
  court.PlaceAllPlayers();
}

void SetUpRefereeCourt(TCampo& court) {
  court.SetIsNineZone(false);
  court.SetShowLiberoIn(true);
  court.SetShowSimboloCapitano(true);
  court.resize(1080, 540);
}

void BM_PaintRefereeCourt(benchmark::State& state) {
  TCampo court;
  SetUpRefereeCourt(court);
  Fill(court, Six(true), Six(false));
  QImage image(court.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    court.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_RefillRefereeCourt(benchmark::State& state) {
  TCampo court;
  SetUpRefereeCourt(court);
  const TArrSestetto left = Six(true);
  const TArrSestetto right = Six(false);
  for (auto _ : state)
    Fill(court, left, right);
}

} // namespace

BENCHMARK(BM_PaintRefereeCourt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RefillRefereeCourt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
