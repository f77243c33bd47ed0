/*
 * Reads the system time in whole seconds, behind the Clock interface.
 */
#include "script/clock.h"

#include <ctime>

namespace tks {

std::int64_t SystemClock::now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace tks
