// How the counter counts and what it has counted: zone, reset, step, stamp,
// seconds, count.

#include <cinttypes>

#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

namespace {

const char* period_name(int reset) {
  switch (reset) {
    case 1:
      return "annually";
    case 2:
      return "monthly";
    case 3:
      return "daily";
    case -1:
      return "weekly";
    default:
      return "none";
  }
}

/// The count the next visit starts from; the count in memory is what this visit shows.
std::uint64_t stored_count(const WriteSession& w) {
  const ScriptState& s = w.state;
  if (s.sigma_mode) return static_cast<std::uint64_t>(s.sigma_mean);
  const std::uint64_t count = static_cast<std::uint64_t>(s.vars[kVarCount]);
  if (s.advance == 1 && w.ctx.inhibited == IA_CONCEDE) return count + static_cast<std::uint64_t>(s.increment);
  return count;
}

}  // namespace

void write_time_zone(WriteSession& w) {
  const ScriptState& s = w.state;
  if (w.publish ||
      (!w.portable && s.time_zone == w.defaults.time_zone && s.zone_offset == w.defaults.zone_offset))
    return;
  w.explain(time_zone_block);
  w.put(s.time_zone != 0 ? "utc" : "stz");
  // The offset is a 64-bit setting; writing it whole keeps it when read back.
  if (s.zone_offset != 0) {
    w.putf(" %+" PRId64 "\n", s.zone_offset);
  } else {
    w.put("\n");
  }
}

void write_reset(WriteSession& w) {
  const int reset = w.state.reset;
  if (reset == 0 && (w.publish || !w.portable)) return;
  w.explain(reset_block);
  // Outside publishing the stamp (or the step) goes on the same line.
  w.putf("reset %s%s", period_name(reset), w.publish ? "\n" : " ");
}

void write_increment(WriteSession& w) {
  if (w.publish) return;
  const ScriptState& s = w.state;
  const std::int64_t low = s.increment_low;
  const std::int64_t high = s.increment_high;
  if (low != high) {
    if (low == 1 && high <= 2046 && high % 2 != 0) {
      w.explain(fudge_block);
      w.putf("fudge %i\n", static_cast<int>((high + 1) / 2));
    } else if (s.sigma_mode) {
      w.explain(sigma_block);
      w.putf("sigma %" PRId64 ", %" PRId64 "\n", high, s.sigma_mean);
    } else {
      w.explain(increment_range_block);
      w.putf("increment [%" PRId64 ", %" PRId64 "]\n", low, high);
    }
  } else if (s.increment != 1) {
    w.explain(increment_block);
    w.putf("increment %" PRId64 "\n", s.increment);
  }
}

void write_stamp(WriteSession& w) {
  if (w.publish) return;
  const std::tm& now = w.ctx.clock.now_tm;
  w.putf("@ %u %u %u %u\n", static_cast<unsigned>(now.tm_year), static_cast<unsigned>(now.tm_mon),
         static_cast<unsigned>(now.tm_mday), static_cast<unsigned>(w.ctx.clock.week_number));
}

void write_count(WriteSession& w) {
  if (w.publish) return;
  w.explain(count_block);
  const std::uint64_t count = stored_count(w);
  if (w.state.signed_count) {
    w.putf("signed count = %" PRId64 "\n", static_cast<std::int64_t>(count));
  } else {
    w.putf("%scount = %" PRIu64 "\n", w.elaborate ? "unsigned " : "", count);
  }
}

void write_seconds(WriteSession& w) {
  const bool seconds = w.state.seconds != 0;
  if (!w.portable && w.state.seconds == w.defaults.seconds) return;
  w.explain([&] { return seconds_block(seconds); });
  w.put(seconds ? "seconds\n" : "seconds none\n");
}

}  // namespace tks
