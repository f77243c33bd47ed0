/*
 * Checks the layout statements, from frame and pad to vertical and horizontal, by parsing short
 * scripts and comparing the resulting ScriptState with one built by hand. Each table row goes to a
 * shared runner that makes a new parser for it, so rows don't affect one another. One table parses
 * whole scripts, often with a second statement that undoes or overrides the first; another stops
 * after a single statement to look at its result, its message and the token left behind.
 */
#include <gtest/gtest.h>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::syntax_error;
using testing::token_error;
using testing::warning;

/// Sets `table` to `value` for every kern class except spaces and dots.
void all_but_spaces_and_dots(std::array<int, kKernClassCount>& table, int value) {
  for (int k = 0; k < kKernClassCount; ++k) {
    // Kept in step with the loop in parse_align: if that spares other classes, the expected tables
    // here have to follow.
    if (k != KC_SPACES && k != KC_DOTS) table[k] = value;
  }
}

// A null expectation says the script must end in the default state, so `kern 2 kern none` shows
// that the second statement undid the first. The whole state is compared, which also catches a
// write to a field the statement has nothing to do with.
TEST(ParserLayout, AcceptedForms) {
  run_script_cases({
      {"frame style", "frame box", [](ScriptState& s) { s.frame = FS_BOX; }},
      {"frame number", "frame 3", [](ScriptState& s) { s.frame = FS_DEFAULTBUTTON; }},
      {"frame none", "frame box frame none", nullptr},
      {"frame default", "frame popup frame default", nullptr},
      {"frame above 5", "frame 7", [](ScriptState& s) { s.frame = FS_POPUP; },
       warning("Overriding `frame 7' with `frame popup'")},
      {"pad all", "pad 4", [](ScriptState& s) { s.pad_top = s.pad_bottom = s.pad_left = s.pad_right = 4; }},
      {"pad sides", "pad left 1 pad right 2 pad top 3 pad bottom 4",
       [](ScriptState& s) { s.pad_left = 1, s.pad_right = 2, s.pad_top = 3, s.pad_bottom = 4; }},
      {"pad none", "pad 4 pad none", nullptr},
      {"pad default", "pad 4 pad default", nullptr},
      {"pad one side none", "pad 4 pad left none",
       [](ScriptState& s) { s.pad_top = s.pad_bottom = s.pad_right = 4; }},
      {"pad one side default", "pad 4 pad top default",
       [](ScriptState& s) { s.pad_left = s.pad_bottom = s.pad_right = 4; }},
      {"kern all", "kern 2", [](ScriptState& s) { s.kern.fill(2); }},
      {"kern class", "kern head 3", [](ScriptState& s) { s.kern[KC_HEAD] = 3; }},
      {"kern none", "kern 2 kern none", nullptr},
      {"kern default", "kern 2 kern default", nullptr},
      {"kern class none", "kern 2 kern digits none",
       [](ScriptState& s) {
         s.kern.fill(2);
         s.kern[KC_DIGITS] = 0;
       }},
      {"kern class default", "kern 2 kern zones default",
       [](ScriptState& s) {
         s.kern.fill(2);
         // `default` takes the class's own entry from a fresh ScriptState, which this case expects
         // to be 0 for zones, not the 2 stored just before.
         s.kern[KC_ZONES] = 0;
       }},
      {"align left spares spaces and dots", "align digits right 5 align spaces right 1 align left",
       [](ScriptState& s) {
         // `align left` overwrites digits, turning 1 with offset 5 into -1 with offset 0, so no
         // hashift is expected for digits.
         all_but_spaces_and_dots(s.halign, -1);
         s.halign[KC_SPACES] = 1;
         s.hashift[KC_SPACES] = 1;
       }},
      {"align bottom", "align bottom", [](ScriptState& s) { all_but_spaces_and_dots(s.valign, 1); }},
      {"align center after left", "align left align center", nullptr},
      {"align top then middle", "align top align middle", nullptr},
      {"align class with offset", "align digits left 3",
       [](ScriptState& s) { s.halign[KC_DIGITS] = -1, s.hashift[KC_DIGITS] = 3; }},
      {"align class vertical with offset", "align zones bottom 2",
       [](ScriptState& s) { s.valign[KC_ZONES] = 1, s.vashift[KC_ZONES] = 2; }},
      {"align class without offset", "align tail right 4 align tail right",
       [](ScriptState& s) { s.halign[KC_TAIL] = 1; }},
      {"align class then statement", "align head right kern 2",
       [](ScriptState& s) {
         // parse_align_class reads `kern` while looking for an offset and has to give it back.
         // Were it lost, the 2 would be reported as a stray number and kern would stay at its
         // default.
         s.halign[KC_HEAD] = 1;
         s.kern.fill(2);
       }},
      {"align none clears spaces and dots", "align spaces left 2 align dots top 1 align none", nullptr},
      {"align default", "align right align default", nullptr},
      {"align class none", "align digits left 3 align digits top 2 align digits none", nullptr},
      {"align class default", "align digits left 3 align digits default", nullptr},
      {"shift left", "shift left 5", [](ScriptState& s) { s.hshift_flag = -1, s.hshift = 5; }},
      {"shift right", "shift right 2", [](ScriptState& s) { s.hshift_flag = 1, s.hshift = 2; }},
      {"shift up and down", "shift up 3 shift down 4",
       [](ScriptState& s) { s.vshift_flag = 1, s.vshift = 4; }},
      {"shift direction none", "shift left 5 shift up 2 shift left none",
       [](ScriptState& s) { s.vshift_flag = -1, s.vshift = 2; }},
      {"shift direction default", "shift down 5 shift up default", nullptr},
      {"shift none", "shift left 5 shift up 2 shift none", nullptr},
      {"vertical", "vertical", [](ScriptState& s) { s.vertical = 1; }},
      {"vertical default", "vertical vertical default", nullptr},
      {"horizontal", "vertical horizontal", nullptr},
      {"horizontal default", "vertical horizontal default", nullptr},
  });
}

