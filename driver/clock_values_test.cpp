/*
 * Checks the display time, zone and week number computed for a moment, and the decision whether a
 * reset period has begun anew. The results depend on the process's TZ, so tests that compute a
 * clock first set it through a guard object that restores the old zone when it goes out of scope.
 * The comparison with the stamp is tested on a clock filled in by hand, and a last test joins both
 * halves at the turn of a week.
 */
#include "driver/clock_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tks {
namespace {

/// Sets TZ for the life of a test and puts the old value back.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    // The value is copied before `setenv`, which may invalidate the pointer that `getenv`
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // `localtime_r` need not look at TZ itself, so each change of the variable is followed by
    // `tzset`.
    tzset();
  }
  ~ZoneForTest() {
    // An unset TZ and an empty one are different settings, so a variable that was not there is
    // removed again.
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;  ///< TZ before the test
};

// POSIX zone rules, so the tests need no zone database.
constexpr const char* kUtc = "UTC0";
// In POSIX rules the offset is what is added to local time to get UTC, so east is negative: CET-1
// is one hour ahead of UTC. Summer time runs from the last Sunday of March to the last Sunday of
// October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kIndia = "IST-5:30";
constexpr const char* kNewfoundland = "NST3:30";
// The angle brackets allow a sign and digits in the zone's name; the offset itself is the 0:30
// after them.
constexpr const char* kHalfHourWest = "<-0030>0:30";

// Sunday 2024-06-02 00:00:00 UTC, the first second of week 1411.
constexpr std::int64_t kSundayUtc = 1717286400;
// Tuesday 2024-01-16 12:00:00 UTC (no daylight saving anywhere north).
constexpr std::int64_t kWinterNoon = 1705406400;

struct ClockCase {
  std::string name;
  const char* zone;
  std::int64_t now;
  int time_zone;  ///< 0 stz, 1 utc
  std::int64_t zone_offset;
  // As in `std::tm`, years count from 1900, months from 0 and weekdays from Sunday as 0: 124, 5, 2
  // is 2 June 2024.
  int year, month, day, hour, weekday;  ///< expected display time (tm fields)
  int zone_hours, zone_minutes, week_number;
  int zone_west = 0;
};

TEST(ClockValues, AcrossZones) {
  // Week 1411 is (1717286400 - 863913600) / 604800 exactly. Berlin reaches it 7200 seconds
  // earlier, because its summer offset is added before the division. In the last case -863913600 /
  // 604800 is about -1428.4, which integer division cuts to -1428.
  const std::vector<ClockCase> cases = {
      {"utc week starts", kUtc, kSundayUtc, 0, 0, 124, 5, 2, 0, 0, 0, 0, 1411},
      {"utc last second of the week before", kUtc, kSundayUtc - 1, 0, 0, 124, 5, 1, 23, 6, 0, 0, 1410},
      {"berlin summer, local Sunday 00:00", kBerlin, kSundayUtc - 7200, 0, 0, 124, 5, 2, 0, 0, 2, 0, 1411},
      {"berlin summer, local Saturday 23:59:59", kBerlin, kSundayUtc - 7201, 0, 0, 124, 5, 1, 23, 6, 2, 0,
       1410},
      {"berlin winter", kBerlin, kWinterNoon, 0, 0, 124, 0, 16, 13, 2, 1, 0, 1391},
      {"new york summer, local Sunday 00:00", kNewYork, kSundayUtc + 14400, 0, 0, 124, 5, 2, 0, 0, -4, 0,
       1411, 1},
      {"new york summer, a second earlier", kNewYork, kSundayUtc + 14399, 0, 0, 124, 5, 1, 23, 6, -4, 0, 1410,
       1},
      {"new york winter", kNewYork, kWinterNoon, 0, 0, 124, 0, 16, 7, 2, -5, 0, 1391, 1},
      {"india half hour", kIndia, kWinterNoon, 0, 0, 124, 0, 16, 17, 2, 5, 30, 1391},
      {"newfoundland negative half hour", kNewfoundland, kWinterNoon, 0, 0, 124, 0, 16, 8, 2, -3, 30, 1391,
       1},
      {"half an hour west", kHalfHourWest, kWinterNoon, 0, 0, 124, 0, 16, 11, 2, 0, 30, 1391, 1},
      {"utc statement ignores the local zone", kBerlin, kSundayUtc, 1, 0, 124, 5, 2, 0, 0, 0, 0, 1411},
      {"utc with an offset", kBerlin, kSundayUtc - 5400, 1, 5400, 124, 5, 2, 0, 0, 1, 30, 1411},
      {"local zone plus an offset", kIndia, kWinterNoon, 0, -1800, 124, 0, 16, 17, 2, 5, 0, 1391},
      {"before the week epoch truncates toward zero", kUtc, 0, 0, 0, 70, 0, 1, 0, 4, 0, 0, -1428},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZoneForTest zone(c.zone);
    ScriptState state;
    state.time_zone = c.time_zone;
    state.zone_offset = c.zone_offset;
    const RunClock clock = compute_clock_values(state, c.now);
    EXPECT_EQ(clock.now, c.now);
    EXPECT_EQ(clock.now_tm.tm_year, c.year);
    EXPECT_EQ(clock.now_tm.tm_mon, c.month);
    EXPECT_EQ(clock.now_tm.tm_mday, c.day);
    EXPECT_EQ(clock.now_tm.tm_hour, c.hour);
    EXPECT_EQ(clock.now_tm.tm_wday, c.weekday);
    EXPECT_EQ(clock.zone_hours, c.zone_hours);
    EXPECT_EQ(clock.zone_minutes, c.zone_minutes);
    EXPECT_EQ(clock.week_number, c.week_number);
    EXPECT_EQ(clock.zone_west, c.zone_west);
  }
}

