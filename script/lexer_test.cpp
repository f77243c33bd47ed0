/*
 * Feeds scripts held in memory to the lexer and compares what comes out with tables written by
 * hand. Plain tables go through expect_tokens, which reads each case to TK_EOF; tests that need
 * variables, a seed, a filled stack or pushed-back tokens build their own LexerRun and set its
 * fields before reading. A token is judged by its code, its text, the line reached after reading
 * it and, where given, its value. The text field is kept between tokens, so a TK_EOF row shows
 * what was read before it.
 */
#include "script/lexer.h"

#include <gtest/gtest.h>

#include "script/lexer_keywords.h"
#include "script/lexer_test_support.h"

namespace tks {
namespace {

using testing::LexerRun;
using testing::read_all;
using testing::read_one;
using testing::Seen;

// Marks a row whose number is not compared, as Seen's equality skips the value when either side
// has none. Tokens such as TK_BKG leave token_value as it was, so a number there would be a
// leftover. An empty {} means the same.
constexpr std::nullopt_t kNoValue = std::nullopt;
// Token values are signed, so 2^64-1, the largest unsigned 64-bit number, shows up as -1.
constexpr std::int64_t kAllBits = -1;

struct TokenCase {
  const char* name;
  std::string input;
  std::vector<Seen> expected;  ///< up to and including TK_EOF
};

// Each case gets a fresh LexerRun, so no line count, text or value carries over. The depth must be
// set before the first read, because it decides whether separators come out as tokens or are
// dropped.
void expect_tokens(const std::vector<TokenCase>& cases, int expression_depth = 0) {
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    LexerRun run(c.input);
    run.lexer.expression_depth = expression_depth;
    EXPECT_EQ(c.expected, read_all(run));
    EXPECT_EQ(run.err.str(), "");
  }
}

TEST(Lexer, WordsKeywordsAndVariables) {
  // In the prose case the dropped full stop still leaves its text behind, hence "." in the TK_EOF
  // row. In the long cases the 1023 q's form one unknown word and go; the next letter is put back
  // and starts a word of its own, so reverse is still found.
  expect_tokens({
      {"case does not matter",
       "COUNT Count count A",
       {{TK_VARIABLE, "count", 4, 1},
        {TK_VARIABLE, "count", 4, 1},
        {TK_VARIABLE, "count", 4, 1},
        {TK_VARIABLE, "a", 0, 1},
        {TK_EOF, "a", kNoValue, 1}}},
      {"other one-letter words are dropped", "e z b", {{TK_VARIABLE, "b", 1, 1}, {TK_EOF, "b", kNoValue, 1}}},
      {"prose around keywords",
       "count yearly, starting at 5.",
       {{TK_VARIABLE, "count", 4, 1},
        {TK_PERIOD, "yearly", 1, 1},
        {TK_NUMBER, "5", 5, 1},
        {TK_EOF, ".", kNoValue, 1}}},
      {"a digit or an underscore ends a word",
       "count5 a_b",
       {{TK_VARIABLE, "count", 4, 1},
        {TK_NUMBER, "5", 5, 1},
        {TK_VARIABLE, "a", 0, 1},
        {'_', "_", kNoValue, 1},
        {TK_VARIABLE, "b", 1, 1},
        {TK_EOF, "b", kNoValue, 1}}},
      {"bytes above 127 belong to words",
       "\xE9t\xE9 count\xC3 Reset",
       {{TK_RESET, "reset", kNoValue, 1}, {TK_EOF, "reset", kNoValue, 1}}},
      {"a word is cut after 1023 letters",
       std::string(1023, 'q') + "reverse",
       {{TK_REVERSE, "reverse", kNoValue, 1}, {TK_EOF, "reverse", kNoValue, 1}}},
      {"the letter after the cut starts a new word",
       std::string(1023, 'q') + "a",
       {{TK_VARIABLE, "a", 0, 1}, {TK_EOF, "a", kNoValue, 1}}},
  });
}

TEST(Lexer, EveryKeywordYieldsItsTokenAndValue) {
  struct Case {
    const char* word;
    int token;
    std::optional<std::int64_t> value;
  };
  // Words may share a token and differ by value, as inhibit (1) and concede (0) do. The words now,
  // random, srandom, pop and tos are absent because their numbers depend on the run;
  // ComputedNumbers checks them.
  const Case cases[] = {
      {"popup", TK_FRAMESTYLE, 1},
      {"button", TK_FRAMESTYLE, 2},
      {"defaultbutton", TK_FRAMESTYLE, 3},
      {"shadow", TK_FRAMESTYLE, 4},
      {"box", TK_FRAMESTYLE, 5},
      {"a", TK_VARIABLE, 0},
      {"b", TK_VARIABLE, 1},
      {"c", TK_VARIABLE, 2},
      {"d", TK_VARIABLE, 3},
      {"count", TK_VARIABLE, 4},
      {"bkg", TK_BKG, {}},
      {"invis", TK_INVIS, {}},
      {"trans", TK_TRANS, {}},
      {"expires", TK_EXPIRES, {}},
      {"align", TK_ALIGN, {}},
      {"shift", TK_SHIFT, {}},
      {"frame", TK_FRAME, {}},
      {"vertical", TK_VERTICAL, {}},
      {"horizontal", TK_HORIZONTAL, {}},
      {"kern", TK_KERN, {}},
      {"pad", TK_PAD, {}},
      {"mindigits", TK_MINDIGITS, {}},
      {"optimize", TK_OPTIMIZE, {}},
      {"secure", TK_SECURE, {}},
      {"cookie", TK_COOKIE, {}},
      {"colorize", TK_COLORIZE, {}},
      {"silent", TK_SILENT, {}},
      {"redirect", TK_REDIRECT, {}},
      {"reset", TK_RESET, {}},
      {"seconds", TK_SECONDS, {}},
      {"fork", TK_FORK, {}},
      {"portable", TK_PORTABLE, {}},
      {"group", TK_GROUP, {}},
      {"reverse", TK_REVERSE, {}},
      {"print", TK_PRINT, {}},
      {"nocompile", TK_NOCOMPILE, {}},
      {"signed", TK_SIGNED, {}},
      {"unsigned", TK_UNSIGNED, {}},
      {"include", TK_INCLUDE, {}},
      {"increment", TK_INCREMENT, {}},
      {"fudge", TK_FUDGE, {}},
      {"sigma", TK_SIGMA, {}},
      {"push", TK_PUSH, {}},
      {"if", TK_IF, {}},
      {"tri", TK_TRI, {}},
      {"then", TK_THEN, {}},
      {"from", TK_FROM, {}},
      {"nodefault", TK_NODEFAULT, {}},
      {"default", TK_DEFAULT, {}},
      {"else", TK_ELSE, {}},
      {"otherwise", TK_ELSE, {}},
      {"inhibit", TK_INHIBIT, 1},
      {"concede", TK_INHIBIT, 0},
      {"relay", TK_RELAY, 1},
      {"serve", TK_RELAY, 0},
      {"comma", TK_SEPARATOR, 0},
      {"colon", TK_SEPARATOR, 1},
      {"dash", TK_SEPARATOR, 2},
      {"time", TK_SEPARATOR, 3},
      {"zone", TK_SEPARATOR, 4},
      {"stz", TK_TIMEZONE, 0},
      {"utc", TK_TIMEZONE, 1},
      {"gif", TK_FORMAT, 1},
      {"gd", TK_FORMAT, 2},
      {"xbm", TK_FORMAT, 3},
      {"png", TK_FORMAT, 4},
      {"left", TK_LEFTRIGHT, -1},
      {"right", TK_LEFTRIGHT, 1},
      {"up", TK_UPDOWN, -1},
      {"down", TK_UPDOWN, 1},
      {"top", TK_TOPBOTTOM, -1},
      {"bottom", TK_TOPBOTTOM, 1},
      {"middle", TK_MIDDLE, 0},
      {"center", TK_CENTER, 0},
      {"none", TK_NONE, 0},
      {"head", TK_KERNCLASS, 0},
      {"tail", TK_KERNCLASS, 1},
      {"digits", TK_KERNCLASS, 2},
      {"commas", TK_KERNCLASS, 3},
      {"spaces", TK_KERNCLASS, 4},
      {"dots", TK_KERNCLASS, 5},
      {"dashes", TK_KERNCLASS, 6},
      {"colons", TK_KERNCLASS, 7},
      {"plusses", TK_KERNCLASS, 8},
      {"minuses", TK_KERNCLASS, 9},
      {"times", TK_KERNCLASS, 10},
      {"zones", TK_KERNCLASS, 11},
      {"when", TK_WHEN, 1},
      {"unless", TK_WHEN, -1},
      {"yearly", TK_PERIOD, 1},
      {"annually", TK_PERIOD, 1},
      {"annualy", TK_PERIOD, 1},
      {"monthly", TK_PERIOD, 2},
      {"daily", TK_PERIOD, 3},
      {"weekly", TK_PERIOD, -1},
      {"sign", TK_SIGN, {}},
      {"and", TK_LAND, {}},
      {"xor", TK_LXOR, {}},
      {"or", TK_LOR, {}},
      {"begin", '{', {}},
      {"end", '}', {}},
      {"plus", '+', {}},
      {"positive", '+', {}},
      {"minus", '-', {}},
      {"negative", '-', {}},
      {"multiplied", '*', {}},
      {"divided", '/', {}},
      {"modulo", '%', {}},
      {"modulus", '%', {}},
      {"equal", '=', {}},
      {"equals", '=', {}},
      {"smaller", '<', {}},
      {"lesser", '<', {}},
      {"greater", '>', {}},
      {"larger", '>', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    LexerRun run(std::string(c.word) + " ");
    // A keyword without a value leaves token_value alone.
    run.lexer.token_value = 77;
    EXPECT_EQ(run.lexer.next_token(), c.token);
    EXPECT_EQ(run.lexer.token_text(), c.word);
    // No row has the value 77, so a plain keyword that wrote a number of its own would show up.
    EXPECT_EQ(run.lexer.token_value, c.value.value_or(77));
  }
}

// The character after the hash decides: ? gives TK_INCLUDE, ! opens an interpreter line, and a
// blank, a second hash, a letter or the line end starts a comment. The symbols that give TK_DEFINE
// set the value but not the text.
TEST(Lexer, HashForms) {
  expect_tokens({
      {"graphic definitions and include",
       "#0 #- #/ #? #:",
       {{TK_DEFINE, "", 0, 1},
        {TK_DEFINE, "", 10, 1},
        {TK_DEFINE, "", 24, 1},
        {TK_INCLUDE, "", kNoValue, 1},
        {TK_DEFINE, "", 19, 1},
        {TK_EOF, "", kNoValue, 1}}},
      {"comments after a blank, a second hash or a letter",
       "# one\n## two\n#three\n#\n5",
       {{TK_NUMBER, "5", 5, 5}, {TK_EOF, "5", kNoValue, 5}}},
      {"a definition leaves the previous text",
       "bkg #$ gif",
       {{TK_BKG, "bkg", kNoValue, 1},
        {TK_DEFINE, "bkg", 21, 1},
        {TK_FORMAT, "gif", 1, 1},
        {TK_EOF, "gif", kNoValue, 1}}},
      {"a comment at the very end", "5 #", {{TK_NUMBER, "5", 5, 1}, {TK_EOF, "5", kNoValue, 1}}},
      {"interpreter line",
       "#!/usr/local/bin/tickard \t\r\nbkg",
       {{TK_SHEBANG, "/usr/local/bin/tickard", kNoValue, 2},
        {TK_BKG, "bkg", kNoValue, 2},
        {TK_EOF, "bkg", kNoValue, 2}}},
      {"interpreter line of exactly two characters yields nothing",
       "#!ab  \nbkg",
       {{TK_BKG, "bkg", kNoValue, 2}, {TK_EOF, "bkg", kNoValue, 2}}},
      {"empty interpreter line",
       "#!\nbkg",
       {{TK_SHEBANG, "", kNoValue, 2}, {TK_BKG, "bkg", kNoValue, 2}, {TK_EOF, "bkg", kNoValue, 2}}},
      {"interpreter line cut after 1023 characters",
       std::string("#!").append(1023, 'p').append("count\nbkg"),
       {{TK_SHEBANG, std::string(1023, 'p'), kNoValue, 2},
        {TK_BKG, "bkg", kNoValue, 2},
        {TK_EOF, "bkg", kNoValue, 2}}},
  });
}

// A number is a bare run of decimal digits. In 0x1F the 0 ends at the x, which is dropped as an
// unknown word; 1 is a second number, and f is dropped too, leaving its text for TK_EOF.
TEST(Lexer, Numbers) {
  // 2^64-1 just fits; 2^64 and the longer number stay at that limit instead of wrapping round,
  // while the text keeps the digits as written.
  expect_tokens({
      {"plain numbers",
       "0 007 42",
       {{TK_NUMBER, "0", 0, 1}, {TK_NUMBER, "007", 7, 1}, {TK_NUMBER, "42", 42, 1}, {TK_EOF, "42", {}, 1}}},
      {"the largest number and beyond",
       "18446744073709551615 18446744073709551616 99999999999999999999999",
       {{TK_NUMBER, "18446744073709551615", kAllBits, 1},
        {TK_NUMBER, "18446744073709551616", kAllBits, 1},
        {TK_NUMBER, "99999999999999999999999", kAllBits, 1},
        {TK_EOF, "99999999999999999999999", {}, 1}}},
      {"no sign", "-5", {{'-', "-", {}, 1}, {TK_NUMBER, "5", 5, 1}, {TK_EOF, "5", {}, 1}}},
      {"no fraction", "3.5", {{TK_NUMBER, "3", 3, 1}, {TK_NUMBER, "5", 5, 1}, {TK_EOF, "5", {}, 1}}},
      {"no base prefix", "0x1F", {{TK_NUMBER, "0", 0, 1}, {TK_NUMBER, "1", 1, 1}, {TK_EOF, "f", {}, 1}}},
      {"digits cut after 1023",
       std::string(1023, '0') + "1234567",
       {{TK_NUMBER, std::string(1023, '0'), 0, 1},
        {TK_NUMBER, "1234567", 1234567, 1},
        {TK_EOF, "1234567", {}, 1}}},
      {"at sign", "@ 5", {{TK_AT, "", {}, 1}, {TK_NUMBER, "5", 5, 1}, {TK_EOF, "5", {}, 1}}},
  });
}

TEST(Lexer, Strings) {
  // At a NUL byte the text is cut, but reading goes on to the closing quote, so cd never becomes
  // script. In the last case the string stops at its limit, count is read as a variable, and the
  // leftover quote opens a string that the end of input closes empty.
  expect_tokens({
      {"escaped quote and backslash",
       R"("a\"b\\c\n")",
       {{TK_STRING, "a\"b\\cn", {}, 1}, {TK_EOF, "a\"b\\cn", {}, 1}}},
      {"tabs become spaces, also escaped",
       "\"a\tb\\\tc\"",
       {{TK_STRING, "a b c", {}, 1}, {TK_EOF, "a b c", {}, 1}}},
      {"control characters are kept",
       "\"a\x01\rb\"",
       {{TK_STRING, "a\x01\rb", {}, 1}, {TK_EOF, "a\x01\rb", {}, 1}}},
      {"an unclosed string ends with its line",
       "\"abc\nbkg",
       {{TK_STRING, "abc", {}, 2}, {TK_BKG, "bkg", {}, 2}, {TK_EOF, "bkg", {}, 2}}},
      {"an unclosed string ends with the input",
       "\"abc",
       {{TK_STRING, "abc", {}, 1}, {TK_EOF, "abc", {}, 1}}},
      {"a backslash at the end", "\"ab\\", {{TK_STRING, "ab", {}, 1}, {TK_EOF, "ab", {}, 1}}},
      {"a continued line skips the blank lines after it",
       "\"ab\\\n\n\ncd\" bkg",
       {{TK_STRING, "abcd", {}, 4}, {TK_BKG, "bkg", {}, 4}, {TK_EOF, "bkg", {}, 4}}},
      {"a continued line that ends the input", "\"ab\\\n", {{TK_STRING, "ab", {}, 2}, {TK_EOF, "ab", {}, 2}}},
      {"a NUL byte ends the text but not the string",
       std::string("\"ab\0cd\" bkg", 11),
       {{TK_STRING, "ab", {}, 1}, {TK_BKG, "bkg", {}, 1}, {TK_EOF, "bkg", {}, 1}}},
      {"a string keeps 1024 characters; the rest is script text",
       std::string("\"").append(1024, 's').append("count\""),
       {{TK_STRING, std::string(1024, 's'), {}, 1},
        {TK_VARIABLE, "count", 4, 1},
        {TK_STRING, "", {}, 1},
        {TK_EOF, "", {}, 1}}},
  });
}

TEST(Lexer, EnvironmentValues) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<Seen> expected;
  };
  // LONG is seven characters over the 1023 limit, and the name made of N's is exactly at it, so an
  // overlong name finds "9" only if it is cut at the right place.
  const MapEnvironment env({{"HOME", "/home/x"},
                            {"HTTP", "7"},
                            {"HEX", "0x10"},
                            {"OCT", "010"},
                            {"NEG", "-1"},
                            {"EMPTY", ""},
                            {"SPACED", "  +12abc"},
                            {"LONG", std::string(1030, '9')},
                            {std::string(1023, 'N'), "9"}});
  // An unset variable, an empty one and a $ without a name give the same token: empty text and 0.
  // At the name limit the two forms differ: between brackets the X is consumed and lost, leaving c
  // and ) as script, while the bare form puts the 5 back for the next token.
  const std::vector<Case> cases = {
      {"three forms",
       "$HOME $(HOME) ${HOME}",
       {{TK_VALUE, "/home/x", 0, 1},
        {TK_VALUE, "/home/x", 0, 1},
        {TK_VALUE, "/home/x", 0, 1},
        {TK_EOF, "/home/x", {}, 1}}},
      {"an underscore ends a bare name",
       "$HTTP_FROM $(HTTP)",
       {{TK_VALUE, "7", 7, 1},
        {'_', "_", {}, 1},
        {TK_FROM, "from", {}, 1},
        {TK_VALUE, "7", 7, 1},
        {TK_EOF, "7", {}, 1}}},
      {"read as numbers",
       "$HEX $OCT $NEG $SPACED",
       {{TK_VALUE, "0x10", 16, 1},
        {TK_VALUE, "010", 8, 1},
        {TK_VALUE, "-1", -1, 1},
        {TK_VALUE, "  +12abc", 12, 1},
        {TK_EOF, "  +12abc", {}, 1}}},
      {"unset, empty and nameless",
       "$UNSET ${EMPTY} $ 5",
       {{TK_VALUE, "", 0, 1},
        {TK_VALUE, "", 0, 1},
        {TK_VALUE, "", 0, 1},
        {TK_NUMBER, "5", 5, 1},
        {TK_EOF, "5", {}, 1}}},
      {"an unclosed name ends with its line",
       "$(HOME\nbkg",
       {{TK_VALUE, "/home/x", 0, 2}, {TK_BKG, "bkg", {}, 2}, {TK_EOF, "bkg", {}, 2}}},
      {"a value is cut to 1023 characters",
       "$LONG",
       {{TK_VALUE, std::string(1023, '9'), kAllBits, 1}, {TK_EOF, std::string(1023, '9'), {}, 1}}},
      {"a bracketed name drops the character after 1023",
       std::string("$(").append(1023, 'N').append("Xc)"),
       {{TK_VALUE, "9", 9, 1}, {TK_VARIABLE, "c", 2, 1}, {')', ")", {}, 1}, {TK_EOF, ")", {}, 1}}},
      {"a bare name is cut after 1023; the rest starts the next token",
       std::string("$").append(1023, 'N').append("5"),
       {{TK_VALUE, "9", 9, 1}, {TK_NUMBER, "5", 5, 1}, {TK_EOF, "5", {}, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LexerRun run(c.input, env);
    EXPECT_EQ(c.expected, read_all(run));
  }
}

// Environment values and command output carry the number their text reads as.
TEST(Lexer, ValueTextsReadAsNumbersWithSignsBasesAndStopAtTheFirstMisfit) {
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  // "019" turns octal because of its 0, takes the 1 and stops at the 9. "0x" has no digit after
  // the prefix, so just the 0 counts. 9223372036854775808 is 2^63, whose bits read as the smallest
  // signed number. The long negative text overflows to 2^64-1 whatever its sign, which is stored
  // as -1.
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
    // The text travels as a variable's value, so the whole path from lookup through yield_value to
    // the conversion is covered.
    LexerRun run("$N", MapEnvironment(std::map<std::string, std::string>{{"N", c.text}}));
    const Seen seen = read_one(run);
    EXPECT_EQ(seen.token, TK_VALUE);
    EXPECT_EQ(seen.value, c.expected);
  }
}

TEST(Lexer, OperatorPairsJoinAcrossBlanksAndLines) {
  // In the single-character case the unknown word x is dropped, but it keeps apart neighbours that
  // would join, such as : and =.
  expect_tokens({
      {"every pair",
       "!= %= *= /= := == && &= || |= ^^ ^= ++ += -- -= <= <> << >= >>",
       {{TK_NE, "!=", {}, 1},         {TK_MOD_ASSIGN, "%=", {}, 1}, {TK_MUL_ASSIGN, "*=", {}, 1},
        {TK_DIV_ASSIGN, "/=", {}, 1}, {TK_ASSIGN, ":=", {}, 1},     {TK_EQ, "==", {}, 1},
        {TK_LAND, "&&", {}, 1},       {TK_AND_ASSIGN, "&=", {}, 1}, {TK_LOR, "||", {}, 1},
        {TK_OR_ASSIGN, "|=", {}, 1},  {TK_LXOR, "^^", {}, 1},       {TK_XOR_ASSIGN, "^=", {}, 1},
        {TK_INC, "++", {}, 1},        {TK_ADD_ASSIGN, "+=", {}, 1}, {TK_DEC, "--", {}, 1},
        {TK_SUB_ASSIGN, "-=", {}, 1}, {TK_LE, "<=", {}, 1},         {TK_SIGN, "<>", {}, 1},
        {TK_SHL, "<<", {}, 1},        {TK_GE, ">=", {}, 1},         {TK_SHR, ">>", {}, 1},
        {TK_EOF, ">>", {}, 1}}},
      {"single characters",
       "! x % x * x / x : x = x & x | x ^ x + x - x < x > ( ) [ ] { } ? ~ \\ _ \x7f",
       {{'!', "!", {}, 1},      {'%', "%", {}, 1},   {'*', "*", {}, 1}, {'/', "/", {}, 1},
        {':', ":", {}, 1},      {'=', "=", {}, 1},   {'&', "&", {}, 1}, {'|', "|", {}, 1},
        {'^', "^", {}, 1},      {'+', "+", {}, 1},   {'-', "-", {}, 1}, {'<', "<", {}, 1},
        {'>', ">", {}, 1},      {'(', "(", {}, 1},   {')', ")", {}, 1}, {'[', "[", {}, 1},
        {']', "]", {}, 1},      {'{', "{", {}, 1},   {'}', "}", {}, 1}, {'?', "?", {}, 1},
        {'~', "~", {}, 1},      {'\\', "\\", {}, 1}, {'_', "_", {}, 1}, {0x7f, "\x7f", {}, 1},
        {TK_EOF, "\x7f", {}, 1}}},
      {"blanks and newlines between the two",
       "+ =\n+\n= - - < >",
       {{TK_ADD_ASSIGN, "+=", {}, 1},
        {TK_ADD_ASSIGN, "+=", {}, 3},
        {TK_DEC, "--", {}, 3},
        {TK_SIGN, "<>", {}, 3},
        {TK_EOF, "<>", {}, 3}}},
      {"a minus before a number",
       "a - -b",
       {{TK_VARIABLE, "a", 0, 1}, {TK_DEC, "--", {}, 1}, {TK_VARIABLE, "b", 1, 1}, {TK_EOF, "b", {}, 1}}},
  });
}

// At depth 0 these four characters vanish like prose; at depth 1 each is a token whose code is the
// character itself. The depth must therefore be right before the lexer reaches them.
TEST(Lexer, SeparatorsAreDroppedOutsideExpressions) {
  expect_tokens({{"outside", "' , . ; 5", {{TK_NUMBER, "5", 5, 1}, {TK_EOF, "5", {}, 1}}}});
  expect_tokens(
      {{"inside",
        "' , . ;",
        {{'\'', "'", {}, 1}, {',', ",", {}, 1}, {'.', ".", {}, 1}, {';', ";", {}, 1}, {TK_EOF, ";", {}, 1}}}},
      1);
}

TEST(Lexer, UnreadTokens) {
  LexerRun run("5 , 6");
  run.lexer.expression_depth = 1;
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "5", 5, 1}));
  // A named token comes back as it was, text and value untouched.
  run.lexer.pushback_token = TK_NUMBER;
  // Nothing was read since the 5, so the text and value fields still belong to it. One read
  // empties the slot, and the script then goes on with the comma.
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "5", 5, 1}));
  EXPECT_EQ(read_one(run), (Seen{',', ",", {}, 1}));
  // A character is read again under the depth in force: outside, the comma goes.
  run.lexer.pushback_token = ',';
  run.lexer.expression_depth = 0;
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "6", 6, 1}));
  run.lexer.pushback_token = -7;  // any negative code is empty
  EXPECT_EQ(read_one(run).token, TK_EOF);
  EXPECT_EQ(read_one(run).token, TK_EOF);
  EXPECT_EQ(run.lexer.next_nonblank_char(), -1);
}

