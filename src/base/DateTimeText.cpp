/*
 * Formats a time as the local date and time, using strftime's %x and %X.
 */
#include "base/DateTimeText.h"

std::string DateTimeText(std::time_t time) {
  std::tm tm{};
  localtime_r(&time, &tm);
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, "%x %X", &tm);
  return std::string(text, length);
}
