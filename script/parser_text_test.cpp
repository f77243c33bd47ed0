/*
 * Runs the statements for text characters, digit groups, reversal, minimum digits and expiry, plus
 * a few plain switches, with warnings on. The state a script leaves is compared with a default one
 * that has the case's change applied, so a null change demands that the script ends on the
 * defaults. Single statements are also checked for their result and for the token the lexer yields
 * next, which shows whether a rejected or merely peeked token was put back.
 */
#include <gtest/gtest.h>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::StateChange;
using testing::syntax_error;
using testing::token_error;
using testing::warning;

// Builds the change for a case that touches one text character. The lambda copies its arguments
// because it runs after this function has returned.
StateChange text_char(int id, char c) {
  return [=](ScriptState& s) { s.text_chars[id] = c; };
}

// A number is cut to its low byte: 300 is 0x12C, which leaves 0x2C, the comma, while 7 is below 32
// and stores 0. A quoted string also drops bytes above 127, so 0xE9 gives 0 there but is kept when
// it comes from `$SEP`. With `!` after it, the value 46 counts as a character code; without it the
// value's first character is taken.
TEST(ParserText, TextCharacters) {
  run_script_cases({
      {"number", "comma = 46", text_char(TC_COMMA, '.')},
      {"assign operator", "colon := 58", text_char(TC_COLON, ':')},
      {"number's low byte", "comma = 300", text_char(TC_COMMA, ',')},
      {"control code", "dash = 7", text_char(TC_DASH, '\0')},
      {"string", "time = \"t\"", text_char(TC_TIME, 't')},
      {"empty string", "comma = \"\"", text_char(TC_COMMA, '\0')},
      {"string above 127", "zone = \"\xE9\"", text_char(TC_ZONE, '\0')},
      {"character token", "dash = minus", text_char(TC_DASH, '-')},
      {"full stop", "comma = . colon = 32",
       [](ScriptState& s) { s.text_chars[TC_COMMA] = '.', s.text_chars[TC_COLON] = ' '; }},
      {"comma", "comma = ,", text_char(TC_COMMA, ',')},
      {"variable", "a = 88 time = a",
       [](ScriptState& s) {
         // The assignment to `a` stays in the final state, so it must be expected along with the
         // character.
         s.vars[0] = 88;
         s.text_chars[TC_TIME] = 'X';
       }},
      {"negative variable, signed", "signed a = -88 zone = a",
       [](ScriptState& s) {
         s.signed_count = 1;
         s.vars[0] = -88;
         // Signed mode takes the magnitude, so -88 becomes 88, the code of `X`.
         s.text_chars[TC_ZONE] = 'X';
       }},
      {"negative variable, unsigned", "a = -88 zone = a",
       [](ScriptState& s) {
         s.vars[0] = -88;
         // Outside signed mode the bit pattern of -88 is cut to its low byte, 256 - 88 = 168.
         s.text_chars[TC_ZONE] = static_cast<char>(168);
       }},
      {"value: first character", "comma = $SEP", text_char(TC_COMMA, '!'), "", 0, false, {{"SEP", "!x"}}},
      {"value: first character above 127",
       "comma = $SEP",
       text_char(TC_COMMA, static_cast<char>(0xE9)),
       "",
       0,
       false,
       {{"SEP", "\xE9"}}},
      {"value as number", "comma = $SEP !", text_char(TC_COMMA, '.'), "", 0, false, {{"SEP", "46"}}},
      {"empty value", "comma = $UNSET", text_char(TC_COMMA, '\0')},
      {"end of input stores 0", "comma =", text_char(TC_COMMA, '\0')},
      {"none", "comma none", text_char(TC_COMMA, '\0')},
      {"default", "zone none zone default", nullptr},
  });
}

