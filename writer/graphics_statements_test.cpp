/*
 * Checks the exact text that the writers for graphics, colours, transparency and optimizing put
 * into a script. In the table tests a row holds a case name, a mode, a setup that changes the
 * context and the expected text, and expect_statements gets the rows together with the writer
 * under test. The other tests build the chain by hand: sinks and environment, a RunContext on top
 * of them, then a WriteSession that fills a string. Options and state have to be in place before
 * the writer runs, and blank lines and order count as much as values.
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

// A path defines a Graphic only when it is non-empty and the format is not PF_UNSET, so both are
// set together. The flags stay untouched, which lets an earlier define_array keep its effect.
void define_path(RunContext& c, int g, const char* path, int format) {
  c.state.graphics[g].path = path;
  c.state.graphics[g].format = format;
}

void define_array(RunContext& c, int g, int x, int y, int w, int h) {
  GraphicDef& def = c.state.graphics[g];
  // Added with |= so that other flags survive. This flag makes the writer print the four numbers
  // instead of a path.
  def.flags |= kGraphicArrayForm;
  def.x = x;
  def.y = y;
  def.width = w;
  def.height = h;
}

TEST(GraphicStatements, DefinitionsInIdOrder) {
  expect_statements(
      {{"none", WM_PORTABLE, no_setup, ""},
       {"path", WM_NORMAL, [](RunContext& c) { define_path(c, 0, "/no/such/dir/zero.gif", PF_GIF); },
        "#0 \"/no/such/dir/zero.gif\" gif\n"},
       {"formats and order", WM_NORMAL,
        [](RunContext& c) {
          // The directory is defined first but written last: output follows the ids, so the `#%`
          // line of GR_COLON precedes the `#/` line of GR_DIRECTORY.
          define_path(c, GR_DIRECTORY, "/no/such/pix", PF_XBM);
          define_path(c, GR_COLON, "/no/such/colon.gd", PF_GD);
        },
        "#% \"/no/such/colon.gd\" gd\n#/ \"/no/such/pix\" xbm\n"},
       {"png pictures and directory", WM_NORMAL,
        [](RunContext& c) {
          define_path(c, GR_DIRECTORY, "/no/such/pix/png", PF_PNG);
          define_path(c, GR_BACKGROUND, "/no/such/bkg.png", PF_PNG);
        },
        "#$ \"/no/such/bkg.png\" png\n#/ \"/no/such/pix/png\" png\n"},
       {"array form", WM_NORMAL, [](RunContext& c) { define_array(c, GR_DASH, 0, -1, 10, 12); },
        "#- [0, -1, 10, 12]\n"},
       {"array form wins over a path", WM_NORMAL,
        [](RunContext& c) {
          // define_path does not clear the array flag, so both forms are present here and the path
          // is the one left out.
          define_array(c, 3, 1, 2, 3, 4);
          define_path(c, 3, "/no/such/three.gif", PF_GIF);
        },
        "#3 [1, 2, 3, 4]\n"},
       {"path without format is undefined", WM_NORMAL,
        [](RunContext& c) { define_path(c, 1, "/no/such/one.gif", PF_UNSET); }, ""},
       {"empty path is undefined", WM_NORMAL, [](RunContext& c) { define_path(c, 1, "", PF_GIF); }, ""},
       {"nodefault after the definition", WM_NORMAL,
        [](RunContext& c) {
          define_path(c, GR_HEAD, "/no/such/head.gif", PF_GIF);
          // Outside publishing, nodefault needs no definition: GR_HEAD gets its line right after
          // its definition, and the undefined GR_TAIL still gets one.
          c.state.nodefault[GR_HEAD] = 1;
          c.state.nodefault[GR_TAIL] = 1;
        },
        "#: \"/no/such/head.gif\" gif\n#: nodefault\n#. nodefault\n"},
       {"publish moves paths", WM_PUBLISH,
        [](RunContext& c) {
          // Publishing keeps just the last component of a path, so the absolute path and the bare
          // `tile.gif` both land directly under the published pix directory.
          define_path(c, 0, "/home/me/pix/zero.gif", PF_GIF);
          define_path(c, GR_TILE, "tile.gif", PF_GIF);
        },
        "#0 \"/usr/local/share/tickard/pix/zero.gif\" gif\n#+ \"/usr/local/share/tickard/pix/tile.gif\" "
        "gif\n"},
       {"publish keeps nodefault of a defined Graphic only", WM_PUBLISH,
        [](RunContext& c) {
          // Graphic 1 has no definition, so its nodefault is dropped here, although normal mode
          // would write it.
          define_path(c, 0, "/a/zero.gif", PF_GIF);
          c.state.nodefault[0] = 1;
          c.state.nodefault[1] = 1;
        },
        "#0 \"/usr/local/share/tickard/pix/zero.gif\" gif\n#0 nodefault\n"}},
      write_graphics);
}

// The state is checked along with the text, because an empty text alone would not show that the
// setting itself was reset from 1 to 0.
TEST(GraphicStatements, PublishClearsNodefaultOfUndefinedGraphics) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.options.publish = 1;
  ctx.state.nodefault[7] = 1;
  settle_before_writing(ctx);
  std::string text;
  WriteSession w(ctx, text);
  // Explanatory comments are switched off so that an empty string means no statement was written.
  w.elaborate = false;
  write_graphics(w);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ctx.state.nodefault[7], 0);
}

// The annotations alone: everything after the graphics block.
std::string annotations(void (*setup)(RunContext&), bool publish = false) {
  // Runs write_graphics with explanations on and cuts off the introductory block, so that the
  // tests compare just the notes, headings and statements. The setup runs after the options are
  // set and before the session exists.
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.options.elaborate = 1;
  ctx.options.publish = publish ? 1 : 0;
  setup(ctx);
  std::string text;
  WriteSession w(ctx, text);
  write_graphics(w);
  const std::string block_end = std::string(79, '#') + "\n\n";
  // The block opens and closes with a line of 79 `#`. Searching from offset 79 skips the opening
  // line, and the blank line in block_end marks the closing one.
  const size_t end = text.find(block_end, 79);
  return text.substr(end + block_end.size());
}

// Builds the expected notes for the ids from `from` to `to`, both included, one line per id:
// notes(0, 0) is a single line and notes(0, 24) is 25 lines.
std::string notes(int from, int to) {
  std::string text;
  for (int g = from; g <= to; ++g) {
    text += "## Graphic `#" + std::string(1, kDefineChars[g]) + "' (" +
            std::string(kGraphics[g].description) + ") not used in this script.\n";
  }
  return text;
}

TEST(GraphicAnnotations, GraphicsBlockComesFirstWithoutLeadingLine) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.options.elaborate = 1;
  std::string text;
  WriteSession w(ctx, text);
  write_graphics(w);
  const std::string frame(79, '#');
  EXPECT_TRUE(
      text.starts_with(frame + "\n##\n## Determine where to find the graphics.\n##\n" + frame + "\n\n"));
}

// Notes follow each other without gaps, while a headed definition is set off by one blank line on
// each side. No blank line is added before the first entry, since the introductory block already
// ends with one, nor after the last.
TEST(GraphicAnnotations, NotesGroupAndHeadingsStandApart) {
  EXPECT_EQ(annotations(testing::no_setup), notes(0, 24));
  EXPECT_EQ(annotations([](RunContext& c) { define_path(c, 0, "/no/zero.gif", PF_GIF); }),
            "## Define `#0' (digit `0'):\n#0 \"/no/zero.gif\" gif\n\n" + notes(1, 24));
  EXPECT_EQ(annotations([](RunContext& c) { define_path(c, 1, "/no/one.gif", PF_GIF); }),
            notes(0, 0) + "\n## Define `#1' (digit `1'):\n#1 \"/no/one.gif\" gif\n\n" + notes(2, 24));
  // With the picture directory defined, the notes about unused Graphics disappear altogether, and
  // neighbouring definitions share a single blank line.
  EXPECT_EQ(annotations([](RunContext& c) {
              define_path(c, 0, "/no/zero.gif", PF_GIF);
              define_array(c, 1, 0, 0, 1, 1);
              define_path(c, GR_DIRECTORY, "/no/pix", PF_GIF);
            }),
            "## Define `#0' (digit `0'):\n#0 \"/no/zero.gif\" gif\n"
            "\n## Define `#1' (digit `1'):\n#1 [0, 0, 1, 1]\n"
            "\n## Define `#/' (picture directory):\n#/ \"/no/pix\" gif\n");
}

// When publishing, the notes stop at id 22 instead of 24, and the heading of a path definition
// asks for the path to be changed.
TEST(GraphicAnnotations, PublishMarksPathsAndNotesOnlyPictures) {
  EXPECT_EQ(annotations([](RunContext& c) { define_path(c, 0, "/a/zero.gif", PF_GIF); }, true),
            "## Define `#0' (digit `0')  ===> CHANGE THE PATH BELOW AS NEEDED <===\n"
            "#0 \"/usr/local/share/tickard/pix/zero.gif\" gif\n\n" +
                notes(1, 22));
  // The array form has no path to adapt, so its heading carries no such marker. GR_TIME is id 12,
  // hence the notes for 0 to 11 before it and 13 to 22 after it.
  EXPECT_EQ(annotations([](RunContext& c) { define_array(c, GR_TIME, 0, 0, 1, 1); }, true),
            notes(0, 11) + "\n## Define `#^' (\"T\"):\n#^ [0, 0, 1, 1]\n\n" + notes(13, 22));
}

// A nodefault line is not set off like a definition: it sits between the notes of its own and the
// next Graphic without blank lines.
TEST(GraphicAnnotations, NodefaultFollowsItsNote) {
  EXPECT_EQ(annotations([](RunContext& c) { c.state.nodefault[0] = 1; }),
            notes(0, 0) + "#0 nodefault\n" + notes(1, 24));
}

// White, 255 255 255, is the default. Changing one component is enough to write all three, as in
// `bkg 255 255 0`.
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

// The default here is 7 17 37 rather than black, so an all-zero colour counts as a change and must
// be written.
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

TEST(ColorizeStatement, WrittenWhenAnyComponentSetOrPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"blue", WM_NORMAL, [](RunContext& c) { c.state.colorize_blue = 9; }, "colorize 0 0 9\n"},
       {"portable", WM_PORTABLE, no_setup, "colorize 0 0 0\n"},
       {"publish", WM_PUBLISH, no_setup, "colorize 0 0 0\n"}},
      write_colorize);
}

// In normal mode a frame suppresses `trans`. Portable mode ignores the frame and states the
// setting either way, as `trans` or `trans none`.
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

// Publishing leaves the statement out even when the option is set, unlike the colour statements
// above, which publishing writes even at their defaults.
TEST(OptimizeStatement, OnWhenSetBothFormsWhenPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"on", WM_NORMAL, [](RunContext& c) { c.state.optimize = 1; }, "optimize\n"},
                     {"portable off", WM_PORTABLE, no_setup, "optimize none\n"},
                     {"portable on", WM_PORTABLE, [](RunContext& c) { c.state.optimize = 1; }, "optimize\n"},
                     {"publish", WM_PUBLISH, [](RunContext& c) { c.state.optimize = 1; }, ""}},
                    write_optimize);
}

}  // namespace
}  // namespace tks
