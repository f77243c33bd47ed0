/*
 * Checks the statements that place the pictures: orientation, alignment, shift, frame, kern and
 * pad. Rows pair a mode and a state change with the exact text, and the recurring question is when
 * one short line can stand for several values. Normal mode writes just what differs from the
 * defaults, while portable mode also spells out defaults. Publishing counts as portable too, but
 * turns the alignment along the counter's own direction into a commented example. One test leaves
 * the tables and calls settle_before_writing itself, because it also inspects the state
 * afterwards.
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

// The ten classes the single-form `align` statement sets.
void align_ten(std::array<int, kKernClassCount>& aligns, int value) {
  // Spaces and dots keep their previous values. The remaining ten classes then agree, which is
  // what write_alignment requires for its single form.
  for (int k = 0; k < kKernClassCount; ++k) {
    if (k != KC_SPACES && k != KC_DOTS) aligns[k] = value;
  }
}

TEST(OrientationStatement, VerticalWhenSetBothFormsWhenPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"vertical", WM_NORMAL, [](RunContext& c) { c.state.vertical = 1; }, "vertical\n"},
       {"portable", WM_PORTABLE, no_setup, "horizontal\n"},
       {"publish vertical", WM_PUBLISH, [](RunContext& c) { c.state.vertical = 1; }, "vertical\n"}},
      write_orientation);
}

// A shift of 3 on every class yields no text because it is taken out before the writer runs;
// otherwise `align center` and lines for spaces and dots would appear. Publishing puts `## `
// before the line for a horizontal counter, and setting `vertical` removes that prefix.
TEST(HorizontalAlignment, SingleFormWhenUniform) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"portable", WM_PORTABLE, no_setup, "align center\n"},
       {"left", WM_NORMAL, [](RunContext& c) { align_ten(c.state.halign, -1); }, "align left\n"},
       {"same shift everywhere", WM_NORMAL, [](RunContext& c) { c.state.hashift.fill(3); }, ""},
       {"publish horizontal counter", WM_PUBLISH, no_setup, "## align center\n"},
       {"publish vertical counter", WM_PUBLISH, [](RunContext& c) { c.state.vertical = 1; },
        "align center\n"}},
      write_horizontal_alignment);
}

// As soon as one of the ten classes disagrees, the single form is given up. Normal mode then lists
// the changed classes and portable mode all twelve, in class order.
TEST(HorizontalAlignment, PerClassLinesOtherwise) {
  expect_statements(
      {{"all left, head shifted", WM_NORMAL,
        [](RunContext& c) {
          c.state.halign.fill(-1);
          // The shift on the head alone breaks the agreement. Each class is left instead of the
          // default center, so all twelve lines are due, and just the head carries an offset,
          // printed with its sign as `+3`.
          c.state.hashift[KC_HEAD] = 3;
        },
        "align head left +3\nalign tail left\nalign digits left\nalign commas left\nalign spaces left\n"
        "align dots left\nalign dashes left\nalign colons left\nalign plusses left\nalign minuses left\n"
        "align times left\nalign zones left\n"},
       {"one class", WM_NORMAL, [](RunContext& c) { c.state.halign[KC_DASHES] = 1; }, "align dashes right\n"},
       {"negative shift", WM_NORMAL, [](RunContext& c) { c.state.hashift[KC_DIGITS] = -2; },
        "align digits center -2\n"},
       {"portable", WM_PORTABLE, [](RunContext& c) { c.state.halign[KC_TAIL] = -1; },
        "align head center\nalign tail left\nalign digits center\nalign commas center\nalign spaces center\n"
        "align dots center\nalign dashes center\nalign colons center\nalign plusses center\n"
        "align minuses center\nalign times center\nalign zones center\n"}},
      write_horizontal_alignment);
}

// With only spaces changed, the ten classes still match their defaults, so normal mode needs no
// general line. Portable mode writes that line anyway and adds the one for spaces.
TEST(HorizontalAlignment, SpacesAndDotsKeptBesideTheSingleForm) {
  // The single form leaves spaces and dots alone, so they need lines of their own.
  expect_statements({{"spaces alone", WM_NORMAL, [](RunContext& c) { c.state.halign[KC_SPACES] = 1; },
                      "align spaces right\n"},
                     {"dots shifted beside left", WM_NORMAL,
                      [](RunContext& c) {
                        // The ten classes go left while dots stay at center, so the dots line
                        // repeats `center` next to its `+2`. Spaces are at their default and get
                        // no line.
                        align_ten(c.state.halign, -1);
                        c.state.hashift[KC_DOTS] = 2;
                      },
                      "align left\nalign dots center +2\n"},
                     {"portable", WM_PORTABLE, [](RunContext& c) { c.state.halign[KC_SPACES] = 1; },
                      "align center\nalign spaces right\n"}},
                    write_horizontal_alignment);
}

TEST(HorizontalAlignment, UniformShiftIsTakenOutForTheRendererToo) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.state.hashift.fill(3);
  // Has to come before the writer, which only reads the shifts and would take the 3 for a real
  // change. The loop below confirms that the context itself was changed, not just the text.
  settle_before_writing(ctx);
  std::string text;
  WriteSession w(ctx, text);
  write_horizontal_alignment(w);
  EXPECT_EQ(text, "");
  for (const int shift : ctx.state.hashift) EXPECT_EQ(shift, 0);
}

// The publishing prefix works the other way round from horizontal alignment: here the line becomes
// an example when the counter is vertical.
TEST(VerticalAlignment, SameRulesWithTopMiddleBottom) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"portable", WM_PORTABLE, no_setup, "align middle\n"},
       {"bottom", WM_NORMAL, [](RunContext& c) { align_ten(c.state.valign, 1); }, "align bottom\n"},
       {"one class", WM_NORMAL,
        [](RunContext& c) {
          // Alignment and offset of the same class share one line, giving `align digits top -2`.
          c.state.valign[KC_DIGITS] = -1;
          c.state.vashift[KC_DIGITS] = -2;
        },
        "align digits top -2\n"},
       {"publish horizontal counter", WM_PUBLISH, no_setup, "align middle\n"},
       {"publish vertical counter", WM_PUBLISH, [](RunContext& c) { c.state.vertical = 1; },
        "## align middle\n"}},
      write_vertical_alignment);
}

// The sign of the flag picks the word and the unsigned amount gives the pixels. Both are needed: a
// zero amount ends the writer early outside portable mode, and in portable mode a zero flag still
// keeps the statement out.
TEST(ShiftStatements, DirectionAndPixels) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"up", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.vshift_flag = -1;
                        c.state.vshift = 3;
                      },
                      "shift up 3\n"},
                     {"down", WM_PUBLISH,
                      [](RunContext& c) {
                        // This case runs in publish mode to show that a real shift is written
                        // there as a live statement, without the `## ` prefix.
                        c.state.vshift_flag = 1;
                        c.state.vshift = 4;
                      },
                      "shift down 4\n"},
                     {"portable without shift", WM_PORTABLE, no_setup, ""}},
                    write_vertical_shift);
  expect_statements({{"left", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.hshift_flag = -1;
                        c.state.hshift = 2;
                      },
                      "shift left 2\n"},
                     {"right", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.hshift_flag = 1;
                        c.state.hshift = 7;
                      },
                      "shift right 7\n"}},
                    write_horizontal_shift);
}

// The numeric style is turned into its name through the kFrameStyles table, so these cases also
// tie the FS_ constants to the entries of that table.
TEST(FrameStatement, WrittenByNameWhenSetOrPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"shadow", WM_NORMAL, [](RunContext& c) { c.state.frame = FS_SHADOW; }, "frame shadow\n"},
       {"defaultbutton", WM_NORMAL, [](RunContext& c) { c.state.frame = FS_DEFAULTBUTTON; },
        "frame defaultbutton\n"},
       {"portable", WM_PORTABLE, no_setup, "frame none\n"},
       {"publish", WM_PUBLISH, [](RunContext& c) { c.state.frame = FS_POPUP; }, "frame popup\n"}},
      write_frame);
}

// Agreement among all twelve classes is enough for the short form, whatever the value. Unlike
// `align`, `kern` has no classes that its single form leaves out.
TEST(KernStatement, SingleFormWhenAllClassesAgree) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"portable", WM_PORTABLE, no_setup, "kern 0\n"},
                     {"all 3", WM_NORMAL, [](RunContext& c) { c.state.kern.fill(3); }, "kern 3\n"},
                     {"all negative", WM_NORMAL, [](RunContext& c) { c.state.kern.fill(-2); }, "kern -2\n"},
                     {"publish", WM_PUBLISH, no_setup, "kern 0\n"}},
                    write_kern);
}

// Unequal values bring one line per class. With the head at 2, normal mode writes only that line,
// while portable mode adds the eleven zeros.
TEST(KernStatement, PerClassLinesOtherwise) {
  expect_statements(
      {{"head 2", WM_NORMAL, [](RunContext& c) { c.state.kern[KC_HEAD] = 2; }, "kern head 2\n"},
       {"two classes", WM_NORMAL,
        [](RunContext& c) {
          c.state.kern[KC_SPACES] = -1;
          c.state.kern[KC_ZONES] = 4;
        },
        "kern spaces -1\nkern zones 4\n"},
       {"head 2 portable", WM_PORTABLE, [](RunContext& c) { c.state.kern[KC_HEAD] = 2; },
        "kern head 2\nkern tail 0\nkern digits 0\nkern commas 0\nkern spaces 0\nkern dots 0\n"
        "kern dashes 0\nkern colons 0\nkern plusses 0\nkern minuses 0\nkern times 0\nkern zones 0\n"}},
      write_kern);
}

// The short form needs four equal sides. Otherwise the lines come in the order top, bottom, left,
// right, with unchanged sides skipped unless the mode is portable.
TEST(PadStatement, SingleFormWhenAllSidesAgree) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"portable", WM_PORTABLE, no_setup, "pad 0\n"},
                     {"all 2", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.pad_top = c.state.pad_bottom = c.state.pad_left = c.state.pad_right = 2;
                      },
                      "pad 2\n"},
                     {"top only", WM_NORMAL, [](RunContext& c) { c.state.pad_top = 1; }, "pad top 1\n"},
                     {"left and right", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.pad_left = 4;
                        c.state.pad_right = 5;
                      },
                      "pad left 4\npad right 5\n"},
                     {"top only portable", WM_PORTABLE, [](RunContext& c) { c.state.pad_top = 1; },
                      "pad top 1\npad bottom 0\npad left 0\npad right 0\n"}},
                    write_pad);
}

}  // namespace
}  // namespace tks
