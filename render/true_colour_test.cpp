/*
 * Checks blending, tiling and recolouring on rows one pixel high. The tests lay out pixels with
 * row_picture or gd's palette calls, run one operation, and compare exact packed colours, either a
 * single pixel or the row that row_of copies out. Alpha runs the way gd counts it: 0 is opaque,
 * and larger numbers let more of the ground through.
 */
#include "render/true_colour.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/test_pictures.h"

namespace tks {
namespace {

constexpr int rgba(int r, int g, int b, int a = 0) { return gdTrueColorAlpha(r, g, b, a); }
// A packed gd colour with alpha 0 to 127 is never negative, so -1 can match no pixel.
constexpr int kNothing = -1;  // no invisible colour

// Stores the values straight into tpixels, because gdImageSetPixel can blend a colour with what is
// already there and the tests need exact values.
Picture row_picture(const std::vector<int>& row) {
  Picture picture = create_true_colour_picture(static_cast<int>(row.size()), 1, rgba(0, 0, 0, kClear));
  for (std::size_t x = 0; x < row.size(); ++x) picture->tpixels[0][x] = row[x];
  return picture;
}

std::vector<int> row_of(gdImagePtr picture) {
  return std::vector<int>(picture->tpixels[0], picture->tpixels[0] + picture->sx);
}

TEST(TrueColour, BlendsSourceOverWhatIsBeneath) {
  struct Case {
    const char* name;
    int beneath;
    int source;
    int result;
  };
  // The last case in gd's integer arithmetic: the source weighs 127 - 64 = 63 and the ground 63 *
  // 64 / 127 = 31, together 94. Red is then 255 * 63 / 94 = 170, blue 255 * 31 / 94 = 84, and
  // alpha 64 * 64 / 127 = 32.
  const Case cases[] = {
      {"opaque hides", rgba(255, 255, 255), rgba(10, 20, 30), rgba(10, 20, 30)},
      {"clear shows", rgba(255, 255, 255), rgba(10, 20, 30, kClear), rgba(255, 255, 255)},
      {"half black over white is grey", rgba(255, 255, 255), rgba(0, 0, 0, 64), rgba(128, 128, 128)},
      {"half black over clear stays half black", rgba(9, 9, 9, kClear), rgba(0, 0, 0, 64), rgba(0, 0, 0, 64)},
      {"half over half is more opaque", rgba(0, 0, 255, 64), rgba(255, 0, 0, 64), rgba(170, 0, 84, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture target = row_picture({c.beneath});
    Picture source = row_picture({c.source});
    blend_rectangle(target.get(), source.get(), 0, 0, 0, 0, 1, 1, kNothing);
    EXPECT_EQ(target->tpixels[0][0], c.result);
  }
}

TEST(TrueColour, PaletteSourcesKeepTheirEntriesAlphaAndTransparentColour) {
  Picture source(gdImageCreate(3, 1));
  const int red = gdImageColorAllocateAlpha(source.get(), 255, 0, 0, 0);
  const int half = gdImageColorAllocateAlpha(source.get(), 0, 0, 0, 64);
  const int hole = gdImageColorAllocate(source.get(), 1, 2, 3);
  gdImageSetPixel(source.get(), 0, 0, red);
  gdImageSetPixel(source.get(), 1, 0, half);
  gdImageSetPixel(source.get(), 2, 0, hole);
  // The entry was allocated opaque, so only this mark keeps the third pixel from covering the
  // white.
  gdImageColorTransparent(source.get(), hole);
  Picture target = row_picture({rgba(255, 255, 255), rgba(255, 255, 255), rgba(255, 255, 255)});
  blend_rectangle(target.get(), source.get(), 0, 0, 0, 0, 3, 1, kNothing);
  EXPECT_EQ(row_of(target.get()), (std::vector<int>{rgba(255, 0, 0), rgba(128, 128, 128), rgba(255, 255, 255)}));
}

TEST(TrueColour, OpaquePixelsOfTheInvisibleColourAreHoles) {
  const int invisible = rgba(7, 17, 37);
  // The second pixel has the invisible red, green and blue but alpha 64, so it must survive: the
  // match includes alpha.
  Picture source = row_picture({invisible, rgba(7, 17, 37, 64), rgba(1, 1, 1)});
  Picture target = row_picture({rgba(0, 0, 0, kClear), rgba(0, 0, 0, kClear), rgba(0, 0, 0, kClear)});
  blend_rectangle(target.get(), source.get(), 0, 0, 0, 0, 3, 1, invisible);
  EXPECT_EQ(row_of(target.get()), (std::vector<int>{rgba(0, 0, 0, kClear), rgba(7, 17, 37, 64), rgba(1, 1, 1)}));
}

TEST(TrueColour, TileRepeatsFromTheOriginAndLeavesOutWhatMissesTheSource) {
  Picture source = row_picture({rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3)});
  const int ground = rgba(9, 9, 9);
  struct Case {
    const char* name;
    std::int64_t from_x, from_width;
    int x1, x2;
    std::vector<int> row;
  };
  // Both corners are inclusive, and the source column is from_x plus the target's x modulo
  // from_width. With width 3, a rectangle starting at x = 2 therefore begins with column 2, the
  // colour 3. With from_x = 2 and width 2, odd x ask for column 3, which the source lacks, so the
  // ground stays.
  const Case cases[] = {
      {"whole source", 0, 3, 0, 5, {rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3), rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3)}},
      {"from the target's origin, not the rectangle's", 0, 3, 2, 4, {ground, ground, rgba(3, 3, 3), rgba(1, 1, 1), rgba(2, 2, 2), ground}},
      {"a rectangle of the source", 1, 2, 0, 5, {rgba(2, 2, 2), rgba(3, 3, 3), rgba(2, 2, 2), rgba(3, 3, 3), rgba(2, 2, 2), rgba(3, 3, 3)}},
      {"a rectangle reaching past the source", 2, 2, 0, 5, {rgba(3, 3, 3), ground, rgba(3, 3, 3), ground, rgba(3, 3, 3), ground}},
      {"corners swapped and beyond the target", 0, 3, 9, -3, {rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3), rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture target = row_picture(std::vector<int>(6, ground));
    tile_rectangle(target.get(), source.get(), c.from_x, 0, c.from_width, 1, c.x1, 0, c.x2, 0, kNothing);
    EXPECT_EQ(row_of(target.get()), c.row);
  }
}

TEST(TrueColour, ColorizeRecoloursTheInkAndKeepsItsAlpha) {
  struct Case {
    const char* name;
    std::vector<int> before;
    std::vector<int> after;
  };
  const int blue = rgba(0, 0, 255);
  // The second case separates distance from a plain sum: (40, 40, 40) adds up to 120 and (90, 0,
  // 0) only to 90, yet the first is the ink, as its squared distance from black is 4800 against
  // 8100.
  const Case cases[] = {
      {"black ink with smooth edges", {rgba(255, 255, 255), rgba(0, 0, 0), rgba(0, 0, 0, 100), rgba(0, 0, 0, kClear)},
       {rgba(255, 255, 255), blue, rgba(0, 0, 255, 100), rgba(0, 0, 0, kClear)}},
      {"the ink is the colour nearest black", {rgba(200, 0, 0), rgba(40, 40, 40, 50), rgba(90, 0, 0)},
       {rgba(200, 0, 0), rgba(0, 0, 255, 50), rgba(90, 0, 0)}},
      {"wholly clear pixels are not ink", {rgba(0, 0, 0, kClear), rgba(90, 90, 90)},
       {rgba(0, 0, 0, kClear), blue}},
      {"a clear picture stays", {rgba(0, 0, 0, kClear)}, {rgba(0, 0, 0, kClear)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = row_picture(c.before);
    colorize_true_colour(picture.get(), 0, 0, 255);
    EXPECT_EQ(row_of(picture.get()), c.after);
  }
}

}  // namespace
}  // namespace tks
