/*
 * Checks picture definitions, colour settings and the simple switches by parsing short scripts and
 * comparing the state and messages they leave. Accepted forms and colour warnings run as whole
 * scripts; malformed statements run through the statement cases, which also check the ParseResult
 * and the next token. The expected states show how much of a broken statement survives: array
 * values stay as far as they were read, while colours are stored whole or not at all.
 */
#include <gtest/gtest.h>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::syntax_error;
using testing::warning;

// `bkg -1 0 0` stores 255, the low eight bits of -1, and gives no warning because the range check
// compares as signed and -1 is not above 255.
TEST(ParserGraphics, AcceptedForms) {
  run_script_cases({
      {"shebang", "#!/usr/local/bin/tickard\n", [](ScriptState& s) { s.shebang = "/usr/local/bin/tickard"; }},
      {"path and format", "#5 \"five.gif\" gif",
       [](ScriptState& s) {
         s.graphics[5].path = "five.gif";
         s.graphics[5].format = PF_GIF;
       }},
      {"picture directory", "#/ \"pictures\" xbm",
       [](ScriptState& s) {
         s.graphics[GR_DIRECTORY].path = "pictures";
         s.graphics[GR_DIRECTORY].format = PF_XBM;
       }},
      {"path from the environment",
       "#$ $PIC gd",
       [](ScriptState& s) {
         // The expected path is the value given to PIC in the environment list at the end of the
         // case, not the variable's name.
         s.graphics[GR_BACKGROUND].path = "/pics/bkg.gd";
         s.graphics[GR_BACKGROUND].format = PF_GD;
       },
       "",
       0,
       false,
       {{"PIC", "/pics/bkg.gd"}}},
      {"nodefault keeps the path", "#5 \"a\" gif #5 nodefault",
       [](ScriptState& s) {
         // `nodefault` returns before parse_graphic clears the definition, so the path and format
         // from the first statement remain.
         s.graphics[5].path.emplace("a");
         s.graphics[5].format = PF_GIF;
         s.nodefault[5] = 1;
       }},
      {"default clears only nodefault", "#5 nodefault #5 default", nullptr},
      {"none clears the definition", "#5 nodefault #5 \"a\" gif #5 none", nullptr},
      {"a new path clears nodefault", "#- nodefault #- \"d\" gif",
       [](ScriptState& s) {
         // Anything but `nodefault` or `default` resets the flag before the path is read, so the
         // first statement leaves no trace here.
         s.graphics[GR_DASH].path.emplace("d");
         s.graphics[GR_DASH].format = PF_GIF;
       }},
      {"array form", "#5 [1, 2, 10, 20]",
       [](ScriptState& s) {
         GraphicDef& d = s.graphics[5];
         d.x = 1, d.y = 2, d.width = 10, d.height = 20, d.flags = kGraphicArrayForm;
       }},
      {"array form without commas, then a path", "#: [3 4 5 6] #: \"h\" gif",
       [](ScriptState& s) {
         // A later path replaces only the path, format and nodefault flag. The four numbers and
         // the array flag from the first statement stay beside the new path, so code that reads a
         // definition can find both forms set.
         GraphicDef& d = s.graphics[GR_HEAD];
         d.x = 3, d.y = 4, d.width = 5, d.height = 6, d.flags = kGraphicArrayForm;
         d.path.emplace("h");
         d.format = PF_GIF;
       }},
      {"bkg", "bkg 1 2 3", [](ScriptState& s) { s.bkg_red = 1, s.bkg_green = 2, s.bkg_blue = 3; }},
      {"bkg default", "bkg 1 2 3 bkg default", nullptr},
      {"bkg negative converts silently", "bkg -1 0 0",
       [](ScriptState& s) { s.bkg_red = 255, s.bkg_green = 0, s.bkg_blue = 0; }},
      {"invis", "invis 4 5 6", [](ScriptState& s) { s.invis_red = 4, s.invis_green = 5, s.invis_blue = 6; }},
      {"invis default", "invis 4 5 6 invis default", nullptr},
      {"colorize", "colorize 7 8 9",
       [](ScriptState& s) { s.colorize_red = 7, s.colorize_green = 8, s.colorize_blue = 9; }},
      {"colorize none", "colorize 7 8 9 colorize none", nullptr},
      {"colorize default", "colorize 7 8 9 colorize default", nullptr},
      {"trans", "trans", [](ScriptState& s) { s.trans = 1; }},
      {"trans none", "trans trans none", nullptr},
      {"optimize", "optimize", [](ScriptState& s) { s.optimize = 1; }},
      {"optimize default", "optimize optimize default", nullptr},
  });
}

// A component keeps its low eight bits: 300 - 256 = 44, 511 becomes 255 and 256 becomes 0. The
// warning shows the value before and after. The colorize case expects an unchanged state because
// its three stored components are all 0.
TEST(ParserGraphics, ColourWarnings) {
  run_script_cases({
      {"bkg above 255", "bkg 300 0 0",
       [](ScriptState& s) { s.bkg_red = 44, s.bkg_green = 0, s.bkg_blue = 0; },
       warning("Color value 300 is out of range. Converting to 44")},
      {"invis blue above 255", "invis 1 2 511",
       [](ScriptState& s) { s.invis_red = 1, s.invis_green = 2, s.invis_blue = 255; },
       warning("Color value 511 is out of range. Converting to 255")},
      {"colorize above 255", "colorize 256 0 0", nullptr,
       warning("Color value 256 is out of range. Converting to 0")},
  });
}