TEST(Lexer, NewlinesAreCountedOnceWherever) {
  expect_tokens({
      {"interpreter line, comment, pushed-back newline, strings, operator pair",
       "#!/bin/tickard\n# comment\n5\n\"a\\\nb\" \"c\nbkg\n+\n=",
       {{TK_SHEBANG, "/bin/tickard", {}, 2},
        {TK_NUMBER, "5", 5, 3},
        {TK_STRING, "ab", {}, 5},
        {TK_STRING, "c", {}, 6},
        {TK_BKG, "bkg", {}, 6},
        {TK_ADD_ASSIGN, "+=", {}, 8},
        {TK_EOF, "+=", {}, 8}}},
  });
}

// The order of words in the script matters: each random word moves the seed, and pop moves the
// stack top, for the words after it. The token text stays the word itself.
TEST(Lexer, ComputedNumbers) {
  LexerRun run("now random random srandom pop tos tos");
  run.ctx.clock.now = 1700000000;
  run.ctx.state.random_seed = 0xFFFFFFFFFFFFFFFFull;
  // The pop steps the top down to slot 15 and reads it; tos then reads slot 14 without moving the
  // top.
  run.ctx.state.stack[15] = 150;
  run.ctx.state.stack[14] = 140;

  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "now", 1700000000, 1}));

  std::uint64_t seed = 0xFFFFFFFFFFFFFFFFull;
  for (int draw = 0; draw < 2; ++draw) {
    SCOPED_TRACE(draw);
    // next_random changes its argument and returns the new value; clearing the top bit keeps the
    // number from being negative. The second draw shows that the cleared value is what goes back
    // into the run's seed, since it starts from there.
    seed = next_random(seed) & ~(std::uint64_t{1} << 63);
    const Seen seen = read_one(run);
    EXPECT_EQ(seen, (Seen{TK_NUMBER, "random", static_cast<std::int64_t>(seed), 1}));
    EXPECT_GE(*seen.value, 0);
    EXPECT_EQ(run.ctx.state.random_seed, seed);
  }
  // Steps the copy by reference and leaves the top bit alone, as srandom does.
  next_random(seed);
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "srandom", static_cast<std::int64_t>(seed), 1}));
  EXPECT_EQ(run.ctx.state.random_seed, seed);

  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "pop", 150, 1}));
  EXPECT_EQ(run.ctx.state.stack_top, 15u);
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "tos", 140, 1}));
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "tos", 140, 1}));
  EXPECT_EQ(run.ctx.state.stack_top, 15u);
}

