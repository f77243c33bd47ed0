/*
 * Checks the text of write_kern and write_pad through the shared statement tables. Both have a
 * short form for equal values and a longer one that names the class or side, and the rows cover
 * each form in normal and portable mode. Comment blocks are left out by the support code.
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

// Equal values use one line, negative ones included. The publish row gives `kern 0` although
// nothing was set, because the support code also makes a published run portable.
TEST(KernStatement, SingleFormWhenAllClassesAgree) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"portable", WM_PORTABLE, no_setup, "kern 0\n"},
                     {"all 3", WM_NORMAL, [](RunContext& c) { c.state.kern.fill(3); }, "kern 3\n"},
                     {"all negative", WM_NORMAL, [](RunContext& c) { c.state.kern.fill(-2); }, "kern -2\n"},
                     {"publish", WM_PUBLISH, no_setup, "kern 0\n"}},
                    write_kern);
}

// One differing class is enough to leave the short form. A normal script then lists the changed
// classes alone, while a portable one lists all twelve, zeros included.
TEST(KernStatement, PerClassLinesOtherwise) {
  expect_statements(
      {{"head 2", WM_NORMAL, [](RunContext& c) { c.state.kern[KC_HEAD] = 2; }, "kern head 2\n"},
       {"two classes", WM_NORMAL,
        [](RunContext& c) {
          // The lines follow the order of the classes, with spaces before zones.
          c.state.kern[KC_SPACES] = -1;
          c.state.kern[KC_ZONES] = 4;
        },
        "kern spaces -1\nkern zones 4\n"},
       {"head 2 portable", WM_PORTABLE, [](RunContext& c) { c.state.kern[KC_HEAD] = 2; },
        "kern head 2\nkern tail 0\nkern digits 0\nkern commas 0\nkern spaces 0\nkern dots 0\n"
        "kern dashes 0\nkern colons 0\nkern plusses 0\nkern minuses 0\nkern times 0\nkern zones 0\n"}},
      write_kern);
}

// The later rows go beyond the single form: one changed side gives one line in normal mode and
// four in portable mode.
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
                        // Two sides that differ from each other and from the default 0 each get a
                        // line, and the untouched top and bottom get none.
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