TEST(ParserGraphics, Messages) {
  // Expected state for array forms cut short after the third value. The inner lambda copies the
  // numbers, since it runs after the outer call has ended.
  const auto fields_of_5 = [](int x, int y, int width) {
    return [=](ScriptState& s) { s.graphics[5].x = x, s.graphics[5].y = y, s.graphics[5].width = width; };
  };
  // Array values are stored one by one, so `#5 [1, 2, trans` leaves x and y set but not the array
  // flag, which is set after the bracket has been looked for.
  run_statement_cases({
      {"format missing", "#5 \"five\" trans", PR_DONE, syntax_error("trans", "Expected image file format"),
       TK_TRANS},
      {"end after the path", "#5 \"five\"", PR_ABORT, syntax_error("five", "Unexpected end of file"), TK_EOF},
      {"no path", "#5 5", PR_DONE, syntax_error("5", "Expected path"), TK_NUMBER},
      {"end after the define", "#5", PR_ABORT, syntax_error("", "Unexpected end of file"), TK_EOF},
      {"array: third value missing", "#5 [1, 2, trans", PR_DONE,
       syntax_error("trans", "Expected x dimension"), TK_TRANS,
       [](ScriptState& s) { s.graphics[5].x = 1, s.graphics[5].y = 2; }},
      {"array: first value missing", "#5 [trans", PR_DONE,
       syntax_error("trans", "Expected starting x coordinate"), TK_TRANS},
      {"array: second value missing", "#5 [1 trans", PR_DONE,
       syntax_error("trans", "Expected starting y coordinate"), TK_TRANS,
       [](ScriptState& s) { s.graphics[5].x = 1; }},
      {"array: fourth value missing", "#5 [1 2 3 trans", PR_DONE,
       syntax_error("trans", "Expected y dimension"), TK_TRANS, fields_of_5(1, 2, 3)},
      {"array: end of input", "#5 [0, 0, 10", PR_ABORT, syntax_error("10", "Unexpected end of file"), TK_EOF,
       fields_of_5(0, 0, 10)},
      {"array: no closing bracket", "#5 [1 2 3 4 trans", PR_DONE, syntax_error("trans", "Expected `]'"),
       TK_TRANS,
       [](ScriptState& s) {
         // A missing bracket is reported without leaving parse_graphic_array, so all four values
         // and the flag are stored, and `trans` is given back for the next statement.
         s.graphics[5].x = 1, s.graphics[5].y = 2, s.graphics[5].width = 3, s.graphics[5].height = 4;
         s.graphics[5].flags = kGraphicArrayForm;
       }},
      {"array: end instead of the bracket", "#5 [1 2 3 4", PR_DONE,
       syntax_error("4", "Unexpected end of file"), TK_EOF,
       [](ScriptState& s) {
         // End of input in place of the bracket gives PR_DONE, because this branch reports the
         // error itself instead of going through reject. End of input in place of a value gives
         // PR_ABORT, as in the case with three values above.
         s.graphics[5].x = 1, s.graphics[5].y = 2, s.graphics[5].width = 3, s.graphics[5].height = 4;
         s.graphics[5].flags = kGraphicArrayForm;
       }},
      {"array form of the array picture", "#[ [0, 0, 10, 10]", PR_DONE,
       syntax_error("]", "Expected path, got array"), TK_EOF,
       [](ScriptState& s) { s.graphics[GR_ARRAY].width = 10, s.graphics[GR_ARRAY].height = 10; }},
      {"array form of the directory", "#/ [1, 1, 1, 1] trans", PR_DONE,
       syntax_error("]", "Expected path, got array"), TK_TRANS,
       [](ScriptState& s) {
         // The directory picture needs a path, so the array form is refused, but only after its
         // values are stored. The flag stays clear, and the message names `]`, the last token
         // read.
         GraphicDef& d = s.graphics[GR_DIRECTORY];
         d.x = 1, d.y = 1, d.width = 1, d.height = 1;
       }},
      {"bkg: third component missing restores", "bkg 1 2 3 bkg 10 20 trans", PR_DONE,
       syntax_error("trans", "Expected red, green, and blue, values."), TK_TRANS,
       [](ScriptState& s) { s.bkg_red = 1, s.bkg_green = 2, s.bkg_blue = 3; }, 2},
      {"bkg none", "bkg none", PR_DONE, syntax_error("none", "Expected red, green, and blue, values."),
       TK_NONE},
      {"bkg cut off restores", "bkg 10 20", PR_ABORT, syntax_error("20", "Unexpected end of file"), TK_EOF},
      {"invis second component missing", "invis 10 trans", PR_DONE,
       syntax_error("trans", "Expected red, green, and blue, values."), TK_TRANS},
      {"colorize first missing", "colorize trans", PR_DONE,
       syntax_error("trans", "Expected red value or `none'"), TK_TRANS},
      {"colorize second missing", "colorize 1 trans", PR_DONE, syntax_error("trans", "Expected green value"),
       TK_TRANS},
      {"colorize third missing", "colorize 1 2 trans", PR_DONE, syntax_error("trans", "Expected blue value"),
       TK_TRANS},
      {"colorize cut off", "colorize 1 2", PR_ABORT, syntax_error("2", "Unexpected end of file"), TK_EOF},
      {"trans pushes back", "trans 5", PR_DONE, "", TK_NUMBER, [](ScriptState& s) { s.trans = 1; }},
  });
}

}  // namespace
}  // namespace tks
