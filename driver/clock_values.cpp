#include "driver/clock_values.h"

#include <ctime>

namespace tks {

namespace {

/// Breaks `seconds` down in UTC or local time; false when the year is beyond
/// what the C library can represent (a huge zone offset), leaving `out` zeroed.
bool break_down(std::int64_t seconds, bool utc, std::tm& out) {
  out = std::tm{};
  const std::time_t t = static_cast<std::time_t>(seconds);
  const bool ok = utc ? gmtime_r(&t, &out) != nullptr : localtime_r(&t, &out) != nullptr;
  if (!ok) out = std::tm{};
  return ok;
}

/// Addition modulo 2^64: the offset comes from the script and may be anything.
std::int64_t wrap_add(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace

RunClock compute_clock_values(const ScriptState& state, std::int64_t now) {
  RunClock clock;
  clock.now = now;
  const bool utc = state.time_zone == 1;
  const std::int64_t display = wrap_add(now, state.zone_offset);
  const bool ok = break_down(display, utc, clock.now_tm);
  // The local zone's offset in force at the displayed moment, daylight saving
  // included, so that the zone shown and the week boundary match the time shown.
  const std::int64_t local_offset = (utc || !ok) ? 0 : static_cast<std::int64_t>(clock.now_tm.tm_gmtoff);

  const std::int64_t minutes = wrap_add(local_offset, state.zone_offset) / 60;
  clock.zone_hours = static_cast<int>(minutes / 60);
  const std::int64_t minutes32 = static_cast<std::int32_t>(minutes);
  clock.zone_minutes = static_cast<int>((minutes32 < 0 ? -minutes32 : minutes32) % 60);
  // The hours alone lose the sign of an offset of less than an hour west.
  clock.zone_west = minutes32 < 0 ? 1 : 0;
  clock.week_number =
      static_cast<int>(wrap_add(wrap_add(local_offset, display), -kWeekEpoch) / kSecondsPerWeek);
  return clock;
}

bool reset_is_due(const ScriptState& state, const RunClock& clock) {
  const std::tm& t = clock.now_tm;
  const bool new_year = t.tm_year != state.stamp_year;
  const bool new_month = new_year || t.tm_mon != state.stamp_month;
  const bool new_day = new_month || t.tm_mday != state.stamp_day;
  switch (state.reset) {
    case 1:
      return new_year;
    case 2:
      return new_month;
    case 3:
      return new_day;
    case -1:
      return clock.week_number != state.stamp_week;
    default:
      return false;
  }
}

}  // namespace tks