// A group size is refused when it is zero or negative or when its low 32 bits are zero, as with
// 4294967296; it then becomes 3, not the earlier 5. For `mindigits`, 0 becomes 1, and -1 turns
// into a huge unsigned number that is capped at 127. `expires` is capped only from above, so -5
// stays. In `group 4 head` the size is stored first, then `head` is put back and reported as a
// statement of its own.
TEST(ParserText, GroupReverseMindigitsOptions) {
  run_script_cases({
      {"group size", "group 4", [](ScriptState& s) { s.group_size = 4; }},
      {"group size and separator", "group 4 spaces",
       [](ScriptState& s) { s.group_size = 4, s.group_separator = 4; }},
      {"group separator and size", "group spaces 4",
       [](ScriptState& s) { s.group_size = 4, s.group_separator = 4; }},
      {"group separator alone", "group dots", [](ScriptState& s) { s.group_separator = KC_DOTS; }},
      {"group default", "group 4 dots group default", nullptr},
      {"group none", "group 4 dots group none", nullptr},
      {"group 0", "group 5 group 0", nullptr, warning("Overriding `group 0' with `group default'")},
      {"group negative", "group -1", nullptr, warning("Overriding `group -1' with `group default'")},
      {"group of 2^32 would store 0", "group 4294967296", nullptr,
       warning("Overriding `group 4294967296' with `group default'")},
      {"group size then another class", "group 4 head", [](ScriptState& s) { s.group_size = 4; },
       token_error("head")},
      {"reverse", "reverse", [](ScriptState& s) { s.reverse_digits = s.reverse_commas = 1; }},
      {"reverse none", "reverse reverse none", nullptr},
      {"reverse default", "reverse reverse default", nullptr},
      {"reverse digits", "reverse digits", [](ScriptState& s) { s.reverse_digits = 1; }},
      {"reverse commas", "reverse commas", [](ScriptState& s) { s.reverse_commas = 1; }},
      {"reverse digits none", "reverse reverse digits none", [](ScriptState& s) { s.reverse_commas = 1; }},
      {"reverse digits then commas", "reverse digits commas", [](ScriptState& s) { s.reverse_digits = 1; },
       token_error("commas")},
      {"mindigits", "mindigits 5", [](ScriptState& s) { s.min_digits = 5; }},
      {"mindigits 0", "mindigits 0", nullptr},
      {"mindigits 500", "mindigits 500", [](ScriptState& s) { s.min_digits = 127; }},
      {"mindigits negative", "mindigits -1", [](ScriptState& s) { s.min_digits = 127; }},
      {"mindigits none", "mindigits 5 mindigits none", nullptr},
      {"mindigits default", "mindigits 5 mindigits default", nullptr},
      {"portable", "portable", [](ScriptState& s) { s.portable = 1; }},
      {"portable none", "portable portable none", nullptr},
      {"nocompile", "nocompile", [](ScriptState& s) { s.nocompile = 1; }},
      {"nocompile default", "nocompile nocompile default", nullptr},
      {"secure none", "secure none", [](ScriptState& s) { s.secure = 0; }},
      {"secure", "secure none secure", nullptr},
      {"secure default is no form of secure", "secure none secure default", nullptr, token_error("default")},
      {"expires", "expires 3600", [](ScriptState& s) { s.expires = 3600; }},
      {"expires above a year", "expires 99999999", [](ScriptState& s) { s.expires = 31536000; }},
      {"expires none", "expires none", [](ScriptState& s) { s.expires = 31536000; }},
      {"expires default", "expires 5 expires default", nullptr},
      {"expires negative", "expires -5", [](ScriptState& s) { s.expires = -5; }},
  });
}

// A wrong word is reported and put back with PR_DONE, so parsing can go on from it, whereas input
// that ends before a required word gives PR_ABORT. `comma = $UNSET trans` has no message because
// `trans` is read only to look for `!`. `group commas trans` expects no change, since commas are
// already the default separator.
TEST(ParserText, Messages) {
  run_statement_cases({
      {"text character", "comma trans", PR_DONE, syntax_error("trans", "Expected `none' or `='"), TK_TRANS},
      {"text character cut off", "comma", PR_ABORT, syntax_error("comma", "Unexpected end of file"), TK_EOF},
      {"string too long", "comma = \"ab\"", PR_DONE, token_error("ab"), TK_STRING},
      {"keyword as the character", "comma = trans", PR_DONE, token_error("trans"), TK_TRANS},
      {"value followed by a statement", "comma = $UNSET trans", PR_DONE, "", TK_TRANS,
       text_char(TC_COMMA, '\0')},
      {"group", "group trans", PR_DONE,
       syntax_error("trans", "Expected group value, group separator, or `default'"), TK_TRANS},
      {"group with another class", "group head", PR_DONE,
       syntax_error("head", "Expected group value, group separator, or `default'"), TK_KERNCLASS},
      {"group cut off", "group", PR_ABORT, syntax_error("group", "Unexpected end of file"), TK_EOF},
      {"group separator then statement", "group commas trans", PR_DONE, "", TK_TRANS},
      {"reverse with another class", "reverse head", PR_DONE,
       syntax_error("head", "Expected `digits', `commas', `default', `none', or next keyword"), TK_KERNCLASS},
      {"reverse then statement", "reverse trans", PR_DONE, "", TK_TRANS,
       [](ScriptState& s) { s.reverse_digits = s.reverse_commas = 1; }},
      {"mindigits", "mindigits trans", PR_DONE, syntax_error("trans", "Expected minimum number of digits"),
       TK_TRANS},
      {"mindigits cut off", "mindigits", PR_ABORT, syntax_error("mindigits", "Unexpected end of file"),
       TK_EOF},
      {"expires", "expires trans", PR_DONE,
       syntax_error("trans", "Expected expiration value (seconds from now)"), TK_TRANS},
      {"expires cut off", "expires", PR_ABORT, syntax_error("expires", "Unexpected end of file"), TK_EOF},
      {"portable then statement", "portable trans", PR_DONE, "", TK_TRANS,
       [](ScriptState& s) { s.portable = 1; }},
  });
}

// The overlong string stores nothing, yet its statement ends with PR_DONE, so the run goes on and
// `trans` still takes effect after the second report.
TEST(ParserText, LongStringIsReportedAgainAsAStatement) {
  // The string is un-read, so the next statement begins with it and reports it too.
  run_script_cases({
      {"two-character string", "comma = \"ab\" trans", [](ScriptState& s) { s.trans = 1; },
       token_error("ab") + token_error("ab")},
  });
}

}  // namespace
}  // namespace tks
