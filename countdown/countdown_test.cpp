/*
 * Checks the countdown at fixed moments passed in as arguments, so no result depends on the real
 * clock. A table covers the printed text, and a separate test reads the number before it is cut to
 * 32 bits.
 */
#include "countdown/countdown.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

struct CountdownCase {
  const char* unit;
  std::int64_t now;
  std::string output;
};

TEST(Countdown, UnitLetters) {
  constexpr std::int64_t kMoment = 946684800;
  // 90061 is 86400 + 3600 + 60 + 1, so every division leaves a remainder to drop: 1501 minutes, 25
  // hours, and 1 day plus one, 2.
  const std::vector<CountdownCase> cases = {
      {nullptr, kMoment, "0"},
      {"m", kMoment, "0"},
      {"h", kMoment, "0"},
      {"d", kMoment, "1"},
      {nullptr, kMoment - 1, "1"},
      {"m", kMoment - 1, "0"},
      {"h", kMoment - 1, "0"},
      {"d", kMoment - 1, "1"},
      {"s", kMoment - 90061, "90061"},
      {"minutes", kMoment - 90061, "1501"},
      {"Minutes", kMoment - 90061, "90061"},
      {"hours", kMoment - 90061, "25"},
      {"days", kMoment - 90061, "2"},
      {"x", kMoment - 90061, "90061"},
      {"", kMoment - 90061, "90061"},
      {nullptr, kMoment + 5400, "-5400"},
      {"m", kMoment + 5400, "-90"},
      {"h", kMoment + 5400, "-1"},
      {"d", kMoment + 5400, "1"},
      {"d", kMoment + 2 * 86400, "-1"},
      {"h", kMoment + 3599, "0"},
      // Far enough away, the seconds no longer fit in 32 bits: the low bits are printed.
      {nullptr, kMoment - 4294967296 - 5, "5"},
      {"d", kMoment - 4294967296 - 5, "49711"},
  };
  for (const CountdownCase& c : cases) {
    // A null unit needs the substitute text, since std::string cannot be built from a null
    // pointer.
    SCOPED_TRACE(std::string(c.unit ? c.unit : "(none)") + " at " + std::to_string(c.now));
    EXPECT_EQ(countdown_output(c.unit, c.now), c.output);
  }
}

TEST(Countdown, ValuesAreSixtyFourBitBeforePrinting) {
  // 4294967301 is 2^32 + 5; countdown_output prints 5 for this same moment.
  EXPECT_EQ(countdown_value(nullptr, 946684800 - 4294967296 - 5), 4294967301);
}

}  // namespace
}  // namespace tks
