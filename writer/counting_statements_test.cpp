/*
 * Checks the exact script text for the time zone, reset, increment, stamp, count and seconds
 * writers. Most tests are tables of a mode, a state setup and the expected output; the last count
 * test builds its own session to turn elaboration on. Publish mode drops the zone, increment,
 * stamp and count, while reset and seconds can still appear.
 */
#include <gtest/gtest.h>

#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using enum testing::Mode;
using testing::no_setup;

// The offset always carries its sign and is left out when zero. An offset alone is enough to write
// the statement, with "stz" for the unchanged zone. 5000000000 does not fit in 32 bits, so it
// fails if the value is narrowed on the way.
TEST(TimeZoneStatement, ZoneWithSignedOffset) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"utc", WM_NORMAL, [](RunContext& c) { c.state.time_zone = 1; }, "utc\n"},
                     {"utc ahead", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.time_zone = 1;
                        c.state.zone_offset = 3600;
                      },
                      "utc +3600\n"},
                     {"stz behind", WM_NORMAL, [](RunContext& c) { c.state.zone_offset = -60; }, "stz -60\n"},
                     {"offset beyond 32 bits", WM_NORMAL,
                      [](RunContext& c) { c.state.zone_offset = 5000000000; }, "stz +5000000000\n"},
                     {"portable", WM_PORTABLE, no_setup, "stz\n"},
                     {"publish", WM_PUBLISH, [](RunContext& c) { c.state.time_zone = 1; }, ""}},
                    write_time_zone);
}

// Outside publishing the line ends in a blank because the stamp or step follows on it. Publishing
// writes no stamp, so the newline comes at once.
TEST(ResetStatement, PeriodThenBlankOutsidePublishing) {
  expect_statements(
      {{"none", WM_NORMAL, no_setup, ""},
       {"daily", WM_NORMAL, [](RunContext& c) { c.state.reset = 3; }, "reset daily "},
       {"annually", WM_NORMAL, [](RunContext& c) { c.state.reset = 1; }, "reset annually "},
       {"monthly", WM_NORMAL, [](RunContext& c) { c.state.reset = 2; }, "reset monthly "},
       {"none portable", WM_PORTABLE, no_setup, "reset none "},
       {"weekly publish", WM_PUBLISH, [](RunContext& c) { c.state.reset = -1; }, "reset weekly\n"},
       {"none publish", WM_PUBLISH, no_setup, ""}},
      write_reset);
}

// A range from 1 to an odd high of at most 2046 is written as fudge (high + 1) / 2: 9 gives 5 and
// 2045 gives 1023. 2047 is past the limit and 4 is even, so both stay ranges. Portable mode does
// not force out a step of 1, unlike most other settings.
TEST(IncrementStatement, FudgeSigmaRangeOrStep) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"default portable", WM_PORTABLE, no_setup, ""},
       {"fudge 5", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(1, 9); }, "fudge 5\n"},
       {"fudge 1023", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(1, 2045); }, "fudge 1023\n"},
       {"range past fudge", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(1, 2047); },
        "increment [1, 2047]\n"},
       {"even range", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(1, 4); },
        "increment [1, 4]\n"},
       {"range around zero", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(-1, 1); },
        "increment [-1, 1]\n"},
       {"sigma", WM_NORMAL,
        [](RunContext& c) {
          // The ends are passed high first, yet the expected text has 5 as the high end. Sigma
          // mode is set as well because the low end is not 1 and the range form would otherwise be
          // chosen.
          c.state.set_increment_range(5, -5);
          c.state.sigma_mode = 1;
          c.state.sigma_mean = -100;
        },
        "sigma 5, -100\n"},
       {"step", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(3, 3); }, "increment 3\n"},
       {"step zero", WM_NORMAL, [](RunContext& c) { c.state.set_increment_range(0, 0); }, "increment 0\n"},
       {"publish", WM_PUBLISH, [](RunContext& c) { c.state.set_increment_range(3, 3); }, ""}},
      write_increment);
}

