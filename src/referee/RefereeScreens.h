#pragma once
// The referee and press screen, registered for the main window.

#include "shell/ScreenPort.h"

void RegisterRefereeScreens(TScreenRegistry& screens);
