/*
 * Checks the three splitters against expected words, covering dropped empty words, line ends and
 * malformed escapes.
 */
#include "driver/option_words.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

using Words = std::vector<std::string>;

TEST(OptionWords, ScriptLineWordsAreThoseAfterTheProgram) {
  // The NUL case passes its length, 31, because a plain literal would end at the NUL; the -l after
  // it must not appear. A "#!" on a later line or after a space does not count.
  const std::vector<std::pair<std::string, Words>> cases = {
      {"#!/usr/local/bin/tickard\ncount = 1\n", {}},
      {"#!/usr/local/bin/tickard -m\ncount = 1\n", {"-m"}},
      {"#! /usr/local/bin/tickard  -t\t-l \r\ncount = 1\n", {"-t", "-l"}},
      {"#!/usr/local/bin/tickard -t 5 x", {"-t", "5", "x"}},
      {std::string("#!/usr/local/bin/tickard -t\0-l\n", 31), {"-t"}},
      {"#!\ncount = 1\n", {}},
      {"count = 1\n#!/usr/local/bin/tickard -t\n", {}},
      {" #!/usr/local/bin/tickard -t\n", {}},
      {"", {}},
  };
  for (const auto& [text, words] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(script_line_words(text), words);
  }
}

TEST(OptionWords, QueryWordsAsAWebServerMakesArguments) {
  // Parts are split at "+" alone, so "-t%20-l" stays one word with a space in it. One bad part, as
  // in "-i+%zz", voids the good "-i" too.
  const std::vector<std::pair<std::string, Words>> cases = {
      {"", {}},
      {"-i", {"-i"}},
      {"-i+-5", {"-i", "-5"}},
      {"-i++-o+", {"-i", "-o"}},
      {"%2Di", {"-i"}},
      {"-t%20-l", {"-t -l"}},
      {"%2b%2B", {"++"}},
      {"v=3", {}},
      {"-i+v=3", {}},
      {"-i+%3D", {"-i", "="}},
      {"-i+%zz", {}},
      {"-i+%4", {}},
      {"-i%", {}},
      {"123+-z", {"123", "-z"}},
  };
  for (const auto& [query, words] : cases) {
    SCOPED_TRACE(query);
    EXPECT_EQ(query_words(query), words);
  }
}

TEST(OptionWords, SplitAtBlanks) {
  EXPECT_EQ(split_at_blanks(" -t  -l\t"), (Words{"-t", "-l"}));
  EXPECT_EQ(split_at_blanks("-t -l"), (Words{"-t", "-l"}));
  EXPECT_EQ(split_at_blanks("   "), Words{});
}

}  // namespace
}  // namespace tks
