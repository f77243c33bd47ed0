#pragma once
// countdown: the time left until 2000-01-01 00:00:00 UTC, as a bare number.

#include <cstdint>
#include <string>

namespace tks {

/// 2000-01-01 00:00:00 UTC in seconds since the epoch.
inline constexpr std::int64_t kCountdownTarget = 946684800;

/// The value countdown prints for `unit` (only its first character counts:
/// "m" minutes, "h" hours, "d" days plus one, anything else or null seconds)
/// at time `now`; divisions truncate toward zero.
std::int64_t countdown_value(const char* unit, std::int64_t now);

/// What countdown writes: the value's low 32 bits as a signed decimal, no line end.
std::string countdown_output(const char* unit, std::int64_t now);

}  // namespace tks
