#include "render/output_picture.h"

#include <gtest/gtest.h>

#include "render/test_pictures.h"

namespace tks {
namespace {

using namespace tks::testing;

constexpr Rgb kInk{10, 20, 200};      // the counter layer's paint
constexpr Rgb kScenery{90, 160, 60};  // the background picture
constexpr Rgb kTileA{250, 10, 10};
constexpr Rgb kTileB{10, 250, 10};

// A counter layer as the layer step makes it, painted all over in `colour`.
Picture make_layer(int width, int height, Rgb colour) {
  Picture layer(gdImageCreate(width, height));
  gdImageColorTransparent(layer.get(), gdImageColorAllocate(layer.get(), 7, 17, 37));
  paint(layer.get(), 0, 0, width, height, colour);
  return layer;
}

// A 2 by 2 tile: kTileA top left, kTileB bottom right, the rest transparent.
Picture make_tile() {
  Picture tile = solid_picture(2, 2, kWhite);
  make_transparent(tile.get(), kWhite);
  paint(tile.get(), 0, 0, 1, 1, kTileA);
  paint(tile.get(), 1, 1, 1, 1, kTileB);
  return tile;
}

struct OutputRun : RunFixture {
  ScopedTempDir dir;

  void file(int id, gdImagePtr picture) {
    const std::string name = dir.file(std::string("g").append(std::to_string(id)).append(".gif"));
    save_gif(picture, name);
    use_file(ctx, id, name, PF_GIF);
  }
  Picture compose(Picture layer) {
    PictureSet pictures(ctx);
    pictures.prepare_array_picture(true);
    Picture output = compose_output_picture(ctx, pictures, std::move(layer));
    tile_left = pictures.image(GR_TILE) != nullptr;
    return output;
  }
  bool tile_left = false;  ///< the tile's picture was still held after composing
};

void expect_size(gdImagePtr picture, int width, int height) {
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdImageSX(picture), width);
  EXPECT_EQ(gdImageSY(picture), height);
}

void expect_spots(gdImagePtr picture, const std::vector<std::tuple<int, int, Rgb>>& spots) {
  for (const auto& [x, y, colour] : spots)
    EXPECT_EQ(pixel(picture, x, y), colour) << "at (" << x << ", " << y << ")";
}

TEST(OutputPicture, ShiftsMoveCounterAgainstBackground) {
  struct Case {
    const char* name;
    int vflag;
    unsigned v;
    int hflag;
    unsigned h;
    int bkg_width, bkg_height, layer_width, layer_height;
    InnerLayout expected;  // width, height, bx, by, cx, cy
  };
  const Case cases[] = {
      {"centred", 0, 0, 0, 0, 50, 40, 20, 20, {50, 40, 0, 0, 15, 10}},
      {"up 5", -1, 5, 0, 0, 40, 40, 20, 20, {40, 40, 0, 0, 10, 5}},
      {"down 3", 1, 3, 0, 0, 40, 40, 20, 20, {40, 40, 0, 0, 10, 13}},
      {"down past the background", 1, 30, 0, 0, 40, 40, 20, 20, {40, 60, 0, 0, 10, 40}},
      {"right 30", 0, 0, 1, 30, 50, 40, 20, 20, {65, 40, 0, 0, 45, 10}},
      {"left 7", 0, 0, -1, 7, 50, 40, 20, 20, {50, 40, 0, 0, 8, 10}},
      {"layer larger than background", 0, 0, 0, 0, 10, 10, 21, 15, {21, 15, 5, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptState state;
    state.vshift_flag = c.vflag;
    state.vshift = c.v;
    state.hshift_flag = c.hflag;
    state.hshift = c.h;
    GraphicDef background;
    background.width = c.bkg_width;
    background.height = c.bkg_height;
    const InnerLayout inner = place_inner(state, c.layer_width, c.layer_height, &background);
    EXPECT_EQ(inner.width, c.expected.width);
    EXPECT_EQ(inner.height, c.expected.height);
    EXPECT_EQ(inner.background_x, c.expected.background_x);
    EXPECT_EQ(inner.background_y, c.expected.background_y);
    EXPECT_EQ(inner.layer_x, c.expected.layer_x);
    EXPECT_EQ(inner.layer_y, c.expected.layer_y);
  }
}

TEST(OutputPicture, ShiftsWithoutBackgroundDoNothing) {
  ScriptState state;
  state.vshift_flag = 1;
  state.vshift = 9;
  const InnerLayout inner = place_inner(state, 12, 7, nullptr);
  EXPECT_EQ(inner.width, 12);
  EXPECT_EQ(inner.height, 7);
  EXPECT_EQ(inner.layer_y, 0);
}

TEST(OutputPicture, PaddingAndFrameSurroundTheLayer) {
  struct Case {
    const char* name;
    unsigned frame;
    unsigned top, bottom, left, right;
    int layer_width, layer_height;
    int width, height, layer_x, layer_y;
  };
  const Case cases[] = {
      {"padding only", FS_NONE, 1, 2, 3, 4, 3, 2, 10, 5, 3, 1},
      {"shadow without padding", FS_SHADOW, 0, 0, 0, 0, 30, 20, 35, 25, 2, 2},
      {"popup around one pixel", FS_POPUP, 0, 0, 0, 0, 1, 1, 5, 5, 2, 2},
      {"box and padding", FS_BOX, 1, 0, 0, 2, 4, 4, 12, 11, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputRun run;
    run.ctx.state.frame = c.frame;
    run.ctx.state.pad_top = c.top;
    run.ctx.state.pad_bottom = c.bottom;
    run.ctx.state.pad_left = c.left;
    run.ctx.state.pad_right = c.right;
    Picture output = run.compose(make_layer(c.layer_width, c.layer_height, kInk));
    expect_size(output.get(), c.width, c.height);
    if (!output) continue;
    EXPECT_EQ(pixel(output.get(), c.layer_x, c.layer_y), kInk);
    EXPECT_EQ(pixel(output.get(), c.layer_x + c.layer_width - 1, c.layer_y + c.layer_height - 1), kInk);
    if (c.frame == FS_NONE) {
      EXPECT_EQ(pixel(output.get(), c.layer_x - 1, c.layer_y), kWhite);
    }
    EXPECT_NE(pixel(output.get(), c.layer_x - 1, c.layer_y - 1), kInk);
    EXPECT_NE(pixel(output.get(), c.layer_x + c.layer_width, c.layer_y + c.layer_height), kInk);
  }
}

TEST(OutputPicture, TransparencyOnlyWhereTheFrameAllowsIt) {
  struct Case {
    const char* name;
    unsigned frame;
    int trans;
    Rgb corner;        // pixel (0, 0)
    bool transparent;  // the picture has a transparent colour
  };
  const Case cases[] = {
      {"none, trans off", FS_NONE, 0, Rgb{250, 240, 230}, false},
      {"none, trans on", FS_NONE, 1, kClear, true},
      {"box ignores trans", FS_BOX, 1, Rgb{252, 247, 242}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputRun run;
    run.ctx.state.frame = c.frame;
    run.ctx.state.trans = c.trans;
    run.ctx.state.bkg_red = 250;
    run.ctx.state.bkg_green = 240;
    run.ctx.state.bkg_blue = 230;
    run.ctx.state.pad_left = 4;
    Picture layer = make_layer(2, 2, kInk);
    gdImageSetPixel(layer.get(), 1, 1, gdImageGetTransparent(layer.get()));
    Picture output = run.compose(std::move(layer));
    ASSERT_TRUE(output);
    EXPECT_EQ(pixel(output.get(), 0, 0), c.corner);
    EXPECT_EQ(gdImageGetTransparent(output.get()) >= 0, c.transparent);
    const int x = c.frame == FS_NONE ? 4 : 7;
    const int y = c.frame == FS_NONE ? 0 : 3;
    EXPECT_EQ(pixel(output.get(), x, y), kInk);
    const Rgb beneath = c.trans && c.frame == FS_NONE ? kClear : Rgb{250, 240, 230};
    EXPECT_EQ(pixel(output.get(), x + 1, y + 1), beneath);
    Picture decoded = gif_round_trip(output.get());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(pixel(decoded.get(), 0, 0), c.corner);
  }
}

TEST(OutputPicture, TileCoversEverythingInsideTheFrameFromTheOrigin) {
  struct Case {
    const char* name;
    bool array_form;
  };
  const Case cases[] = {{"tile file", false}, {"tile cut from the array", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputRun run;
    run.ctx.options.debug = 1;
    if (c.array_form) {
      Picture array = solid_picture(6, 4, kWhite);
      paint(array.get(), 0, 0, 3, 4, kBlack);
      paint(array.get(), 3, 1, 1, 1, kTileA);
      paint(array.get(), 4, 2, 1, 1, kTileB);
      make_transparent(array.get(), kWhite);
      run.file(GR_ARRAY, array.get());
      use_array_rectangle(run.ctx, GR_TILE, 3, 1, 2, 2);
    } else {
      run.file(GR_TILE, make_tile().get());
    }
    run.ctx.state.frame = FS_POPUP;
    run.ctx.state.pad_top = run.ctx.state.pad_bottom = run.ctx.state.pad_left = run.ctx.state.pad_right = 2;
    Picture output = run.compose(make_layer(2, 2, kInk));
    expect_size(output.get(), 10, 10);
    if (!output) continue;
    expect_spots(output.get(), {{2, 2, kTileA},
                                {3, 2, kWhite},
                                {3, 3, kTileB},
                                {7, 7, kTileB},
                                {6, 7, kWhite},
                                {0, 0, kWhite},
                                {9, 9, kBlack},
                                {8, 8, Rgb{127, 127, 127}},
                                {4, 4, kInk},
                                {5, 5, kInk}});
    EXPECT_FALSE(run.tile_left);
    EXPECT_NE(run.err.str().find("TKS Debug: Tile image destroyed.\n"), std::string::npos);
  }
}

TEST(OutputPicture, ArrayTileLargerThanTheOutputOrOutsideTheArray) {
  struct Case {
    const char* name;
    int x, y, width, height;
    Rgb tiled;  // what the tile leaves at (1, 0)
  };
  const Case cases[] = {
      {"larger than the output", 0, 0, 40000, 40000, kTileA},
      {"hanging over the array's corner", -5, -5, 40000, 40000, kTileA},
      {"wholly outside the array", 100, 100, 5, 5, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputRun run;
    Picture array = solid_picture(30, 10, kTileA);
    run.file(GR_ARRAY, array.get());
    use_array_rectangle(run.ctx, GR_TILE, c.x, c.y, c.width, c.height);
    run.ctx.state.pad_right = 3;
    Picture output = run.compose(make_layer(1, 1, kInk));
    expect_size(output.get(), 4, 1);
    if (!output) continue;
    EXPECT_EQ(pixel(output.get(), 0, 0), kInk);
    EXPECT_EQ(pixel(output.get(), 3, 0), c.tiled);
  }
}

TEST(OutputPicture, BackgroundPictureWithShiftsAndTheCounterOverIt) {
  struct Case {
    const char* name;
    int vflag;
    unsigned v;
    int hflag;
    unsigned h;
    int width, height, background_x, background_y, layer_x, layer_y;
  };
  const Case cases[] = {
      {"centred", 0, 0, 0, 0, 10, 8, 0, 0, 3, 3},
      {"right 5", 0, 0, 1, 5, 12, 8, 0, 0, 8, 3},
      {"up 2", -1, 2, 0, 0, 10, 8, 0, 0, 3, 1},
      {"left 6", 0, 0, -1, 6, 13, 8, 3, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputRun run;
    run.ctx.options.debug = 1;
    run.file(GR_BACKGROUND, solid_picture(10, 8, kScenery).get());
    run.ctx.state.vshift_flag = c.vflag;
    run.ctx.state.vshift = c.v;
    run.ctx.state.hshift_flag = c.hflag;
    run.ctx.state.hshift = c.h;
    Picture output = run.compose(make_layer(4, 2, kInk));
    expect_size(output.get(), c.width, c.height);
    if (!output) continue;
    EXPECT_EQ(pixel(output.get(), c.background_x, c.background_y), kScenery);
    EXPECT_EQ(pixel(output.get(), c.background_x + 9, c.background_y + 7), kScenery);
    EXPECT_EQ(pixel(output.get(), c.layer_x, c.layer_y), kInk);
    EXPECT_EQ(pixel(output.get(), c.layer_x + 3, c.layer_y + 1), kInk);
    EXPECT_NE(run.err.str().find("TKS Debug: Background image destroyed.\n"), std::string::npos);
  }
}

TEST(OutputPicture, OptimizeClaimsTheCounterColoursFirst) {
  for (int optimize : {0, 1}) {
    SCOPED_TRACE(optimize);
    OutputRun run;
    run.ctx.state.optimize = optimize;
    run.ctx.state.frame = FS_BUTTON;
    run.file(GR_BACKGROUND, solid_picture(6, 6, kScenery).get());
    Picture output = run.compose(make_layer(2, 2, kInk));
    expect_size(output.get(), 10, 10);
    if (!output) continue;
    EXPECT_EQ(pixel(output.get(), 4, 4), kInk);
    EXPECT_EQ(pixel(output.get(), 2, 2), kScenery);
    EXPECT_EQ(pixel(output.get(), 0, 0), kWhite);
    const int ink = gdImageColorExact(output.get(), kInk.red, kInk.green, kInk.blue);
    const int scenery = gdImageColorExact(output.get(), kScenery.red, kScenery.green, kScenery.blue);
    EXPECT_EQ(ink, optimize ? 1 : 6);
    EXPECT_EQ(scenery, optimize ? 2 : 5);
  }
}

TEST(OutputPicture, TooLargeForAGifGivesNothing) {
  struct Case {
    const char* name;
    unsigned pad;
    unsigned shift;
  };
  const Case cases[] = {{"padding past 65535", 70000, 0},
                        {"padding near 2^32", 4294967295u, 0},
                        {"shift near 2^32", 0, 4294967295u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputRun run;
    run.ctx.state.pad_left = c.pad;
    run.ctx.state.hshift_flag = 1;
    run.ctx.state.hshift = c.shift;
    run.file(GR_BACKGROUND, solid_picture(3, 3, kScenery).get());
    EXPECT_FALSE(run.compose(make_layer(2, 2, kInk)));
  }
}

TEST(OutputPicture, NullLayerGivesNothing) {
  OutputRun run;
  EXPECT_FALSE(run.compose(nullptr));
}

TEST(OutputPicture, ReportsTheCounterLayerGone) {
  OutputRun run;
  run.ctx.options.debug = 1;
  run.compose(make_layer(1, 1, kInk));
  EXPECT_EQ(run.err.str(), "TKS Debug: Counter image destroyed.\n");
}

}  // namespace
}  // namespace tks