TEST(Lexer, SignedRandomMayBeNegative) {
  LexerRun run("srandom");
  // 0 steps to 2199931; this seed steps to a value with the top bit set.
  run.ctx.state.random_seed = 0x7000000000000000ull;
  std::uint64_t seed = run.ctx.state.random_seed;
  next_random(seed);
  // Guards the premise: should the generator step this seed to a value without the top bit,
  // srandom could not show a negative number here.
  ASSERT_NE(seed >> 63, 0u);
  EXPECT_EQ(read_one(run), (Seen{TK_NUMBER, "srandom", static_cast<std::int64_t>(seed), 1}));
  EXPECT_LT(static_cast<std::int64_t>(seed), 0);
}

TEST(Lexer, UnknownWordsAreDroppedWithAWarningThatGuessesTheKeyword) {
  // Only frame, 7, inhibit, when and reset survive as tokens before the end.
  const std::string script = "frame buttton\nmindigts 7 inhibit when cooky\nReset it Dayly";
  LexerRun quiet(script);
  const std::vector<Seen> tokens = read_all(quiet);
  EXPECT_EQ(quiet.err.str(), "");

  LexerRun checked(script);
  checked.ctx.options.warnings = 1;
  // The same tokens: a warning changes nothing of what is read.
  EXPECT_EQ(read_all(checked), tokens);
  // Words are lowercased before the lookup, so Dayly is reported as dayly. The words buttton and
  // cooky end their lines, but the newline read after them is put back before the warning, so the
  // line number is their own. No guess is made for it, though if is one letter away.
  EXPECT_EQ(checked.err.str(),
            "TKS Warning (line 1): Ignoring unknown word `buttton' (did you mean `button'?).\n"
            "TKS Warning (line 2): Ignoring unknown word `mindigts' (did you mean `mindigits'?).\n"
            "TKS Warning (line 2): Ignoring unknown word `cooky' (did you mean `cookie'?).\n"
            "TKS Warning (line 3): Ignoring unknown word `it'.\n"
            "TKS Warning (line 3): Ignoring unknown word `dayly' (did you mean `daily'?).\n");
}

TEST(Lexer, NearestKeywordGuessesOnlyNearMissesOfLongEnoughWords) {
  struct Guess {
    const char* word;
    const char* keyword;
  };
  // A near miss here has a letter too many, a letter missing, two letters swapped or, in cooky,
  // one changed and one added. The word the lacks one letter of then, yet gets no guess because it
  // is too short; fram, with four letters, is long enough.
  for (const Guess& g : std::vector<Guess>{{"buttton", "button"},
                                           {"mindigts", "mindigits"},
                                           {"cooky", "cookie"},
                                           {"incremnet", "increment"},
                                           {"fram", "frame"},
                                           {"the", ""},
                                           {"starting", ""},
                                           {"visitors", ""},
                                           {"zzzzzzzzzz", ""}}) {
    EXPECT_EQ(nearest_keyword(g.word), g.keyword) << g.word;
  }
}

}  // namespace
}  // namespace tks
