/*
 * Runs whole scripts through the parser to pin down blocks, `if`, `tri`, arrays and include: what
 * they store, what they report and whether the parse counts as complete. Many rows depend on
 * recovery, where a rejected word is put back and then runs as a statement of its own, which is
 * why `trans` so often ends up set. The include tests write real files into a temporary directory,
 * and the self-including ones also compare the number of open descriptors before and after.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "script/parser_test_support.h"
#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::StateChange;
using testing::syntax_error;
using testing::token_error;
using testing::warning;

// Gives the state change for a script that ends with one variable set; indexes 0, 1 and 2 are `a`,
// `b` and `c`. The lambda captures by copy because it outlives this call.
StateChange var(int index, std::int64_t value) {
  return [=](ScriptState& s) { s.vars[index] = value; };
}

// The block parser replaces the token text before this report, so the message shows this text and
// not the last word read.
const std::string kVacation = syntax_error("{' without `}", "Programmer needs a vacation");

// A skipped body is still parsed in full, so its errors appear and only its stores are held back.
// In `if 0 frame trans` the rejected `trans` is read again after the `if`, outside the skipped
// branch, and so takes effect. An `else` belongs to the nearest `if`: with the outer `if 0`,
// neither inner branch stores.
TEST(ParserBlocks, ConditionalsAndSkipMode) {
  // An `end` used as a body is not reported as stray, because parse_if acts only on PR_EOF. The
  // large `tri` value is 2^63, which is negative as a signed 64-bit number and picks the first
  // statement. 300 becomes 44 because 300 - 256 = 44.
  run_script_cases({
      {"if false stores nothing", "if 0 count = 5", nullptr},
      {"else", "if 0 count = 5 else count = 6", var(kVarCount, 6)},
      {"otherwise", "if 1 a = 1 otherwise a = 2", var(0, 1)},
      {"then and a block", "if 1 then begin a = 1 b = 2 end",
       [](ScriptState& s) { s.vars[0] = 1, s.vars[1] = 2; }},
      {"skipped block", "if 0 begin a = 1 bkg 1 2 3 print \"x\" inhibit when \"X\" = \"y\" fork \"f\" end",
       nullptr},
      {"nested: outer skipped", "if 0 if 1 a = 1 else a = 2", nullptr},
      {"nested: inner else", "if 1 if 0 a = 1 else a = 2", var(0, 2)},
      {"end as a body is consumed", "if 1 end a = 1", var(0, 1)},
      {"skipped statements still report", "if 0 frame trans", [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected frame type")},
      {"skipped include opens nothing", "if 0 include \"/nonexistent/file\"", nullptr},
      {"stamp stores while skipping", "if 0 @ 1 2 3 4",
       [](ScriptState& s) { s.stamp_year = 1, s.stamp_month = 2, s.stamp_day = 3, s.stamp_week = 4; }},
      {"colorize warns while skipping", "if 0 colorize 300 0 0", nullptr,
       warning("Color value 300 is out of range. Converting to 44")},
      {"other conversions do not", "if 0 begin bkg 300 0 0 frame 9 group 0 end", nullptr},
      {"if without expression", "if trans", [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected logical expression")},
      {"tri negative", "tri -3 a = 1 a = 2 a = 3", var(0, 1)},
      {"tri zero", "tri 0 a = 1 a = 2 a = 3", var(0, 2)},
      {"tri positive", "tri 7 a = 1 a = 2 a = 3", var(0, 3)},
      {"tri is signed in unsigned mode", "tri 9223372036854775808 a = 1 a = 2 a = 3", var(0, 1)},
      {"tri without expression", "tri trans", [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected ternary expression")},
  });
}

// Entries are tried in order and a match does not end the array. In `[ 5 default a = 9 5 a = 5 ]`
// the default runs first, as nothing has matched yet, and the later match overwrites 9 with 5. Two
// matching entries add 1 and 10 to give 11.
TEST(ParserBlocks, ArrayStatement) {
  // A bad condition is put back and runs as a statement, but a bad selector is dropped, so the
  // closing `]` is later reported as a stray token. The trace prints the condition unsigned, so -1
  // shows as 2^64 - 1.
  run_script_cases({
      {"matching entry", "[ 2 1 a = 1 2 a = 2 default a = 9 ]", var(0, 2)},
      {"default first, then a match", "[ 5 default a = 9 5 a = 5 ]", var(0, 5)},
      {"default after no match", "[ 3 1 a = 1 default a = 9 ]", var(0, 9)},
      {"every matching entry runs", "[ 1 1 a += 1 1 a += 10 ]", var(0, 11)},
      {"empty", "[ ]", nullptr, warning("Empty array statement")},
      {"no statements", "[ 1 ]", nullptr, warning("No statements in array")},
      {"no condition", "[ trans", [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected numeric expression")},
      {"bad selector is dropped", "[ 1 trans a = 1 ]", var(0, 1),
       syntax_error("trans", "Expected numeric expression") + token_error("]")},
      {"debug trace", "[ 2 1 a = 1 2 a = 2 ]", var(0, 2),
       "TKS Debug: Array condition = 2.\nTKS Debug: Statement 1 does not match condition.\n"
       "TKS Debug: Statement 2 matches condition.\nTKS Debug: Processed 2 statements in array.\n",
       0, true},
      {"debug trace of default", "[ -1 default a = 1 ]", var(0, 1),
       "TKS Debug: Array condition = 18446744073709551615.\nTKS Debug: Statement 1 matches condition.\n"
       "TKS Debug: Processed 1 statement in array.\n",
       0, true},
  });
}

// An unclosed block leaves block_depth raised, and parse_begin ignores how its block ended, so the
// enclosing parser meets the end of input and reports again: one open `begin` gives two reports,
// two give three.
TEST(ParserBlocks, BlocksAndTheEndOfInput) {
  // The doubled messages come from open_bodies. In `if 1` the missing body sets it to 0 and
  // reports, parse_if then lowers it to -1, and the next read of the end finds it nonzero and
  // reports again. In `tri 1` the first missing body reports, the second finds 0 and returns
  // PR_EOF, so the parse ends with one message and result 0.
  run_script_cases({
      {"stray end", "end a = 1", var(0, 1), syntax_error("end", "Programmer way out of control")},
      {"stray brace", "begin end }", nullptr, syntax_error("}", "Programmer way out of control")},
      {"unclosed begin reports twice", "begin a = 1", var(0, 1), kVacation + kVacation, 1},
      {"two unclosed begins report three times", "begin begin", nullptr, kVacation + kVacation + kVacation,
       1},
      {"cut off at the top", "a =", nullptr, syntax_error("=", "Unexpected end of file"), 1},
      {"cut off inside a block", "begin a =", nullptr,
       syntax_error("=", "Unexpected end of file") + kVacation, 1},
      {"if as the last word reports twice", "if 1", nullptr,
       syntax_error("1", "Unexpected end of file") + syntax_error("1", "Unexpected end of file"), 1},
      {"else as the last word reports twice", "if 1 a = 1 else", var(0, 1),
       syntax_error("else", "Unexpected end of file") + syntax_error("else", "Unexpected end of file"), 1},
      // The block is a body, so its end of input is a body's: reported there and again after the if.
      {"if with an unclosed block", "if 1 begin a = 1", var(0, 1),
       syntax_error("1", "Unexpected end of file") + syntax_error("1", "Unexpected end of file"), 1},
      {"tri cut off after its first body ends the parse normally", "tri 1 a = 1", nullptr,
       syntax_error("1", "Unexpected end of file")},
      {"tri cut off at once", "tri 1", nullptr, syntax_error("1", "Unexpected end of file")},
      {"tri cut off inside a block", "begin tri 1 a = 1", nullptr,
       syntax_error("1", "Unexpected end of file") + kVacation + kVacation, 1},
      {"array cut off in a body", "[ 1 1", nullptr,
       syntax_error("1", "Unexpected end of file") + syntax_error("1", "Unexpected end of file"), 1},
      {"array cut off before a selector", "[ 1 1 a = 1", var(0, 1),
       syntax_error("1", "Unexpected end of file"), 1},
      {"array cut off before its condition", "[", nullptr, syntax_error("[", "Unexpected end of file"), 1},
      {"if cut off before its condition", "if", nullptr, syntax_error("if", "Unexpected end of file"), 1},
  });
}

// The loops run to `<=`, so each script has kMaxNesting + 1 openers and exactly the innermost is
// refused. In the else-if chain the refused `if` leaves `0`, `a = 1` and `else` to be read at the
// top: `a` becomes 1 and then 3.
TEST(ParserBlocks, StatementsNestedTooDeeplyAreRefused) {
  std::string braces, ifs, elses;
  for (int i = 0; i <= kMaxNesting; ++i) braces += "{ ";
  braces += "a = 1";
  for (int i = 0; i <= kMaxNesting; ++i) braces += " }";
  for (int i = 0; i <= kMaxNesting; ++i) ifs += "if 1 ";
  for (int i = 0; i <= kMaxNesting; ++i) elses += "if 0 a = 1 else ";
  run_script_cases({
      // The refused brace is dropped, so its partner is one too many.
      {"blocks", braces, var(0, 1),
       syntax_error("{", "Statements nested too deeply") +
           syntax_error("}", "Programmer way out of control")},
      // The refused `if` leaves its condition behind, which is no statement.
      {"if chain", ifs + "a = 2", var(0, 2),
       syntax_error("if", "Statements nested too deeply") + token_error("1")},
      {"else-if chain", elses + "a = 3", var(0, 3),
       syntax_error("if", "Statements nested too deeply") + token_error("0") + token_error("else")},
  });
}

// Each level costs several nested calls, so only the nesting limit keeps the recursion bounded
// here. Just the message is checked, since the leftover words are reported differently for each
// kind.
TEST(ParserBlocks, VeryDeepNestingEndsWithoutExhaustingTheStack) {
  const std::string kinds[] = {"{ ", "if 1 ", "tri 1 ", "[ 1 1 ", "if 0 a = 1 else "};
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    std::string script;
    for (int i = 0; i < 100000; ++i) script += kind;
    testing::ParserHarness h(script + "b = 1");
    parse_script(h.ctx, h.lexer);
    EXPECT_NE(h.err.str().find("Statements nested too deeply"), std::string::npos);
  }
}

/// A directory of script files for one test, removed afterwards.
class ParserInclude : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of its statement, so the text is in the file before a
  // parser opens it.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  // The listing itself holds a descriptor open while it is counted, so compare two results rather
  // than relying on one.
  static int open_descriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
  }

  testing::ScopedTempDir dir_{"tks-include"};
};

TEST_F(ParserInclude, IncludedFilesReadAsBlocks) {
  const std::string inc = write("inc.tks", "a = 5\nb = 7\n");
  // Its `begin` takes the `}` that the lexer supplies at the file's end, so the include's own
  // block stays open and `b = 2` runs inside it.
  const std::string inner_begin = write("begin.tks", "begin a = 1\n");
  const std::string bad = write("bad.tks", "\n\nframe trans\n");
  // `frame` rejects the supplied `}` and puts it back, so the block still closes and the parse
  // succeeds.
  const std::string cut = write("cut.tks", "a = 1 frame");
  run_script_cases({
      {"include", "include \"" + inc + "\" c = 1",
       [](ScriptState& s) { s.vars[0] = 5, s.vars[1] = 7, s.vars[2] = 1; }},
      {"#?", "#? \"" + inc + "\"", [](ScriptState& s) { s.vars[0] = 5, s.vars[1] = 7; }},
      {"path from the environment",
       "include $INC",
       [](ScriptState& s) { s.vars[0] = 5, s.vars[1] = 7; },
       "",
       0,
       false,
       {{"INC", inc}}},
      {"included file as the body of if", "if 1 include \"" + inc + "\" else a = 9",
       [](ScriptState& s) { s.vars[0] = 5, s.vars[1] = 7; }},
      {"skipped include, else taken", "if 0 include \"" + inc + "\" else a = 9", var(0, 9)},
      {"messages name the included file and its line", "include \"" + bad + "\"\n\na = 1",
       [](ScriptState& s) {
         s.trans = 1;
         s.vars[0] = 1;
       },
       bad + ": " + syntax_error("trans", "Expected frame type", 3)},
      {"a file ending inside its own begin leaves the include's block open",
       "include \"" + inner_begin + "\" b = 2", [](ScriptState& s) { s.vars[0] = 1, s.vars[1] = 2; },
       kVacation + kVacation, 1},
      // The lexer's `}` at the file's end is what the statement meets; the file has been left by then.
      {"a file ending inside a statement", "\ninclude \"" + cut + "\" b = 2",
       [](ScriptState& s) { s.vars[0] = 1, s.vars[1] = 2; }, syntax_error("}", "Expected frame type", 2)},
      {"no path", "include trans", [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected include path")},
      {"cut off", "include", nullptr, syntax_error("include", "Unexpected end of file"), 1},
  });
}

TEST_F(ParserInclude, MissingFileIsReportedAndSkipped) {
  const std::string missing = (dir_ / "missing.tks").string();
  const std::string script = "a = 1\ninclude \"" + missing + "\" b = 2";
  run_script_cases({
      {"with -w", script, [](ScriptState& s) { s.vars[0] = 1, s.vars[1] = 2; },
       "TKS Warning (line 2): " + missing + ": No such file or directory\n"},
  });
  testing::ParserHarness quiet(script);
  // With warnings off the "TKS Warning" prefix goes, but the path and the reason are still
  // written.
  quiet.ctx.options.warnings = 0;
  EXPECT_EQ(parse_script(quiet.ctx, quiet.lexer), 0);
  EXPECT_EQ(quiet.err.str(), missing + ": No such file or directory\n");
}

TEST_F(ParserInclude, SelfInclusionStopsAtTheNestingLimitAndClosesEveryFile) {
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  // Each file stays open while the one it includes is read, so about kMaxNesting descriptors are
  // needed at once. With fewer, opening would fail before the nesting limit is reached.
  if (files.rlim_cur < static_cast<rlim_t>(open_descriptors() + kMaxNesting + 8)) {
    GTEST_SKIP() << "too few descriptors allowed to reach the nesting limit";
  }
  const std::string self = (dir_ / "self.tks").string();
  write("self.tks", "a += 1 include \"" + self + "\" b += 1\n");
  const int before = open_descriptors();
  {
    testing::ParserHarness h("include \"" + self + "\"");
    EXPECT_EQ(parse_script(h.ctx, h.lexer), 0);
    EXPECT_EQ(h.err.str(), self + ": " + syntax_error(self, "Include files nested too deeply"));
    // Includes at nesting 0 to kMaxNesting - 1 open the file, and each copy adds 1 to `a`. After
    // the refusal each copy goes on to its `b += 1`, so both totals agree.
    EXPECT_EQ(h.ctx.state.vars[0], kMaxNesting);
    EXPECT_EQ(h.ctx.state.vars[1], kMaxNesting);
  }
  // Counted after the inner scope, once the harness and its lexer are gone.
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(ParserInclude, SelfInclusionStopsWhenNoMoreFilesCanBeOpened) {
  const std::string self = (dir_ / "self.tks").string();
  write("self.tks", "a += 1 include \"" + self + "\"\n");
  const int before = open_descriptors();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 20 spare
  // descriptors must stay below kMaxNesting, or the nesting limit would stop the script first.
  low.rlim_cur = static_cast<rlim_t>(before + 20);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::string err;
  std::int64_t levels = 0;
  {
    testing::ParserHarness h("include \"" + self + "\"");
    h.ctx.options.warnings = 0;
    EXPECT_EQ(parse_script(h.ctx, h.lexer), 0);
    // Copied out so that the checks can run after the harness is gone and the limit is restored.
    err = h.err.str();
    levels = h.ctx.state.vars[0];
  }
  // The limit holds for the whole process, so later tests would inherit the low one.
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(err, self + ": Too many open files\n");
  EXPECT_GT(levels, 0);
  // `a` counts the files opened; staying below kMaxNesting shows that descriptors, not nesting,
  // ended the recursion.
  EXPECT_LT(levels, kMaxNesting);
  EXPECT_EQ(open_descriptors(), before);
}

}  // namespace
}  // namespace tks
