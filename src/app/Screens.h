#pragma once
// The screens this program has, registered for the main window.

#include "shell/ScreenPort.h"

void RegisterScreens(TScreenRegistry& screens);
