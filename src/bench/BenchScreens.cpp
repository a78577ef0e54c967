#include "bench/BenchScreens.h"

#include "bench/TFBenchStartingSix.h"
#include "bench/TFLineUp.h"

void RegisterBenchScreens(TScreenRegistry& screens) {
  screens.Register(TScreenKind::LineUp, [](TScreenHost& host, QWidget* parent) {
    return new TFLineUp(host, parent);
  });
  screens.Register(TScreenKind::StartingSix, [](TScreenHost& host, QWidget* parent) {
    return new TFBenchStartingSix(host, parent);
  });
}
