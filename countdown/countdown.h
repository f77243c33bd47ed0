#pragma once
#include <cstdint>
#include <string>

namespace tks {

/// The value countdown prints for `unit` (its first character counts) at time `now`.
std::int64_t countdown_value(const char* unit, std::int64_t now);

}  // namespace tks