// A wrong word gives PR_DONE and is left to be read again, while input that stops early gives
// PR_ABORT and a message naming the last token read, as in `pad left`, which blames `left`. `align
// head` is the exception: it ends as PR_DONE even at the end of the input.
TEST(ParserLayout, Messages) {
  run_statement_cases({
      {"frame", "frame trans", PR_DONE, syntax_error("trans", "Expected frame type"), TK_TRANS},
      {"frame cut off", "frame", PR_ABORT, syntax_error("frame", "Unexpected end of file"), TK_EOF},
      {"pad center", "pad center", PR_DONE,
       syntax_error("center", "Expected direction, none, default, or pad value"), TK_CENTER},
      {"pad middle", "pad middle", PR_DONE,
       syntax_error("middle", "Expected direction, none, default, or pad value"), TK_MIDDLE},
      {"pad side value", "pad left trans", PR_DONE, syntax_error("trans", "Expected pad value"), TK_TRANS},
      {"pad side cut off", "pad left", PR_ABORT, syntax_error("left", "Unexpected end of file"), TK_EOF},
      {"pad cut off", "pad", PR_ABORT, syntax_error("pad", "Unexpected end of file"), TK_EOF},
      {"kern", "kern trans", PR_DONE, syntax_error("trans", "Expected kern value or none"), TK_TRANS},
      {"kern class value", "kern head trans", PR_DONE, syntax_error("trans", "Expected kern value or none"),
       TK_TRANS},
      {"kern class cut off", "kern head", PR_ABORT, syntax_error("head", "Unexpected end of file"), TK_EOF},
      {"align", "align trans", PR_DONE, syntax_error("trans", "Expected alignment type"), TK_TRANS},
      {"align cut off", "align", PR_ABORT, syntax_error("align", "Unexpected end of file"), TK_EOF},
      {"align class", "align head trans", PR_DONE, syntax_error("trans", "Expected alignment type"),
       TK_TRANS},
      {"align class at the end is not cut off", "align head", PR_DONE,
       syntax_error("head", "Expected alignment type"), TK_EOF},
      {"shift", "shift trans", PR_DONE, syntax_error("trans", "Expected shift type or none"), TK_TRANS},
      {"shift cut off", "shift", PR_ABORT, syntax_error("shift", "Unexpected end of file"), TK_EOF},
      {"shift value keeps the direction", "shift left trans", PR_DONE,
       syntax_error("trans", "Expected shift value or none"), TK_TRANS,
       [](ScriptState& s) { s.hshift_flag = -1; }},
      {"shift value cut off", "shift up", PR_ABORT, syntax_error("up", "Unexpected end of file"), TK_EOF,
       [](ScriptState& s) { s.vshift_flag = -1; }},
      {"vertical none", "vertical none", PR_DONE, "", TK_NONE, [](ScriptState& s) { s.vertical = 1; }},
  });
}

// The statement case above stops with `none` still waiting. Running the same script to its end
// shows what becomes of it: `vertical` takes effect, and `none`, which begins no statement, is
// reported by itself.
TEST(ParserLayout, VerticalNoneReportsTheNoneAsAStatement) {
  run_script_cases({
      {"vertical none", "vertical none", [](ScriptState& s) { s.vertical = 1; }, token_error("none")},
  });
}

}  // namespace
}  // namespace tks
