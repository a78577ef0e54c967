#include "bench/BenchScreens.h"

#include "bench/TFSubStitution.h"

void RegisterBenchScreens(TScreenRegistry& screens) {
  screens.Register(TScreenKind::Substitutions, [](TScreenHost& host, QWidget* parent) {
    return new TFSubStitution(host, parent);
  });
}
