/*
 * Checks the text each statement writer appends for the counter text and script options. Every
 * test hands `expect_statements` a table and one writer; a row holds a case name, the writing
 * mode, a change to the run's settings and the exact text expected, where an empty string means
 * the statement is left out. Publish rows list only the statement, although publishing also turns
 * on comment blocks.
 */
#include <gtest/gtest.h>

#include "script/tables.h"
#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using enum testing::Mode;
using testing::no_setup;

// Publishing counts as portable in the session, so the default 3 is spelled out there too.
TEST(GroupSizeStatement, WrittenWhenNotThreeOrPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"four", WM_NORMAL, [](RunContext& c) { c.state.group_size = 4; }, "group 4\n"},
                     {"portable", WM_PORTABLE, no_setup, "group 3\n"},
                     {"publish", WM_PUBLISH, no_setup, "group 3\n"}},
                    write_group_size);
}

// The writer never compares with the default, so even plain commas are written. The two leftovers
// keep the order commas, dots, spaces with the chosen one skipped: dots leaves commas, then
// spaces.
TEST(GroupSeparatorStatement, AlwaysWithTheOtherChoicesCommented) {
  expect_statements({{"commas", WM_NORMAL, no_setup, "group commas\n## group dots\n## group spaces\n"},
                     {"dots", WM_NORMAL, [](RunContext& c) { c.state.group_separator = KC_DOTS; },
                      "group dots\n## group commas\n## group spaces\n"},
                     {"spaces", WM_PORTABLE, [](RunContext& c) { c.state.group_separator = KC_SPACES; },
                      "group spaces\n## group commas\n## group dots\n"}},
                    write_group_separator);
}

// A short form leaves the other flag at its default, so it serves only in normal mode with both
// defaults off; portable output names both flags. With both set, "reverse" covers them in either
// mode.
TEST(ReverseStatement, FormsByDigitsAndCommas) {
  auto digits = [](RunContext& c) { c.state.reverse_digits = 1; };
  auto commas = [](RunContext& c) { c.state.reverse_commas = 1; };
  auto both = [](RunContext& c) { c.state.reverse_digits = c.state.reverse_commas = 1; };
  expect_statements({{"both", WM_NORMAL, both, "reverse\n"},
                     {"both portable", WM_PORTABLE, both, "reverse\n"},
                     {"digits", WM_NORMAL, digits, "reverse digits\n"},
                     {"digits portable", WM_PORTABLE, digits, "reverse digits reverse commas none\n"},
                     {"commas", WM_NORMAL, commas, "reverse commas\n"},
                     {"commas portable", WM_PORTABLE, commas, "reverse digits none reverse commas\n"},
                     {"neither", WM_NORMAL, no_setup, ""},
                     {"neither portable", WM_PORTABLE, no_setup, "reverse none\n"},
                     {"neither publish", WM_PUBLISH, no_setup, "reverse none\n"}},
                    write_reverse);
}

TEST(MindigitsStatement, WrittenAboveOneOrPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"five", WM_NORMAL, [](RunContext& c) { c.state.min_digits = 5; }, "mindigits 5\n"},
                     {"portable", WM_PORTABLE, no_setup, "mindigits 1\n"}},
                    write_mindigits);
}

// A '\0' is tested before the mode and the defaults, which is why "none" appears even when
// publishing, while unchanged characters are dropped there. The high byte must pass through
// unsigned char to print as 233; sign-extended from a signed char it would print as 4294967273.
TEST(TextCharStatements, CodeAndCharacterOrNone) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"portable", WM_PORTABLE, no_setup,
        "comma = 44\t## `,'\ncolon = 58\t## `:'\ndash = 45\t## `-'\ntime = 84\t## `T'\nzone = 90\t## `Z'\n"},
       {"dot as comma", WM_NORMAL, [](RunContext& c) { c.state.text_chars[TC_COMMA] = '.'; },
        "comma = 46\t## `.'\n"},
       {"colon left out", WM_NORMAL, [](RunContext& c) { c.state.text_chars[TC_COLON] = '\0'; },
        "colon none\n"},
       {"high byte", WM_NORMAL, [](RunContext& c) { c.state.text_chars[TC_TIME] = '\xe9'; },
        "time = 233\t## `\xe9'\n"},
       {"publish default", WM_PUBLISH, no_setup, ""},
       {"publish zone none", WM_PUBLISH, [](RunContext& c) { c.state.text_chars[TC_ZONE] = '\0'; },
        "zone none\n"}},
      write_text_chars);
}

// The session's portable flag is also true when publishing, so the writer has to test publish
// separately to leave the line out.
TEST(PortableStatement, WrittenOnlyWhenPortableAndNotPublishing) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"portable", WM_PORTABLE, no_setup, "portable\n"},
                     {"publish", WM_PUBLISH, no_setup, ""}},
                    write_portable);
}

// Secure is on by default, so normal mode writes only the "none" form. Publishing returns before
// the comparison and drops even a changed value.
TEST(SecureStatement, NoneWhenOffOrBothFormsWhenPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"secure none", WM_NORMAL, [](RunContext& c) { c.state.secure = 0; }, "secure none\n"},
       {"portable secure", WM_PORTABLE, no_setup, "secure\n"},
       {"portable secure none", WM_PORTABLE, [](RunContext& c) { c.state.secure = 0; }, "secure none\n"},
       {"publish", WM_PUBLISH, [](RunContext& c) { c.state.secure = 0; }, ""}},
      write_secure);
}

// The value is printed signed, so -5 keeps its sign; a year is 365 * 86400 = 31536000. Publishing
// omits even a nonzero lifetime.
TEST(ExpiresStatement, WrittenWhenNotZeroOrPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"negative", WM_NORMAL, [](RunContext& c) { c.state.expires = -5; }, "expires -5\n"},
       {"a year", WM_NORMAL, [](RunContext& c) { c.state.expires = 31536000; }, "expires 31536000\n"},
       {"portable", WM_PORTABLE, no_setup, "expires 0\n"},
       {"publish", WM_PUBLISH, [](RunContext& c) { c.state.expires = 60; }, ""}},
      write_expires);
}

}  // namespace
}  // namespace tks
