#include "render/counter_painter.h"

#include <gtest/gtest.h>

#include "render/test_pictures.h"

namespace tks {
namespace {

using namespace tks::testing;

// A complete picture directory in the shape of a classic set: black 15 by 20
// digits, 5 wide separators, 6 wide head and tail, a 100 by 30 background and
// an 8 by 8 tile, and an array picture that nothing is cut from.
void write_classic_set(const ScopedTempDir& dir) {
  save_gif(solid_picture(4, 4, kBlack).get(), dir.file("array.gif"));
  for (int id = 0; id <= GR_TILE; ++id) {
    const int width = id <= 9 ? 15 : id <= GR_COMMA ? 5 : id <= GR_TAIL ? 6 : id == GR_BACKGROUND ? 100 : 8;
    const int height = id == GR_BACKGROUND ? 30 : id == GR_TILE ? 8 : 20;
    const Rgb fill = id == GR_BACKGROUND ? Rgb{240, 240, 240} : id == GR_TILE ? Rgb{222, 228, 238} : kBlack;
    Picture picture = solid_picture(width, height, fill);
    save_gif(picture.get(), dir.file(std::string(kGraphics[static_cast<std::size_t>(id)].file_base) + ".gif"));
  }
}

struct PaintRun : RunFixture {
  ScopedTempDir dir;
  CounterPainter painter{ctx};

  // Paints `codes` and gives the picture as a browser would decode it.
  Picture paint_gif(std::string_view codes, int sign_position = 0) {
    DisplayString ds = display(codes, sign_position);
    gdImagePtr output = painter.paint(ds);
    return output == nullptr ? nullptr : gif_round_trip(output);
  }
};

TEST(CounterPainter, CompleteSetWithFrameSeparatorsHeadTailBackgroundAndTile) {
  PaintRun run;
  write_classic_set(run.dir);
  use_file(run.ctx, GR_DIRECTORY, run.dir.path().string() + "/", PF_GIF);
  run.ctx.state.frame = FS_POPUP;
  run.ctx.state.pad_top = run.ctx.state.pad_bottom = run.ctx.state.pad_left = run.ctx.state.pad_right = 2;
  Picture gif = run.paint_gif("1234567");
  ASSERT_TRUE(gif);
  // head 6 + seven digits of 15 + two commas of 5 + tail 6, over the 100 by 30 background
  EXPECT_EQ(gdImageSX(gif.get()), 127 + 8);
  EXPECT_EQ(gdImageSY(gif.get()), 30 + 8);
  EXPECT_EQ(pixel(gif.get(), 0, 0), kWhite);                   // popup: light shade of white
  EXPECT_EQ(pixel(gif.get(), 134, 37), kBlack);                // popup: black outer corner
  EXPECT_EQ(pixel(gif.get(), 4 + 6 + 11, 4 + 5 + 5), kBlack);  // inside the first digit
  EXPECT_EQ(gdImageGetTransparent(gif.get()), -1);

  run.ctx.options.debug = 1;
  run.painter.finish();
  EXPECT_EQ(run.err.str(), "TKS Debug: Output image destroyed.\nTKS Debug: Destroyed array image.\n");
  for (const GraphicDef& g : run.ctx.state.graphics) EXPECT_FALSE(g.path.has_value());
}

TEST(CounterPainter, ColorizedArrayFormDigits) {
  PaintRun run;
  // "1" and "0" side by side on a clear ground, black ink with one grey pixel each.
  Picture array = solid_picture(30, 20, Rgb{7, 17, 37});
  make_transparent(array.get(), Rgb{7, 17, 37});
  paint(array.get(), 10, 2, 3, 16, kBlack);
  paint(array.get(), 17, 2, 11, 3, kBlack);
  paint(array.get(), 6, 2, 1, 1, Rgb{226, 228, 232});
  save_gif(array.get(), run.dir.file("array.gif"));
  use_file(run.ctx, GR_ARRAY, run.dir.file("array.gif"), PF_GIF);
  use_array_rectangle(run.ctx, 1, 0, 0, 15, 20);
  use_array_rectangle(run.ctx, 0, 15, 0, 15, 20);
  run.ctx.state.colorize_red = 200;
  run.ctx.state.trans = 1;
  Picture gif = run.paint_gif("10");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gdImageSX(gif.get()), 30);
  EXPECT_EQ(gdImageSY(gif.get()), 20);
  EXPECT_EQ(pixel(gif.get(), 11, 5), (Rgb{200, 0, 0}));     // the stroke of the "1"
  EXPECT_EQ(pixel(gif.get(), 0, 0), kClear);                // around the glyphs
  EXPECT_EQ(pixel(gif.get(), 22, 2), (Rgb{200, 0, 0}));     // top of the "0"
  EXPECT_EQ(pixel(gif.get(), 6, 2), (Rgb{226, 228, 232}));  // grey stays grey
}

TEST(CounterPainter, NothingToDrawGivesOnePixel) {
  struct Case {
    const char* name;
    int trans;
    Rgb expected;
  };
  const Case cases[] = {{"background colour", 0, Rgb{10, 20, 30}}, {"transparent", 1, kClear}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintRun run;
    run.ctx.state.trans = c.trans;
    run.ctx.state.bkg_red = 10;
    run.ctx.state.bkg_green = 20;
    run.ctx.state.bkg_blue = 30;
    Picture gif = run.paint_gif("42");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gdImageSX(gif.get()), 1);
    EXPECT_EQ(gdImageSY(gif.get()), 1);
    EXPECT_EQ(pixel(gif.get(), 0, 0), c.expected);
  }
}

