/*
 * Runs short scripts through the parser and compares the resulting state and messages for
 * assignments, increments, the value stack, resets, stamps and time zones. A case pairs its script
 * with a StateChange that builds the expected ScriptState, and nullptr expects the state to end as
 * it began. Script cases parse the whole text, while statement cases also check the ParseResult
 * and the token left over for the next statement.
 */
#include <gtest/gtest.h>

#include <limits>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::StateChange;
using testing::syntax_error;
using testing::token_error;

// The lambda copies both arguments because it runs after this function has returned. In the
// scripts `a` to `d` are indices 0 to 3, and `count` is kVarCount.
StateChange var(int index, std::int64_t value) {
  return [=](ScriptState& s) { s.vars[index] = value; };
}

StateChange signed_var(int index, std::int64_t value) {
  return [=](ScriptState& s) {
    // `signed` stays in force after the assignment that follows it, so the flag is part of the
    // expected state along with the variable.
    s.signed_count = 1;
    s.vars[index] = value;
  };
}

// Dividing by zero, or taking the remainder, keeps the old value, so `a` stays 7. Without `signed`
// the bits are divided as unsigned: -7 is 18446744073709551609, and half of that, rounded down, is
// 9223372036854775804. With `signed` the quotient truncates toward zero to -3, and the remainder
// takes the sign of the dividend, -1.
TEST(ParserCounting, Assignments) {
  // `1 << 63` sets just the top bit, which is this value when read as signed. Dividing it by -1
  // would give 2^63, one more than the type can hold, so the expected quotient wraps back to the
  // same value and the remainder is 0. C++ leaves both operations undefined for this pair of
  // operands.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
  run_script_cases({
      {"=", "a = 5", var(0, 5)},
      {":=", "b := 6", var(1, 6)},
      {"+=", "c = 2 c += 3", var(2, 5)},
      {"-= wraps", "d = 5 d -= 7", var(3, -2)},
      {"*=", "a = 6 a *= 7", var(0, 42)},
      {"/=", "a = 7 a /= 2", var(0, 3)},
      {"%=", "a = 7 a %= 4", var(0, 3)},
      {"/= 0", "a = 7 a /= 0", var(0, 7)},
      {"%= 0", "a = 7 a %= 0", var(0, 7)},
      {"&=", "a = 12 a &= 10", var(0, 8)},
      {"|=", "a = 12 a |= 3", var(0, 15)},
      {"^=", "a = 12 a ^= 10", var(0, 6)},
      {"++", "count ++", var(kVarCount, 1)},
      {"--", "count --", var(kVarCount, -1)},
      {"unsigned division", "a = -7 a /= 2", var(0, 9223372036854775804)},
      {"signed division", "signed a = -7 a /= 2", signed_var(0, -3)},
      {"signed remainder", "signed a = -7 a %= 2", signed_var(0, -1)},
      {"lowest signed value / -1 wraps", "signed a = 1 << 63 a /= -1", signed_var(0, kLowest)},
      {"lowest signed value % -1", "signed a = 1 << 63 a %= -1", signed_var(0, 0)},
      {"count clears the print text", "print \"x\" ! count = 5", var(kVarCount, 5)},
      {"a malformed count statement clears it too", "print \"x\" count trans",
       [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected `=', `+=', `-=', `*=', `/=', `%=', `&=', `|=', `^=', `++', or `--'")},
      {"other variables leave it", "print \"x\" a = 1",
       [](ScriptState& s) {
         // Assigning to `a` keeps the printed text, unlike the two `count` cases above, which
         // expect none even when the operator is missing.
         s.print_text.emplace("x");
         s.vars[0] = 1;
       }},
      {"signed", "signed", [](ScriptState& s) { s.signed_count = 1; }},
      {"unsigned", "signed unsigned", nullptr},
  });
}

TEST(ParserCounting, StepStackStampClock) {
  run_script_cases({
      {"increment", "increment 3",
       [](ScriptState& s) { s.increment_low = s.increment_high = s.increment = 3; }},
      {"increment range is put in order", "increment [10, 1]",
       [](ScriptState& s) { s.set_increment_range(1, 10); }},
      {"increment range without comma", "increment [1 10]",
       [](ScriptState& s) { s.set_increment_range(1, 10); }},
      {"fudge", "fudge 10", [](ScriptState& s) { s.set_increment_range(1, 19); }},
      {"fudge 1024", "fudge 1024", [](ScriptState& s) { s.set_increment_range(1, -1); }},
      {"fudge negative, signed", "signed fudge -10",
       [](ScriptState& s) {
         s.signed_count = 1;
         // The sign of the factor is dropped: the upper bound is 2 * 10 - 1 = 19, the same as for
         // `fudge 10`.
         s.set_increment_range(1, 19);
       }},
      {"fudge none", "fudge 10 fudge none",
       [](ScriptState& s) {
         // Both range settings are replayed in script order, so that anything else the first call
         // changes in the state is expected too.
         s.set_increment_range(1, 19);
         s.set_increment_range(1, 1);
       }},
      {"sigma", "sigma 5, 100",
       [](ScriptState& s) {
         // The sigma value becomes the range 5 to -5, while the mean is stored apart from it.
         s.set_increment_range(5, -5);
         s.sigma_mode = 1;
         s.sigma_mean = 100;
       }},
      {"increment ends sigma mode", "sigma 5, 100 increment 1",
       [](ScriptState& s) {
         s.set_increment_range(5, -5);
         // The mean outlives the mode: `increment` replaces the range and ends sigma mode, but 100
         // stays stored.
         s.sigma_mean = 100;
         s.set_increment_range(1, 1);
       }},
      {"push", "push 5 push 6",
       [](ScriptState& s) {
         s.stack[0] = 5, s.stack[1] = 6;
         // The top is the index of the next slot to fill, so two pushes into slots 0 and 1 leave
         // it at 2.
         s.stack_top = 2;
       }},
      {"seventeen pushes wrap",
       "push 1 push 2 push 3 push 4 push 5 push 6 push 7 push 8 push 9 push 10 push 11 "
       "push 12 push 13 push 14 push 15 push 16 push 17",
       [](ScriptState& s) {
         for (int i = 0; i < kValueStackSize; ++i) s.stack[i] = i + 1;
         // The seventeenth push lands on the oldest value in slot 0, and the top then points at
         // slot 1. Slots 1 to 15 keep 2 to 16.
         s.stack[0] = 17;
         s.stack_top = 1;
       }},
      {"reset daily", "reset daily", [](ScriptState& s) { s.reset = 3; }},
      {"reset weekly", "reset weekly", [](ScriptState& s) { s.reset = -1; }},
      {"reset monthly", "reset monthly", [](ScriptState& s) { s.reset = 2; }},
      {"reset annually", "reset annualy", [](ScriptState& s) { s.reset = 1; }},
      {"reset none", "reset yearly reset none", nullptr},
      {"reset default", "reset yearly reset default", nullptr},
      {"stamp", "@ 99 11 31 5",
       [](ScriptState& s) { s.stamp_year = 99, s.stamp_month = 11, s.stamp_day = 31, s.stamp_week = 5; }},
      {"short stamp", "@ 99 11 31 trans",
       [](ScriptState& s) {
         // `trans` stands where the week would be, so the stamp ends without a message, the week
         // keeps its initial value, and `trans` runs as a statement of its own.
         s.stamp_year = 99, s.stamp_month = 11, s.stamp_day = 31;
         s.trans = 1;
       }},
      {"seconds", "seconds", [](ScriptState& s) { s.seconds = 1; }},
      {"seconds none", "seconds seconds none", nullptr},
      {"utc", "utc", [](ScriptState& s) { s.time_zone = 1; }},
      {"utc with offset", "utc + 3600", [](ScriptState& s) { s.time_zone = 1, s.zone_offset = 3600; }},
      {"stz minus", "stz minus 60", [](ScriptState& s) { s.zone_offset = -60; }},
      {"a new zone drops the offset", "utc + 3600 utc", [](ScriptState& s) { s.time_zone = 1; }},
      {"utc default selects stz", "utc + 5 utc default", nullptr},
      {"zone then statement", "utc trans",
       [](ScriptState& s) {
         // After the zone the parser looks for a sign; `trans` is none, so it has to be given back
         // or its statement would be lost.
         s.time_zone = 1;
         s.trans = 1;
       }},
  });
}

TEST(ParserCounting, IncrementDoesNotDrawForASingleValue) {
  testing::ParserHarness h("increment 3");
  // The seed is set before parsing so that a draw would show as a change from 77.
  h.ctx.state.random_seed = 77;
  // The result is checked as well, since a parse that stopped early would also leave the seed
  // alone.
  EXPECT_EQ(parse_script(h.ctx, h.lexer), 0);
  EXPECT_EQ(h.ctx.state.random_seed, 77u);
}

// A wrong token gives PR_DONE and is left for the next statement; running out of input gives
// PR_ABORT, and the message names the last token read. What was stored before the error differs:
// `increment [1, 3 trans` keeps its range and `utc + trans` its zone, but `sigma 5 trans` stores
// nothing.
TEST(ParserCounting, Messages) {
  const char* kOperators = "Expected `=', `+=', `-=', `*=', `/=', `%=', `&=', `|=', `^=', `++', or `--'";
  run_statement_cases({
      {"operator", "a trans", PR_DONE, syntax_error("trans", kOperators), TK_TRANS},
      {"comparison is no operator", "a == 5", PR_DONE, syntax_error("==", kOperators), TK_EQ},
      {"operator cut off", "count", PR_ABORT, syntax_error("count", "Unexpected end of file"), TK_EOF},
      {"expression", "a = trans", PR_DONE, syntax_error("trans", "Expected numeric expression"), TK_TRANS},
      {"expression cut off", "a +=", PR_ABORT, syntax_error("+=", "Unexpected end of file"), TK_EOF},
      {"increment", "increment trans", PR_DONE, syntax_error("trans", "Expected increment value or range"),
       TK_TRANS},
      {"increment cut off", "increment", PR_ABORT, syntax_error("increment", "Unexpected end of file"),
       TK_EOF},
      {"increment lower", "increment [trans", PR_DONE,
       syntax_error("trans", "Expected increment lower range"), TK_TRANS},
      {"increment upper", "increment [1 trans", PR_DONE,
       syntax_error("trans", "Expected increment upper range"), TK_TRANS},
      {"increment bracket", "increment [1, 3 trans", PR_DONE, syntax_error("trans", "Expected `]'"), TK_TRANS,
       [](ScriptState& s) { s.set_increment_range(1, 3); }},
      {"increment bracket cut off", "increment [1, 3", PR_ABORT, syntax_error("3", "Unexpected end of file"),
       TK_EOF, [](ScriptState& s) { s.set_increment_range(1, 3); }},
      {"fudge", "fudge trans", PR_DONE, syntax_error("trans", "Expected fudge factor"), TK_TRANS},
      {"sigma", "sigma trans", PR_DONE, syntax_error("trans", "Expected sigma value"), TK_TRANS},
      {"sigma mean stores nothing", "sigma 5 trans", PR_DONE, syntax_error("trans", "Expected mean value"),
       TK_TRANS},
      {"sigma cut off", "sigma 5", PR_ABORT, syntax_error("5", "Unexpected end of file"), TK_EOF},
      {"push", "push trans", PR_DONE, syntax_error("trans", "Nothing to push"), TK_TRANS},
      {"push cut off", "push", PR_ABORT, syntax_error("push", "Unexpected end of file"), TK_EOF},
      {"reset", "reset trans", PR_DONE,
       syntax_error("trans", "Expected `none', `daily', `weekly', `monthly', or `annually'"), TK_TRANS},
      {"reset cut off", "reset", PR_ABORT, syntax_error("reset", "Unexpected end of file"), TK_EOF},
      {"stamp ends at a non-number", "@ 1 trans", PR_DONE, "", TK_TRANS,
       [](ScriptState& s) { s.stamp_year = 1; }},
      {"zone offset", "utc + trans", PR_DONE, syntax_error("trans", "Expected time zone offset in seconds"),
       TK_TRANS, [](ScriptState& s) { s.time_zone = 1; }},
      {"zone offset cut off", "stz -", PR_ABORT, syntax_error("-", "Unexpected end of file"), TK_EOF},
  });
}

TEST(ParserCounting, CountWithoutOperatorStillClearsThePrintText) {
  // The rejected token is given back and starts the next statement. `frame box` therefore still
  // takes effect, while `==` is reported a second time as a stray token, followed by `5`.
  run_script_cases({
      {"count then a statement", "print \"x\" count frame box", [](ScriptState& s) { s.frame = FS_BOX; },
       syntax_error("frame", "Expected `=', `+=', `-=', `*=', `/=', `%=', `&=', `|=', `^=', `++', or `--'")},
      {"comparison reported twice", "a == 5", nullptr,
       syntax_error("==", "Expected `=', `+=', `-=', `*=', `/=', `%=', `&=', `|=', `^=', `++', or `--'") +
           token_error("==") + token_error("5")},
  });
}

}  // namespace
}  // namespace tks
