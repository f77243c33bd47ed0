#include "countdown/countdown.h"

namespace tks {

std::int64_t countdown_value(const char* unit, std::int64_t now) {
  const std::int64_t seconds = kCountdownTarget - now;
  const char letter = unit != nullptr ? unit[0] : '\0';
  switch (letter) {
    case 'm':
      return seconds / 60;
    case 'h':
      return seconds / 3600;
    case 'd':
      return seconds / 86400 + 1;
    default:
      return seconds;
  }
}

std::string countdown_output(const char* unit, std::int64_t now) {
  // The value is printed as a 32-bit number: its low 32 bits.
  return std::to_string(static_cast<std::int32_t>(countdown_value(unit, now)));
}

}  // namespace tks
