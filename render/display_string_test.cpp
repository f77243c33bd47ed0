/*
 * Checks how a run's options and state become display codes, and where group separators fall among
 * those codes. The table tests start each case from a fresh context, let it set the fields it
 * needs, build the string and compare the codes together with the side effects on the context. The
 * separator tests go one step further: they may reverse the string after building it, then walk
 * its positions as a drawer would. The order matters, because building can set omit_separators and
 * consume print_text, and both separator functions read the string as it stands after any
 * reversal.
 */
#include "render/display_string.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tks {
namespace {

// One run's context with its own sinks and environment. The members are initialised in declaration
// order, so ctx has to stay below the three it is built from.
struct Fixture {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
};

// The length is passed because a full string of 128 codes leaves no room for a terminating null.
std::string codes_of(const DisplayString& ds) { return std::string(ds.codes.data(), ds.length); }

/// 1999-12-31 23:59:58 on the display clock.
void set_new_years_eve(RunContext& ctx) {
  // tm_year counts from 1900, so 99 is 1999; tm_mon below counts from 0, so 11 is December.
  ctx.clock.now_tm.tm_year = 99;
  ctx.clock.now_tm.tm_mon = 11;
  ctx.clock.now_tm.tm_mday = 31;
  ctx.clock.now_tm.tm_hour = 23;
  ctx.clock.now_tm.tm_min = 59;
  ctx.clock.now_tm.tm_sec = 58;
}

// The sign of the offset travels in `hours` and `minutes` is a plain magnitude: five and a half
// hours west is -5 and 30. `west` decides the sign only when hours is 0, since 0 cannot carry one.
void set_zone(RunContext& ctx, int hours, int minutes, bool west) {
  ctx.options.display_request = kShowZone;
  ctx.clock.zone_hours = hours;
  ctx.clock.zone_minutes = minutes;
  ctx.clock.zone_west = west ? 1 : 0;
}

// The expected omit_separators is part of each case because the builder sets it as a side effect:
// it becomes 1 for the gallery, clock and print text, and a count leaves it as it was.
TEST(DisplayString, BuildsWhatTheRunAsksFor) {
  struct Case {
    const char* name;
    std::function<void(RunContext&)> setup;
    std::string codes;
    int sign_position;
    int omit_separators;
  };
  const Case cases[] = {
      {"count padded to the minimum digits",
       [](RunContext& c) {
         c.state.vars[4] = 1234;
         c.state.min_digits = 6;
       },
       "001234", 0, 0},
      {"text output never pads",
       [](RunContext& c) {
         // The same count and minimum as the case before; text output forces the width to 1, so no
         // zeros are added.
         c.state.vars[4] = 1234;
         c.state.min_digits = 6;
         c.options.text_output = 1;
       },
       "1234", 0, 0},
      {"unsigned count with all bits set", [](RunContext& c) { c.state.vars[4] = -1; },
       "18446744073709551615", 0, 0},
      {"signed count with all bits set",
       [](RunContext& c) {
         // Formatted as signed, the same bits give "-1". The leading '-' is then swapped for the
         // code '<' and the sign position becomes 1.
         c.state.vars[4] = -1;
         c.state.signed_count = 1;
       },
       "<1", 1, 0},
      {"the width counts the minus",
       [](RunContext& c) {
         c.state.vars[4] = -5;
         c.state.signed_count = 1;
         // A printf width includes the sign, so width 3 turns -5 into "-05", which leaves two
         // digits and not three.
         c.state.min_digits = 3;
       },
       "<05", 1, 0},
      {"minimum digits beyond 127 pad to 127",
       [](RunContext& c) {
         c.state.vars[4] = 7;
         // Cast to unsigned, -2 becomes 4294967294 and is cut to 127. That gives 126 zeros before
         // the 7, still within the 128 codes the string can hold.
         c.state.min_digits = -2;
       },
       std::string(126, '0') + "7", 0, 0},
      {"gallery", [](RunContext& c) { c.options.gallery = 1; }, "0123456789~-;%,><^@", 0, 1},
      {"gallery wins over the clock",
       [](RunContext& c) {
         c.options.gallery = 1;
         // Ignored, because the gallery branch is tested before the clock request.
         c.options.display_request = kShowDate;
       },
       "0123456789~-;%,><^@", 0, 1},
      {"date",
       [](RunContext& c) {
         set_new_years_eve(c);
         c.options.display_request = kShowDate;
       },
       "1999-12-31", 0, 1},
      {"time",
       [](RunContext& c) {
         set_new_years_eve(c);
         c.options.display_request = kShowTime;
       },
       "23%59", 0, 1},
      {"time with seconds",
       [](RunContext& c) {
         set_new_years_eve(c);
         c.state.seconds = 1;
         c.options.display_request = kShowTime;
       },
       "23%59%58", 0, 1},
      {"date, time and zone at UTC with seconds",
       [](RunContext& c) {
         set_new_years_eve(c);
         c.state.seconds = 1;
         // The '^' comes from the time part, which puts it in front only when a date was also
         // requested. A zone of 0 hours and 0 minutes is written as the single code '@'.
         c.options.display_request = kShowDate | kShowTime | kShowZone;
       },
       "1999-12-31^23%59%58@", 0, 1},
      {"zone one hour east", [](RunContext& c) { set_zone(c, 1, 0, false); }, ">01", 0, 1},
      {"zone twelve hours west", [](RunContext& c) { set_zone(c, -12, 0, true); }, "<12", 0, 1},
      {"zone five and a half hours west", [](RunContext& c) { set_zone(c, -5, 30, true); }, "<05%30", 0, 1},
      {"zone five and three quarters east", [](RunContext& c) { set_zone(c, 5, 45, false); }, ">05%45", 0, 1},
      {"zone half an hour east", [](RunContext& c) { set_zone(c, 0, 30, false); }, ">00%30", 0, 1},
      {"zone half an hour west keeps its sign", [](RunContext& c) { set_zone(c, 0, 30, true); }, "<00%30", 0,
       1},
      {"print text mapping",
       [](RunContext& c) {
         // A count that must not show up: print text is chosen ahead of it.
         c.state.vars[4] = 99;
         // The first 19 characters are codes already and pass unchanged. Then '+' becomes '>', '.'
         // becomes ';', ':' becomes '%', 'T' becomes '^', 'Z' becomes '@' and the space becomes
         // '~', while x, y and '!' are dropped.
         c.state.print_text = "0123456789-%^@<>,~;+.:TZ xy!";
       },
       "0123456789-%^@<>,~;>;%^@~", 0, 1},
      {"print text drops what it cannot draw", [](RunContext& c) { c.state.print_text = "12:30 PM"; },
       "12%30~", 0, 1},
      {"print text keeps its first 128 codes",
       [](RunContext& c) { c.state.print_text = std::string(200, '9'); }, std::string(128, '9'), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context for each case, as omit_separators or a request left by one case would change
    // the next.
    Fixture f;
    c.setup(f.ctx);
    const DisplayString ds = build_display_string(f.ctx);
    EXPECT_EQ(codes_of(ds), c.codes);
    EXPECT_EQ(ds.sign_position, c.sign_position);
    EXPECT_EQ(f.ctx.options.omit_separators, c.omit_separators);
  }
}

// GCC 12 takes the fresh optional<std::string> set here for one that may hold
// an uninitialized string (GCC bug 80635, a false positive of
// -Wmaybe-uninitialized); only this test is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(DisplayString, PrintTextIsConsumedOnlyWhenDrawn) {
  Fixture drawn;
  drawn.ctx.state.print_text = "12";
  build_display_string(drawn.ctx);
  EXPECT_FALSE(drawn.ctx.state.print_text.has_value());

  Fixture clock;
  clock.ctx.state.print_text = "12";
  // The clock is tested before print text, so the text is neither drawn nor reset and has to
  // survive the build.
  clock.ctx.options.display_request = kShowDate;
  set_new_years_eve(clock.ctx);
  EXPECT_EQ(codes_of(build_display_string(clock.ctx)), "1999-12-31");
  EXPECT_EQ(clock.ctx.state.print_text, "12");
}
#pragma GCC diagnostic pop

TEST(DisplayString, CountReportsItselfInDebugMode) {
  Fixture f;
  f.ctx.options.debug = 1;
  // Read as unsigned, -3 is 2^64 - 3, which has 20 digits, so the minimum of 4 adds no padding.
  f.ctx.state.vars[4] = -3;
  f.ctx.state.min_digits = 4;
  build_display_string(f.ctx);
  EXPECT_EQ(f.err.str(), "TKS Debug: Counter = 18446744073709551613.\nTKS Debug: Digits = 20.\n");

  Fixture s;
  s.ctx.options.debug = 1;
  s.ctx.state.signed_count = 1;
  s.ctx.state.vars[4] = -3;
  // Here the string is "<003". The reported digits are the length of the string, 4 with the minus,
  // while the reported counter is the unpadded value.
  s.ctx.state.min_digits = 4;
  build_display_string(s.ctx);
  EXPECT_EQ(s.err.str(), "TKS Debug: Counter = -3.\nTKS Debug: Digits = 4.\n");
}

// "<1234" becomes "4321<". The sign position stays 1 although the minus is now last: it tells that
// there is a minus, not where it stands.
TEST(DisplayString, ReverseSwapsEndsAndKeepsTheSign) {
  Fixture f;
  f.ctx.state.signed_count = 1;
  f.ctx.state.vars[4] = -1234;
  DisplayString ds = build_display_string(f.ctx);
  reverse_display_string(ds);
  EXPECT_EQ(codes_of(ds), "4321<");
  EXPECT_EQ(ds.sign_position, 1);
}

/// The string as image output draws it, a "," wherever a separator follows.
std::string with_separators(const RunContext& ctx, const DisplayString& ds) {
  std::string drawn;
  for (int j = 0; j < ds.length; ++j) {
    drawn += ds.codes[j];
    // The comma is added only to the text built here; the codes in `ds` stay as they are, so later
    // positions are not shifted.
    if (separator_follows(ctx, ds, j)) drawn += ',';
  }
  return drawn;
}

TEST(DisplayString, GroupSeparatorsInPictures) {
  struct Case {
    const char* name;
    std::int64_t count;
    int signed_count;
    int min_digits;
    // Reversing the digits and reverse_commas are separate switches, so the table sets them
    // independently.
    bool reverse;
    int reverse_commas;
    unsigned group_size;
    int omit;
    std::string drawn;
    unsigned separators;
  };
  // For 1234567 in threes the last digit is at position 6, so separators follow positions 0 and 3:
  // "1,234,567". With reverse_commas the groups are counted from the front, and they follow
  // positions 2 and 5. A trailing minus moves the last digit one place back, so "7654321<" is
  // still grouped from position 6.
  const Case cases[] = {
      {"groups from the right", 1234, 0, 1, false, 0, 3, 0, "1,234", 1},
      {"none after the minus", -1234, 1, 1, false, 0, 3, 0, "<1,234", 1},
      {"none after a minus with a full group", -123456, 1, 1, false, 0, 3, 0, "<123,456", 1},
      {"seven digits", 1234567, 0, 1, false, 0, 3, 0, "1,234,567", 2},
      {"padding digits are grouped", 1234, 0, 6, false, 0, 3, 0, "001,234", 1},
      {"short count", 123, 0, 1, false, 0, 3, 0, "123", 0},
      {"groups of four", 1234567, 0, 1, false, 0, 4, 0, "123,4567", 1},
      {"reversed digits and commas", 1234567, 0, 1, true, 1, 3, 0, "765,432,1", 2},
      {"reversed digits only", 1234567, 0, 1, true, 0, 3, 0, "7,654,321", 2},
      {"reversed negative: none before the trailing minus", -1234567, 1, 1, true, 1, 3, 0, "765,432,1<", 2},
      {"reversed negative digits grouped as the positive", -1234567, 1, 1, true, 0, 3, 0, "7,654,321<", 2},
      {"reversed short negative digits", -1234, 1, 1, true, 0, 3, 0, "4,321<", 1},
      {"reversed negative with a full group", -123456, 1, 1, true, 0, 3, 0, "654,321<", 1},
      {"reversed short negative still grouped", -1234, 1, 1, true, 1, 3, 0, "432,1<", 1},
      {"separators omitted", 1234567, 0, 1, false, 0, 3, 1, "1234567", 0},
      {"a group size of 0 groups nothing", 1234567, 0, 1, false, 0, 0, 0, "1234567", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.ctx.state.vars[4] = c.count;
    f.ctx.state.signed_count = c.signed_count;
    f.ctx.state.min_digits = c.min_digits;
    f.ctx.state.reverse_commas = c.reverse_commas;
    f.ctx.state.group_size = c.group_size;
    // Set before the build, which keeps it because a count does not touch this option.
    f.ctx.options.omit_separators = c.omit;
    DisplayString ds = build_display_string(f.ctx);
    if (c.reverse) reverse_display_string(ds);
    EXPECT_EQ(with_separators(f.ctx, ds), c.drawn);
    // The count comes from arithmetic, (7 - 1) / 3 = 2 for seven digits, and not from asking each
    // position. This check ties the two functions together.
    EXPECT_EQ(separator_count(f.ctx, ds), c.separators);
  }
}

// GCC 12 takes the fresh optional<std::string> set here for one that may hold
// an uninitialized string (GCC bug 80635, a false positive of
// -Wmaybe-uninitialized); only this test is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(DisplayString, OmittedSeparatorsCountTheCommaCodes) {
  // Print text turns automatic separators off, so its two commas are ordinary codes.
  // separator_count has to find them in the string, and separator_follows must answer no
  // everywhere or they would be joined by more.
  Fixture f;
  f.ctx.state.print_text = "1,234,5";
  const DisplayString ds = build_display_string(f.ctx);
  EXPECT_EQ(separator_count(f.ctx, ds), 2u);
  EXPECT_EQ(with_separators(f.ctx, ds), "1,234,5");
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace tks
