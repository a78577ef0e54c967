#pragma once
// The coach's screens, registered for the main window.

#include "shell/ScreenPort.h"

void RegisterBenchScreens(TScreenRegistry& screens);
