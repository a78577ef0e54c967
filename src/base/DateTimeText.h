#pragma once
// Date and time as the log and the start-up report write them.

#include <ctime>
#include <string>

// The locale's short date followed by its long time, e.g. "12/31/26 14:03:27".
std::string DateTimeText(std::time_t time);
