#include "countdown/countdown.h"

namespace tks {

// Placeholder until countdown lands.
std::int64_t countdown_value(const char*, std::int64_t) { return 0; }

}  // namespace tks
