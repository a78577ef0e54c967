#include "bench/BenchScreens.h"

void RegisterBenchScreens(TScreenRegistry& /*screens*/) {}
