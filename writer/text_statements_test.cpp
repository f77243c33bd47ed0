#include <gtest/gtest.h>

#include "script/tables.h"
#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using testing::Mode;
using testing::no_setup;

TEST(GroupSizeStatement, WrittenWhenNotThreeOrPortable) {
  expect_statements({{"default", Mode::kNormal, no_setup, ""},
                     {"four", Mode::kNormal, [](RunContext& c) { c.state.group_size = 4; }, "group 4\n"},
                     {"portable", Mode::kPortable, no_setup, "group 3\n"},
                     {"publish", Mode::kPublish, no_setup, "group 3\n"}},
                    write_group_size);
}

TEST(GroupSeparatorStatement, AlwaysWithTheOtherChoicesCommented) {
  expect_statements({{"commas", Mode::kNormal, no_setup, "group commas\n## group dots\n## group spaces\n"},
                     {"dots", Mode::kNormal, [](RunContext& c) { c.state.group_separator = KC_DOTS; },
                      "group dots\n## group commas\n## group spaces\n"},
                     {"spaces", Mode::kPortable, [](RunContext& c) { c.state.group_separator = KC_SPACES; },
                      "group spaces\n## group commas\n## group dots\n"}},
                    write_group_separator);
}

TEST(ReverseStatement, FormsByDigitsAndCommas) {
  auto digits = [](RunContext& c) { c.state.reverse_digits = 1; };
  auto commas = [](RunContext& c) { c.state.reverse_commas = 1; };
  auto both = [](RunContext& c) { c.state.reverse_digits = c.state.reverse_commas = 1; };
  expect_statements({{"both", Mode::kNormal, both, "reverse\n"},
                     {"both portable", Mode::kPortable, both, "reverse\n"},
                     {"digits", Mode::kNormal, digits, "reverse digits\n"},
                     {"digits portable", Mode::kPortable, digits, "reverse digits reverse commas none\n"},
                     {"commas", Mode::kNormal, commas, "reverse commas\n"},
                     {"commas portable", Mode::kPortable, commas, "reverse digits none reverse commas\n"},
                     {"neither", Mode::kNormal, no_setup, ""},
                     {"neither portable", Mode::kPortable, no_setup, "reverse none\n"},
                     {"neither publish", Mode::kPublish, no_setup, "reverse none\n"}},
                    write_reverse);
}

TEST(MindigitsStatement, WrittenAboveOneOrPortable) {
  expect_statements({{"default", Mode::kNormal, no_setup, ""},
                     {"five", Mode::kNormal, [](RunContext& c) { c.state.min_digits = 5; }, "mindigits 5\n"},
                     {"portable", Mode::kPortable, no_setup, "mindigits 1\n"}},
                    write_mindigits);
}

TEST(TextCharStatements, CodeAndCharacterOrNone) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"portable", Mode::kPortable, no_setup,
        "comma = 44\t## `,'\ncolon = 58\t## `:'\ndash = 45\t## `-'\ntime = 84\t## `T'\nzone = 90\t## `Z'\n"},
       {"dot as comma", Mode::kNormal, [](RunContext& c) { c.state.text_chars[TC_COMMA] = '.'; },
        "comma = 46\t## `.'\n"},
       {"colon left out", Mode::kNormal, [](RunContext& c) { c.state.text_chars[TC_COLON] = '\0'; },
        "colon none\n"},
       {"high byte", Mode::kNormal, [](RunContext& c) { c.state.text_chars[TC_TIME] = '\xe9'; },
        "time = 233\t## `\xe9'\n"},
       {"publish default", Mode::kPublish, no_setup, ""},
       {"publish zone none", Mode::kPublish, [](RunContext& c) { c.state.text_chars[TC_ZONE] = '\0'; },
        "zone none\n"}},
      write_text_chars);
}

TEST(SecondsStatement, OnWhenSetBothFormsWhenPortable) {
  expect_statements({{"default", Mode::kNormal, no_setup, ""},
                     {"on", Mode::kNormal, [](RunContext& c) { c.state.seconds = 1; }, "seconds\n"},
                     {"portable", Mode::kPortable, no_setup, "seconds none\n"},
                     {"publish", Mode::kPublish, no_setup, "seconds none\n"}},
                    write_seconds);
}

}  // namespace
}  // namespace tks
