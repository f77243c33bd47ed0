/*
 * Pins down the script state's built-in defaults, the drawing of a step from a range, and the
 * upkeep of the rule lists, and checks that the Graphic table agrees with the separate string of
 * define characters.
 */
#include "script/script_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tks {
namespace {

TEST(ScriptState, DefaultsOfAnEmptyScript) {
  ScriptState s;
  EXPECT_EQ(std::string(s.text_chars.data()), ",:-TZ");
  EXPECT_EQ(s.min_digits, 1);
  EXPECT_EQ(s.increment, 1);
  EXPECT_EQ(s.secure, 1);
  EXPECT_EQ(s.advance, 1);
  EXPECT_EQ(s.stamp_year, -1);
  EXPECT_EQ(s.stamp_week, -1);
  EXPECT_EQ(s.group_size, 3u);
  EXPECT_EQ(s.group_separator, 3u);
  EXPECT_EQ(s.bkg_red + s.bkg_green + s.bkg_blue, 3u * 255u);
  EXPECT_EQ(s.invis_red, 7u);
  EXPECT_EQ(s.invis_green, 17u);
  EXPECT_EQ(s.invis_blue, 37u);
  EXPECT_FALSE(s.print_text.has_value());
}

TEST(ScriptState, TablesSpellTheDefineCharacters) {
  std::string chars;
  for (const GraphicInfo& g : kGraphics) chars += g.define_char;
  EXPECT_EQ(chars, kDefineChars);
}

TEST(ScriptState, IncrementRange) {
  ScriptState s;
  s.random_seed = 42;
  s.sigma_mode = 1;
  s.set_increment_range(5, 5);
  EXPECT_EQ(s.increment, 5);
  // Equal bounds leave nothing to draw, so the seed must not advance.
  EXPECT_EQ(s.random_seed, 42u);
  EXPECT_EQ(s.sigma_mode, 0);

  s.set_increment_range(7, 3);
  EXPECT_EQ(s.increment_low, 3);
  EXPECT_EQ(s.increment_high, 7);
  EXPECT_GE(s.increment, 3);
  EXPECT_LE(s.increment, 7);
  // The bounds arrive reversed, yet the seed advances exactly once, to 3039805.
  EXPECT_EQ(s.random_seed, 42u * 19997u + 2199931u);

  // The full range wraps the span to 0, so the step takes the seed's bits unchanged; a remainder
  // by that span would divide by zero.
  s.set_increment_range(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(static_cast<std::uint64_t>(s.increment), s.random_seed);
}

TEST(ScriptState, RulesKeepOrderAndCookieBits) {
  ScriptState s;
  s.add_inhibit_rule(InhibitRule{RuleTest{.name = "HTTP_FROM", .value = "x", .is_from = true}});
  // A `from` rule reads a variable, so it sets no cookie bit.
  EXPECT_EQ(s.rule_flags, 0);
  s.add_inhibit_rule(InhibitRule{RuleTest{.name = "visited", .value = "yes", .is_cookie = true}});
  s.add_relay_rule(
      RelayRule{RuleTest{.name = "lang", .value = "de", .is_cookie = true}, RA_RELAY, "http://x/"});
  EXPECT_EQ(s.rule_flags, kInhibitTestsCookie | kRelayTestsCookie);
  ASSERT_EQ(s.inhibit_list.size(), 2u);
  EXPECT_EQ(s.inhibit_list[1].name, "visited");
  s.free_inhibit_list();
  // Emptying one list must leave the other list's bit alone.
  EXPECT_EQ(s.rule_flags, kRelayTestsCookie);
  s.clean_up();
  s.clean_up();
  EXPECT_EQ(s.rule_flags, 0);
}

}  // namespace
}  // namespace tks