TEST(ClockValues, HugeOffsetDoesNotCrash) {
  const ZoneForTest zone(kUtc);
  ScriptState state;
  // Adding the start time wraps to a huge negative number of seconds, whose year does not fit
  // `tm_year`, so the break-down fails and leaves zeroes.
  state.zone_offset = INT64_MAX;
  const RunClock clock = compute_clock_values(state, kSundayUtc);
  EXPECT_EQ(clock.now, kSundayUtc);
}

struct ResetCase {
  std::string name;
  int reset;
  int stamp_year, stamp_month, stamp_day, stamp_week;
  bool due;
};

TEST(ResetCheck, ComparesWithTheStamp) {
  // The run: 2024-06-02 (year 124, month 5), week 1411.
  RunClock clock;
  clock.now_tm.tm_year = 124;
  clock.now_tm.tm_mon = 5;
  clock.now_tm.tm_mday = 2;
  clock.week_number = 1411;
  // A change in a larger unit counts for the smaller ones: day 2 of month 4 against day 2 of month
  // 5 is a new day. The weekly check looks at the week number alone, and a stamp of -1 matches no
  // real date.
  const std::vector<ResetCase> cases = {
      {"none never resets", 0, 99, 0, 1, 1, false},
      {"annually, same year", 1, 124, 0, 1, 1380, false},
      {"annually, new year", 1, 123, 5, 2, 1411, true},
      {"monthly, same month", 2, 124, 5, 1, 1410, false},
      {"monthly, new month", 2, 124, 4, 2, 1411, true},
      {"monthly, same month last year", 2, 123, 5, 2, 1359, true},
      {"daily, same day", 3, 124, 5, 2, 1411, false},
      {"daily, new day", 3, 124, 5, 1, 1410, true},
      {"daily, same day last month", 3, 124, 4, 2, 1407, true},
      {"weekly, same week", -1, 124, 5, 1, 1411, false},
      {"weekly, new week", -1, 124, 5, 2, 1410, true},
      {"daily without a stamp", 3, -1, -1, -1, -1, true},
      {"weekly without a stamp", -1, -1, -1, -1, -1, true},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptState state;
    state.reset = c.reset;
    state.stamp_year = c.stamp_year;
    state.stamp_month = c.stamp_month;
    state.stamp_day = c.stamp_day;
    state.stamp_week = c.stamp_week;
    EXPECT_EQ(reset_is_due(state, clock), c.due);
  }
}

TEST(ResetCheck, WeekTurnsAtLocalSundayMidnight) {
  const ZoneForTest zone(kBerlin);
  ScriptState state;
  state.reset = -1;
  state.stamp_year = 124;
  state.stamp_month = 5;
  state.stamp_day = 1;
  state.stamp_week = 1410;  // stamped on Saturday
  // Berlin is two hours ahead in June, so this is Saturday 23:59:59 there, still week 1410; one
  // second later it is week 1411.
  EXPECT_FALSE(reset_is_due(state, compute_clock_values(state, kSundayUtc - 7201)));
  EXPECT_TRUE(reset_is_due(state, compute_clock_values(state, kSundayUtc - 7200)));
}

}  // namespace
}  // namespace tks
