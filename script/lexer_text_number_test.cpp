/*
 * Calls text_as_number directly on a table of short texts and compares the signed 64-bit result,
 * without a lexer or an environment in between.
 */
#include "script/lexer_text_number.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

TEST(LexerTextNumber, ReadsSignsBasesAndStopsAtTheFirstMisfit) {
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  // 2^64-1 and anything larger come out as -1, because the unsigned result is cast to a signed
  // type.
  const Case cases[] = {
      {"42", 42},
      {"", 0},
      {"abc", 0},
      {"  \t+12abc", 12},
      {"-1", -1},
      {"-0x10", -16},
      {"0x10", 16},
      {"0X1f", 31},
      {"0x", 0},
      {"010", 8},
      {"019", 1},
      {"18446744073709551615", -1},
      {"18446744073709551616", -1},
      {"-99999999999999999999999", -1},
      {"9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"12 34", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_as_number(c.text), c.expected);
  }
}

}  // namespace
}  // namespace tks
