#pragma once
// The run's clock: the display time, the zone shown, the week number, and
// the reset check that compares them with the stamp of the last counted visit.

#include <cstdint>

#include "script/run_options.h"
#include "script/script_state.h"

namespace tks {

/// Sunday 1997-05-18 00:00:00 UTC: weeks are counted from here.
inline constexpr std::int64_t kWeekEpoch = 863913600;
inline constexpr std::int64_t kSecondsPerWeek = 604800;

/// The clock values of a run that started at `now`, for the script's
/// `time_zone` and `zone_offset`, in the process's local zone (TZ).
RunClock compute_clock_values(const ScriptState& state, std::int64_t now);

/// Whether the script's `reset` period has begun anew since its stamp.
bool reset_is_due(const ScriptState& state, const RunClock& clock);

}  // namespace tks
