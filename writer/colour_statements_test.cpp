#include <gtest/gtest.h>

#include "script/tables.h"
#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using testing::Mode;
using testing::no_setup;

TEST(BkgStatement, WrittenWhenNotWhiteOrPortable) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"changed", Mode::kNormal,
        [](RunContext& c) {
          c.state.bkg_red = 1;
          c.state.bkg_green = 2;
          c.state.bkg_blue = 3;
        },
        "bkg 1 2 3\n"},
       {"one component", Mode::kNormal, [](RunContext& c) { c.state.bkg_blue = 0; }, "bkg 255 255 0\n"},
       {"portable", Mode::kPortable, no_setup, "bkg 255 255 255\n"},
       {"publish", Mode::kPublish, no_setup, "bkg 255 255 255\n"}},
      write_bkg);
}

TEST(InvisStatement, WrittenWhenChangedOrPortable) {
  expect_statements({{"default", Mode::kNormal, no_setup, ""},
                     {"black", Mode::kNormal,
                      [](RunContext& c) {
                        c.state.invis_red = 0;
                        c.state.invis_green = 0;
                        c.state.invis_blue = 0;
                      },
                      "invis 0 0 0\n"},
                     {"portable", Mode::kPortable, no_setup, "invis 7 17 37\n"},
                     {"publish", Mode::kPublish, no_setup, "invis 7 17 37\n"}},
                    write_invis);
}

TEST(ColorizeStatement, WrittenWhenAnyComponentSetOrPortable) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"blue", Mode::kNormal, [](RunContext& c) { c.state.colorize_blue = 9; }, "colorize 0 0 9\n"},
       {"portable", Mode::kPortable, no_setup, "colorize 0 0 0\n"},
       {"publish", Mode::kPublish, no_setup, "colorize 0 0 0\n"}},
      write_colorize);
}

TEST(TransStatement, KeptWithoutAFrameOrWhenPortable) {
  expect_statements({{"default", Mode::kNormal, no_setup, ""},
                     {"on without frame", Mode::kNormal, [](RunContext& c) { c.state.trans = 1; }, "trans\n"},
                     {"on with frame", Mode::kNormal,
                      [](RunContext& c) {
                        c.state.trans = 1;
                        c.state.frame = FS_BOX;
                      },
                      ""},
                     {"portable off", Mode::kPortable, no_setup, "trans none\n"},
                     {"portable on with frame", Mode::kPortable,
                      [](RunContext& c) {
                        c.state.trans = 1;
                        c.state.frame = FS_BOX;
                      },
                      "trans\n"},
                     {"publish off", Mode::kPublish, no_setup, "trans none\n"}},
                    write_trans);
}

TEST(FrameStatement, WrittenByNameWhenSetOrPortable) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"shadow", Mode::kNormal, [](RunContext& c) { c.state.frame = FS_SHADOW; }, "frame shadow\n"},
       {"defaultbutton", Mode::kNormal, [](RunContext& c) { c.state.frame = FS_DEFAULTBUTTON; },
        "frame defaultbutton\n"},
       {"portable", Mode::kPortable, no_setup, "frame none\n"},
       {"publish", Mode::kPublish, [](RunContext& c) { c.state.frame = FS_POPUP; }, "frame popup\n"}},
      write_frame);
}

}  // namespace
}  // namespace tks