TEST(CounterPainter, FullPalettesStillGiveAValidGif) {
  PaintRun run;
  Picture busy(gdImageCreate(16, 16));
  for (int i = 0; i < gdMaxColors; ++i) {
    gdImageSetPixel(busy.get(), i % 16, i / 16, gdImageColorAllocate(busy.get(), i, (i * 7) % 256, 255 - i));
  }
  save_gif(busy.get(), run.dir.file("busy.gif"));
  for (int d = 0; d <= 9; ++d) use_file(run.ctx, d, run.dir.file("busy.gif"), PF_GIF);
  run.ctx.state.frame = FS_DEFAULTBUTTON;
  run.ctx.state.optimize = 1;
  Picture gif = run.paint_gif("12");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gdImageSX(gif.get()), 32 + 6);
  EXPECT_EQ(gdImageSY(gif.get()), 16 + 6);
  EXPECT_LE(gdImageColorsTotal(gif.get()), gdMaxColors);
}

TEST(CounterPainter, TooLargeGivesNoPictureButFinishStillReleases) {
  struct Case {
    const char* name;
    unsigned pad;
    int kern;
    std::string released;
  };
  const Case cases[] = {
      {"padding", 100000, 0, "TKS Debug: Destroyed background image.\nTKS Debug: Destroyed array image.\n"},
      {"kerning", 0, 1000000, "TKS Debug: Destroyed array image.\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintRun run;
    write_classic_set(run.dir);
    use_file(run.ctx, GR_DIRECTORY, run.dir.path(), PF_GIF);
    run.ctx.state.pad_bottom = c.pad;
    run.ctx.state.kern[KC_DIGITS] = c.kern;
    DisplayString ds = display("123");
    EXPECT_EQ(run.painter.paint(ds), nullptr);
    run.ctx.options.debug = 1;
    run.painter.finish();
    EXPECT_EQ(run.err.str(), c.released);
  }
}

TEST(CounterPainter, VerticalCounterInABox) {
  PaintRun run;
  write_classic_set(run.dir);
  use_file(run.ctx, GR_DIRECTORY, run.dir.path(), PF_GIF);
  run.ctx.state.nodefault[GR_BACKGROUND] = 1;
  run.ctx.state.graphics[GR_BACKGROUND].path = run.dir.file("absent.gif");
  run.ctx.state.graphics[GR_HEAD].path = run.dir.file("absent.gif");
  run.ctx.state.graphics[GR_TAIL].path = run.dir.file("absent.gif");
  run.ctx.state.vertical = 1;
  run.ctx.state.frame = FS_BOX;
  Picture gif = run.paint_gif("1234");
  ASSERT_TRUE(gif);
  // four digits of 20 and a comma of 20 stacked, 15 wide, inside a border of 3
  EXPECT_EQ(gdImageSX(gif.get()), 15 + 6);
  EXPECT_EQ(gdImageSY(gif.get()), 100 + 6);
}

}  // namespace
}  // namespace tks
