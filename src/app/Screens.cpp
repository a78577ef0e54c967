#include "app/Screens.h"

// Each screen layer adds its screens here as it is built; the main window logs, and otherwise
// ignores, a request for a screen that is not registered.
void RegisterScreens(TScreenRegistry& /*screens*/) {}
