#include "referee/RefereeScreens.h"

void RegisterRefereeScreens(TScreenRegistry& /*screens*/) {}
