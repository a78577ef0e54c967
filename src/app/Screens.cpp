#include "app/Screens.h"

#include "bench/BenchScreens.h"
#include "referee/RefereeScreens.h"

// The main window logs, and otherwise ignores, a request for a screen that is not registered.
void RegisterScreens(TScreenRegistry& screens) {
  RegisterBenchScreens(screens);
  RegisterRefereeScreens(screens);
}
