/*
 * Checks the parser as a whole rather than one group of statements: which tokens begin no
 * statement, how loose prose and comments are passed over, what the messages look like, and what
 * parse_script returns. A return of 1 means the parse failed; a malformed statement alone still
 * gives 0. Table cases go through the shared runners, while the tests that need other options
 * build a ParserHarness and change its context before parsing.
 */
#include "script/parser.h"

#include <gtest/gtest.h>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::syntax_error;
using testing::token_error;
using testing::warning;

TEST(Parser, EmptyScriptLeavesTheDefaults) {
  run_script_cases({
      {"empty", "", nullptr},
      {"only comments and blanks", "# a comment\n\n   \n## another\n", nullptr},
  });
}

// A stray token is used up, unlike a token that a statement refuses: after `then trans` the next
// read gives `trans`, not `then`. PR_EOF and PR_END are told apart, the first for input that ran
// out and the second for the word `end`.
TEST(Parser, TokensThatBeginNoStatementAreReportedAndDropped) {
  run_statement_cases({
      {"then", "then trans", PR_DONE, token_error("then"), TK_TRANS},
      {"else", "else", PR_DONE, token_error("else"), TK_EOF},
      {"none", "none", PR_DONE, token_error("none"), TK_EOF},
      {"kern class", "digits", PR_DONE, token_error("digits"), TK_EOF},
      {"frame style", "shadow", PR_DONE, token_error("shadow"), TK_EOF},
      {"direction", "left", PR_DONE, token_error("left"), TK_EOF},
      {"number", "42 trans", PR_DONE, token_error("42"), TK_TRANS},
      {"string", "\"text\"", PR_DONE, token_error("text"), TK_EOF},
      {"parenthesis", "( trans", PR_DONE, token_error("("), TK_TRANS},
      {"end of input", "", PR_EOF, "", TK_EOF},
      {"end", "end", PR_END, "", TK_EOF},
  });
}

TEST(Parser, FreeFormScripts) {
  run_script_cases({
      {"punctuation and words between statements", "Pad it by 2, kern it by 1. Reset it daily!",
       [](ScriptState& s) {
         // The values still land because the unknown words between keyword and number are skipped.
         // The comma and the full stop bring no message, but the `!` does.
         s.pad_top = s.pad_bottom = s.pad_left = s.pad_right = 2;
         s.kern.fill(1);
         s.reset = 3;
       },
       // Prose words are dropped; with -w each is named.
       warning("Ignoring unknown word `it'") + warning("Ignoring unknown word `by'") +
           warning("Ignoring unknown word `it'") + warning("Ignoring unknown word `by'") +
           warning("Ignoring unknown word `it'") + token_error("!")},
      {"keywords in any case", "TRANS Frame BOX",
       [](ScriptState& s) {
         s.trans = 1;
         s.frame = FS_BOX;
       }},
      {"assignments separated by a comma", "a = 1, b = 2",
       [](ScriptState& s) { s.vars[0] = 1, s.vars[1] = 2; }},
      {"line numbers in messages", "trans\n\n# comment\nframe optimize",
       [](ScriptState& s) { s.trans = s.optimize = 1; }, syntax_error("optimize", "Expected frame type", 4)},
  });
}

TEST(Parser, MessagesCarryTheScriptName) {
  testing::ParserHarness h("frame trans");
  h.ctx.options.script_name = "counter.tks";
  // A syntax error alone doesn't make parse_script fail, so 0 is expected beside the message.
  EXPECT_EQ(parse_script(h.ctx, h.lexer), 0);
  EXPECT_EQ(h.err.str(), "counter.tks: " + syntax_error("trans", "Expected frame type"));
}

TEST(Parser, WarningsOnlyWithTheOption) {
  testing::ParserHarness h("bkg 300 0 0 frame 7 group 0 [ ] [ 1 ]");
  // The harness turns warnings on, so this has to come after it is built and before the parse.
  h.ctx.options.warnings = 0;
  EXPECT_EQ(parse_script(h.ctx, h.lexer), 0);
  EXPECT_EQ(h.err.str(), "");
  // Silence changes only the messages; the values are still adjusted. 300 is stored as 300 - 256 =
  // 44, and frame 7 as 7 % 6 = 1, popup.
  EXPECT_EQ(h.ctx.state.bkg_red, 44u);
  EXPECT_EQ(h.ctx.state.frame, FS_POPUP);
}

// Statements finished before the cut keep their effect: `trans frame` returns 1, yet trans is set.
TEST(Parser, ParseScriptReportsWhetherTheScriptParsedToItsEnd) {
  run_script_cases({
      {"parsed", "a = 1 trans",
       [](ScriptState& s) {
         s.vars[0] = 1;
         s.trans = 1;
       }},
      {"malformed statements still parse", "frame trans", [](ScriptState& s) { s.trans = 1; },
       syntax_error("trans", "Expected frame type")},
      {"cut off", "trans frame", [](ScriptState& s) { s.trans = 1; },
       syntax_error("frame", "Unexpected end of file"), 1},
      {"statements after a cut-off one are never read", "frame", nullptr,
       syntax_error("frame", "Unexpected end of file"), 1},
  });
}

TEST(Parser, AValueTakenFromTheLineAfterAnUnknownWordFailsTheParse) {
  // The parse fails so that the rewrite never drops the author's lines.
  const std::string left_unchanged = "Unknown word where a value belongs; the script is left unchanged";
  // Three things must meet for this failure: an unknown word, then a value, and that value on a
  // later line. In the first case `buttton` and `mindigts` are dropped, and the 7 written for the
  // second line becomes the frame. With the value on the same line, or with no unknown word, the
  // parse succeeds.
  run_script_cases({
      {"misspelt frame style above a misspelt statement", "frame buttton\nmindigts 7\ncount = 1",
       [](ScriptState& s) {
         s.frame = FS_POPUP;
         // The failure doesn't stop the parse: the third line is still run and stored.
         s.vars[kVarCount] = 1;
       },
       warning("Ignoring unknown word `buttton' (did you mean `button'?)") +
           warning("Ignoring unknown word `mindigts' (did you mean `mindigits'?)", 2) +
           syntax_error("buttton", left_unchanged) + warning("Overriding `frame 7' with `frame popup'", 3),
       1},
      {"a whole assignment taken as the value", "mindigits sevn\ncount = 5",
       nullptr, warning("Ignoring unknown word `sevn'") + syntax_error("sevn", left_unchanged), 1},
      {"none on the next line", "pad lots\nnone", nullptr,
       warning("Ignoring unknown word `lots' (did you mean `dots'?)") + syntax_error("lots", left_unchanged), 1},
      {"value on the same line", "frame buttton 3", [](ScriptState& s) { s.frame = FS_DEFAULTBUTTON; },
       warning("Ignoring unknown word `buttton' (did you mean `button'?)")},
      {"value on the next line without an unknown word", "frame\n3",
       [](ScriptState& s) { s.frame = FS_DEFAULTBUTTON; }},
      {"a statement on the next line is no value", "frame buttton\npad 3",
       [](ScriptState& s) { s.pad_top = s.pad_bottom = s.pad_left = s.pad_right = 3; },
       warning("Ignoring unknown word `buttton' (did you mean `button'?)") +
           syntax_error("pad", "Expected frame type", 2)},
      {"an unknown word inside the value", "count = 1 +\nsome 2", [](ScriptState& s) { s.vars[kVarCount] = 3; },
       warning("Ignoring unknown word `some'", 2)},
  });
}

}  // namespace
}  // namespace tks
