/*
 * Checks how the lexer crosses the edges of included files, running it over text held in memory. A
 * test builds a LexerRun on the outer text, usually reads up to where the include belongs, pushes
 * the inner text with push_include and compares what is read next. The pushed text shows up as
 * `{`, its own tokens and `}`, and then the outer text goes on. A Seen lists a token's code, text,
 * value and line, so line counts and leftover text are checked too.
 */
#include <gtest/gtest.h>

#include "script/lexer.h"
#include "script/lexer_test_support.h"

namespace tks {
namespace {

using testing::codes_of;
using testing::LexerRun;
using testing::read_all;
using testing::read_one;
using testing::Seen;

std::unique_ptr<CharStream> text_stream(const std::string& text) {
  return std::make_unique<StringCharStream>(text);
}

TEST(LexerInclude, AnIncludedFileIsABlockAndTheOuterFileGoesOn) {
  LexerRun run("include \"inc.tks\"\n\nbkg 1 2 3\n");
  EXPECT_EQ(read_one(run), (Seen{TK_INCLUDE, "include", {}, 1}));
  EXPECT_EQ(read_one(run), (Seen{TK_STRING, "inc.tks", {}, 1}));
  run.lexer.push_include(text_stream("frame\nbox\n"), "inc.tks");
  EXPECT_EQ(run.lexer.include_depth(), 1u);
  EXPECT_EQ(run.ctx.position.include_name, "inc.tks");
  EXPECT_EQ(read_one(run), (Seen{'{', "{", {}, 1}));
  EXPECT_EQ(read_one(run), (Seen{TK_FRAME, "frame", {}, 1}));
  EXPECT_EQ(read_one(run), (Seen{TK_FRAMESTYLE, "box", 5, 2}));
  // The end of the file closes the block and restores the outer line and name.
  EXPECT_EQ(read_one(run), (Seen{'}', "}", {}, 1}));
  EXPECT_EQ(run.lexer.include_depth(), 0u);
  EXPECT_EQ(run.ctx.position.include_name, std::nullopt);
  // The end of input leaves the token text alone, so TK_EOF still shows `3`; the last newline has
  // moved the line to 4.
  const std::vector<Seen> rest = {{TK_BKG, "bkg", {}, 3},
                                  {TK_NUMBER, "1", 1, 3},
                                  {TK_NUMBER, "2", 2, 3},
                                  {TK_NUMBER, "3", 3, 3},
                                  {TK_EOF, "3", {}, 4}};
  EXPECT_EQ(rest, read_all(run));
}

TEST(LexerInclude, FilesEndingMidTokenOrMidStatement) {
  struct Case {
    const char* name;
    std::string outer;  ///< read up to its first token before the include
    std::string included;
    std::vector<int> expected;  ///< every token after the include push
  };
  // No token runs past the end of its file, and the `}` comes as a token of its own. In the word
  // case `coun` and `t` are two unknown words, both dropped, where joined they would read `count`
  // and give TK_VARIABLE. In the operator case `+` and the outer `=` would make TK_ADD_ASSIGN if
  // the `}` did not stand between them.
  const Case cases[] = {
      {"mid-string: the end of the file ends the string",
       "bkg 7",
       "\"abc",
       {'{', TK_STRING, '}', TK_NUMBER, TK_EOF}},
      {"mid-word: the outer file does not continue it", "bkg t", "coun", {'{', '}', TK_EOF}},
      {"mid-name", "bkg 7", "$(HOME", {'{', TK_VALUE, '}', TK_NUMBER, TK_EOF}},
      {"mid-number", "bkg 7", "12", {'{', TK_NUMBER, '}', TK_NUMBER, TK_EOF}},
      {"mid-comment", "bkg 7", "# no newline", {'{', '}', TK_NUMBER, TK_EOF}},
      {"mid-operator: no pair across the end", "bkg =", "count +", {'{', TK_VARIABLE, '+', '}', '=', TK_EOF}},
      {"mid-statement", "bkg 7", "bkg 1 2", {'{', TK_BKG, TK_NUMBER, TK_NUMBER, '}', TK_NUMBER, TK_EOF}},
      {"empty", "bkg 7", "", {'{', '}', TK_NUMBER, TK_EOF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LexerRun run(c.outer);
    ASSERT_EQ(run.lexer.next_token(), TK_BKG);
    run.lexer.push_include(text_stream(c.included), "inc.tks");
    EXPECT_EQ(c.expected, codes_of(read_all(run)));
  }
}

TEST(LexerInclude, PendingCharactersStayWithTheirStream) {
  // The number's look-ahead leaves a blank pending on the outer stream; the
  // inner file ends right after an operator, whose look-ahead finds the end.
  LexerRun run("5 6");
  ASSERT_EQ(read_one(run), (Seen{TK_NUMBER, "5", 5, 1}));
  run.lexer.push_include(text_stream("1 +"), "inc.tks");
  EXPECT_EQ(run.lexer.next_token(), '{');
  EXPECT_EQ(run.lexer.next_token(), TK_NUMBER);
  EXPECT_EQ(read_one(run), (Seen{'+', "+", {}, 1}));
  // The look-ahead for a pair after `+` has already closed the file, though `}` has not been
  // returned as a token yet.
  EXPECT_EQ(run.lexer.include_depth(), 0u);
  // Un-reading the operator puts it on the outer stream, before the `}` that
  // waits there and the blank pending since before the include.
  run.lexer.pushback_token = '+';
  // next_token puts `+` back ahead of `}` and the blank, so three bytes wait on the outer stream
  // at once.
  const std::vector<Seen> rest = {
      {'+', "+", {}, 1}, {'}', "}", {}, 1}, {TK_NUMBER, "6", 6, 1}, {TK_EOF, "6", {}, 1}};
  EXPECT_EQ(rest, read_all(run));
}

TEST(LexerInclude, NestedIncludesRestoreNamesAndLines) {
  LexerRun run("\n\nbkg\nbkg");
  run.ctx.options.script_name = "main.tks";
  ASSERT_EQ(read_one(run), (Seen{TK_BKG, "bkg", {}, 3}));
  run.lexer.push_include(text_stream("\nframe\n\nbkg"), "one.tks");
  EXPECT_EQ(read_one(run), (Seen{'{', "{", {}, 1}));
  EXPECT_EQ(read_one(run), (Seen{TK_FRAME, "frame", {}, 2}));
  run.lexer.push_include(text_stream("pad\n"), "two.tks");
  EXPECT_EQ(read_one(run), (Seen{'{', "{", {}, 1}));
  EXPECT_EQ(read_one(run), (Seen{TK_PAD, "pad", {}, 1}));
  EXPECT_EQ(run.lexer.include_depth(), 2u);
  run.ctx.printer.report_syntax_error("Expected pad value");
  EXPECT_EQ(read_one(run), (Seen{'}', "}", {}, 2}));
  EXPECT_EQ(run.ctx.position.include_name, "one.tks");
  EXPECT_EQ(read_one(run), (Seen{TK_BKG, "bkg", {}, 4}));
  run.ctx.printer.report_syntax_error_token();
  EXPECT_EQ(read_one(run), (Seen{'}', "}", {}, 3}));
  EXPECT_EQ(run.ctx.position.include_name, std::nullopt);
  EXPECT_EQ(read_one(run), (Seen{TK_BKG, "bkg", {}, 4}));
  run.ctx.printer.report_syntax_error_token();
  // Each message takes the name, line and token current when it is reported; with no include open,
  // the script name is used.
  EXPECT_EQ(run.err.str(),
            "two.tks: TKS Syntax error in line 1 (`pad'): Expected pad value.\n"
            "one.tks: TKS Syntax error in line 4: `bkg'.\n"
            "main.tks: TKS Syntax error in line 4: `bkg'.\n");
}

TEST(LexerInclude, NextNonblankCharEndsIncludedFiles) {
  LexerRun run("x");
  run.lexer.push_include(text_stream(" \t\n a"), "inc.tks");
  run.lexer.pushback_token = -1;  // read characters directly, without the block's `{`
  EXPECT_EQ(run.lexer.next_nonblank_char(), 'a');
  EXPECT_EQ(run.lexer.line_number(), 2u);
  EXPECT_EQ(run.lexer.next_nonblank_char(), '}');
  EXPECT_EQ(run.lexer.line_number(), 1u);
  EXPECT_EQ(run.lexer.next_nonblank_char(), 'x');
  EXPECT_EQ(run.lexer.next_nonblank_char(), -1);
  // Reading past the end of the outermost input is allowed and keeps giving -1.
  EXPECT_EQ(run.lexer.next_nonblank_char(), -1);
}

}  // namespace
}  // namespace tks