// Fixed date for the stamp cases. tm_year counts from 1900 and tm_mon from 0, so this is 7 March
// 2024; the stamp prints the raw fields.
void set_clock(RunContext& c) {
  c.clock.now_tm.tm_year = 124;
  c.clock.now_tm.tm_mon = 2;
  c.clock.now_tm.tm_mday = 7;
  c.clock.week_number = 1450;
}

TEST(StampStatement, ThisVisitsDateAndWeek) {
  expect_statements({{"stamp", WM_NORMAL, set_clock, "@ 124 2 7 1450\n"},
                     {"week before the epoch", WM_NORMAL,
                      [](RunContext& c) {
                        // The week is printed as unsigned, so -1 becomes 4294967295 where unsigned
                        // has 32 bits.
                        set_clock(c);
                        c.clock.week_number = -1;
                      },
                      "@ 124 2 7 4294967295\n"},
                     {"publish", WM_PUBLISH, set_clock, ""}},
                    write_stamp);
}

// The stored count is the one in memory plus the step, but only if the counter advances and the
// visit is not inhibited. The sum is done unsigned, so -1 wraps to 0, and -3 becomes -2, printed
// as 18446744073709551614.
TEST(CountStatement, StoresTheNextVisitorsCount) {
  expect_statements(
      {{"advanced", WM_NORMAL, [](RunContext& c) { c.state.vars[kVarCount] = 41; }, "count = 42\n"},
       {"by the step", WM_NORMAL,
        [](RunContext& c) {
          c.state.vars[kVarCount] = 41;
          c.state.set_increment_range(5, 5);
        },
        "count = 46\n"},
       {"not advancing (-i)", WM_NORMAL,
        [](RunContext& c) {
          c.state.vars[kVarCount] = 41;
          c.state.advance = 0;
        },
        "count = 41\n"},
       {"inhibited", WM_NORMAL,
        [](RunContext& c) {
          c.state.vars[kVarCount] = 41;
          c.inhibited = IA_INHIBIT;
        },
        "count = 41\n"},
       {"sigma stores the mean", WM_NORMAL,
        [](RunContext& c) {
          // Would give 42 if the ordinary path were taken; sigma mode returns the mean before the
          // count or the step is looked at.
          c.state.vars[kVarCount] = 41;
          c.state.set_increment_range(-3, 3);
          c.state.sigma_mode = 1;
          c.state.sigma_mean = 100;
        },
        "count = 100\n"},
       {"signed", WM_NORMAL,
        [](RunContext& c) {
          // -5 plus the default step of 1 gives -4, and the signed form keeps the minus sign.
          c.state.signed_count = 1;
          c.state.vars[kVarCount] = -5;
        },
        "signed count = -4\n"},
       {"unsigned wraps", WM_NORMAL, [](RunContext& c) { c.state.vars[kVarCount] = -1; }, "count = 0\n"},
       {"unsigned large", WM_PORTABLE, [](RunContext& c) { c.state.vars[kVarCount] = -3; },
        "count = 18446744073709551614\n"},
       {"publish", WM_PUBLISH, no_setup, ""}},
      write_count);
}

TEST(CountStatement, UnsignedPrefixWhenElaborating) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  // Set before the session is built, since write_count reads the flag from the session and not
  // from the options.
  ctx.options.elaborate = 1;
  ctx.state.vars[kVarCount] = 7;
  std::string text;
  WriteSession w(ctx, text);
  write_count(w);
  // The expected text opens with an empty line, as this block is not marked as the first of the
  // output. The "unsigned" prefix appears only when elaborating.
  const std::string frame(79, '#');
  EXPECT_EQ(text, "\n" + frame + "\n##\n## Declare the current value of the counter.\n##\n" + frame +
                      "\n\nunsigned count = 8\n");
}

TEST(SecondsStatement, OnWhenSetBothFormsWhenPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"on", WM_NORMAL, [](RunContext& c) { c.state.seconds = 1; }, "seconds\n"},
                     {"portable", WM_PORTABLE, no_setup, "seconds none\n"},
                     {"publish", WM_PUBLISH, no_setup, "seconds none\n"}},
                    write_seconds);
}

}  // namespace
}  // namespace tks
