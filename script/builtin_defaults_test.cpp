/*
 * Checks the text characters a script starts from, both the normal build's own and those
 * text_chars_from makes out of codes or a string literal.
 */
#include "script/builtin_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tks {
namespace {

// The loop also takes in the array's closing '\0', so each expected text has six characters and
// ends in '0'.
std::string spelled(const std::array<char, kTextCharCount + 1>& chars) {
  std::string text;
  for (char c : chars) text += c == '\0' ? '0' : c;
  return text;
}

TEST(BuiltinDefaults, NormalBuildHasTheLanguagesOwnTextCharacters) {
  EXPECT_EQ(std::string(builtin::kTextChars.data()), ",:-TZ");
  EXPECT_EQ(builtin::kTextChars[kTextCharCount], '\0');
}

TEST(BuiltinDefaults, TextCharactersFromAHeader) {
  struct Case {
    const char* name;
    std::vector<unsigned char> codes;  ///< as the build takes them from the header, 0-terminated
    const char* expected;              ///< '0' stands for a suppressed character
  };
  const std::vector<Case> cases = {
      {"all five", {'.', ':', '/', 't', 'z', 0}, ".:/tz0"},
      {"quote and backslash mean themselves", {'"', '\\', '-', 'T', 'Z', 0}, "\"\\-TZ0"},
      {"suppressed colon, later ones keep the language's own", {',', 0}, ",0-TZ0"},
      {"suppressed comma", {0}, "0:-TZ0"},
      {"more than five", {'a', 'b', 'c', 'd', 'e', 'f', 0}, "abcde0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // text_chars_from needs an array whose size is known at compile time; eight elements hold the
    // longest case, seven codes.
    unsigned char codes[8] = {};
    for (std::size_t i = 0; i < c.codes.size(); ++i) codes[i] = c.codes[i];
    EXPECT_EQ(spelled(builtin::text_chars_from(codes)), c.expected);
  }
}

TEST(BuiltinDefaults, TextCharactersFromAStringLiteral) {
  EXPECT_EQ(spelled(builtin::text_chars_from(",:-TZ")), ",:-TZ0");
  // The literal's own terminator at index 2 suppresses the dash; T and Z after it stay the
  // language's own.
  EXPECT_EQ(spelled(builtin::text_chars_from(",:")), ",:0TZ0");
}

}  // namespace
}  // namespace tks
