/*
 * Runs each colour, transparency and frame writer through a table of cases: a name, a write mode,
 * a setup that changes the state, and the exact text expected. The default cases show that an
 * unchanged setting is left out in normal mode. The portable and publish cases show that it is
 * then written even at its default value.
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

// The one-component case changes only blue, yet expects all three numbers, with red and green
// still at their default 255.
TEST(BkgStatement, WrittenWhenNotWhiteOrPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"changed", WM_NORMAL,
        [](RunContext& c) {
          c.state.bkg_red = 1;
          c.state.bkg_green = 2;
          c.state.bkg_blue = 3;
        },
        "bkg 1 2 3\n"},
       {"one component", WM_NORMAL, [](RunContext& c) { c.state.bkg_blue = 0; }, "bkg 255 255 0\n"},
       {"portable", WM_PORTABLE, no_setup, "bkg 255 255 255\n"},
       {"publish", WM_PUBLISH, no_setup, "bkg 255 255 255\n"}},
      write_bkg);
}

// The default is 7 17 37 and not black, so 0 0 0 is a real change and has to be written.
TEST(InvisStatement, WrittenWhenChangedOrPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"black", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.invis_red = 0;
                        c.state.invis_green = 0;
                        c.state.invis_blue = 0;
                      },
                      "invis 0 0 0\n"},
                     {"portable", WM_PORTABLE, no_setup, "invis 7 17 37\n"},
                     {"publish", WM_PUBLISH, no_setup, "invis 7 17 37\n"}},
                    write_invis);
}

// Here 0 0 0 is the default, the reverse of the invis case, so it appears only in portable and
// publish modes.
TEST(ColorizeStatement, WrittenWhenAnyComponentSetOrPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"blue", WM_NORMAL, [](RunContext& c) { c.state.colorize_blue = 9; }, "colorize 0 0 9\n"},
       {"portable", WM_PORTABLE, no_setup, "colorize 0 0 0\n"},
       {"publish", WM_PUBLISH, no_setup, "colorize 0 0 0\n"}},
      write_colorize);
}

// The same state, trans with a box frame, gives nothing in normal mode and "trans" in portable
// mode. The off state has its own spelling, "trans none", which is written only when portable or
// publishing.
TEST(TransStatement, KeptWithoutAFrameOrWhenPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"on without frame", WM_NORMAL, [](RunContext& c) { c.state.trans = 1; }, "trans\n"},
                     {"on with frame", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.trans = 1;
                        c.state.frame = FS_BOX;
                      },
                      ""},
                     {"portable off", WM_PORTABLE, no_setup, "trans none\n"},
                     {"portable on with frame", WM_PORTABLE,
                      [](RunContext& c) {
                        c.state.trans = 1;
                        c.state.frame = FS_BOX;
                      },
                      "trans\n"},
                     {"publish off", WM_PUBLISH, no_setup, "trans none\n"}},
                    write_trans);
}

// The state holds a number but the script gets the name from the style table, so these cases also
// tie the FS_ constants to the order of that table.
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

}  // namespace
}  // namespace tks
