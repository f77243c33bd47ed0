/*
 * Draws each frame style on a small one-colour picture and checks the result at two levels: the
 * colour of chosen pixels, and the palette entries the drawing added. The pixel test covers
 * overlapping lines, where the later stroke wins. The palette tests cover the order of allocation
 * and what happens when no entry is left.
 */
#include "render/frames.h"

#include <gtest/gtest.h>

#include "render/test_pictures.h"
#include "script/tables.h"

namespace tks {
namespace {

using namespace tks::testing;

// The background colour of these tests and its shades.
constexpr Rgb kFill{200, 100, 50};
// Integer halves of the fill: 200, 100 and 50 give 100, 50 and 25.
constexpr Rgb kDark{100, 50, 25};
// Halfway to 255, rounded down: (200 + 255) / 2 = 227, (100 + 255) / 2 = 177 and (50 + 255) / 2 =
// 152.
constexpr Rgb kLight{227, 177, 152};
constexpr Rgb K = kBlack, W = kWhite, D = kDark, L = kLight, F = kFill;

// One pixel and the colour it must have once the frame is drawn.
struct Spot {
  int x, y;
  Rgb colour;
};

TEST(Frames, EachStyleDrawsItsCornersAndEdges) {
  // A 12 by 10 picture: columns 0..11, rows 0..9.
  struct Case {
    const char* name;
    unsigned style;
    std::vector<Spot> spots;
  };
  // Corners show the stroke order and line ends. In the popup the light line reaches (11, 0) first
  // and the black one then covers it, but the black bottom line stops at x = 1, so (0, 9) stays
  // light. The last spot of each style lies just inside the frame at its top left and must keep
  // the fill.
  const Case cases[] = {
      {"none", FS_NONE, {{0, 0, F}, {11, 9, F}, {1, 1, F}}},
      {"popup",
       FS_POPUP,
       {{0, 0, L},
        {11, 0, K},
        {0, 9, L},
        {11, 9, K},
        {5, 0, L},
        {0, 5, L},
        {11, 5, K},
        {5, 9, K},
        {1, 1, W},
        {10, 1, D},
        {1, 8, D},
        {10, 8, D},
        {5, 1, W},
        {1, 5, W},
        {10, 5, D},
        {5, 8, D},
        {2, 2, F}}},
      {"button",
       FS_BUTTON,
       {{0, 0, W},
        {11, 0, K},
        {0, 9, W},
        {11, 9, K},
        {5, 0, W},
        {0, 5, W},
        {11, 5, K},
        {5, 9, K},
        {1, 1, L},
        {10, 1, D},
        {1, 8, D},
        {10, 8, D},
        {5, 1, L},
        {1, 5, L},
        {10, 5, D},
        {5, 8, D},
        {2, 2, F}}},
      {"defaultbutton",
       FS_DEFAULTBUTTON,
       {{0, 0, K}, {11, 0, K}, {0, 9, K}, {11, 9, K}, {5, 0, K},  {0, 5, K}, {1, 1, W}, {10, 1, K},
        {1, 8, W}, {10, 8, K}, {5, 1, W}, {1, 5, W},  {10, 5, K}, {5, 8, K}, {2, 2, L}, {9, 2, D},
        {2, 7, D}, {9, 7, D},  {5, 2, L}, {2, 5, L},  {9, 5, D},  {5, 7, D}, {3, 3, F}}},
      {"shadow", FS_SHADOW, {{0, 0, L},  {11, 0, L}, {0, 9, L}, {11, 9, K}, {1, 9, K},  {5, 0, L},
                             {0, 5, L},  {11, 5, K}, {5, 9, K}, {1, 1, W},  {10, 1, W}, {1, 8, W},
                             {10, 8, K}, {10, 5, K}, {5, 8, K}, {9, 2, D},  {2, 7, D},  {9, 7, D},
                             {9, 5, D},  {5, 7, D},  {2, 2, F}}},
      {"box", FS_BOX, {{0, 0, L},  {11, 0, L}, {0, 9, L}, {11, 9, K}, {5, 0, L}, {0, 5, L},
                       {11, 5, K}, {5, 9, K},  {1, 1, L}, {10, 1, L}, {1, 8, L}, {10, 8, K},
                       {10, 5, K}, {5, 8, K},  {2, 2, K}, {9, 2, D},  {2, 7, D}, {9, 7, D},
                       {5, 2, K},  {2, 5, K},  {9, 5, D}, {5, 7, D},  {3, 3, F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = solid_picture(12, 10, kFill);
    draw_frame(picture.get(), c.style, {kFill.red, kFill.green, kFill.blue}, 12, 10);
    for (const Spot& spot : c.spots) {
      EXPECT_EQ(pixel(picture.get(), spot.x, spot.y), spot.colour)
          << "at (" << spot.x << ", " << spot.y << ")";
    }
  }
}

TEST(Frames, ColoursAreAllocatedAnewInTheirOrder) {
  struct Case {
    const char* name;
    unsigned style;
    Rgb background;
    std::vector<Rgb> palette;  // after the background colour
  };
  // Shades that repeat a colour still get their own entry: on white the light shade is (255 + 255)
  // / 2 = 255, so the popup adds white twice. The box allocates no white of its own; its last
  // entry is the light shade.
  const Case cases[] = {
      {"popup on white", FS_POPUP, kWhite, {K, W, Rgb{127, 127, 127}, W}},
      {"shadow on black", FS_SHADOW, kBlack, {K, W, K, Rgb{127, 127, 127}}},
      {"box on white", FS_BOX, kWhite, {K, Rgb{127, 127, 127}, W}},
      {"none", FS_NONE, kWhite, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = solid_picture(8, 8, c.background);
    draw_frame(picture.get(), c.style, {c.background.red, c.background.green, c.background.blue}, 8, 8);
    ASSERT_EQ(gdImageColorsTotal(picture.get()), 1 + static_cast<int>(c.palette.size()));
    for (std::size_t i = 0; i < c.palette.size(); ++i) {
      // Entry 0 is the fill, so the frame's colours start at 1.
      const int index = static_cast<int>(i) + 1;
      EXPECT_EQ((Rgb{gdImageRed(picture.get(), index), gdImageGreen(picture.get(), index),
                     gdImageBlue(picture.get(), index)}),
                c.palette[i])
          << "entry " << index;
    }
  }
}

TEST(Frames, FullPaletteDrawsWithTheClosestColours) {
  Picture picture(gdImageCreate(8, 8));
  for (int i = 0; i < gdMaxColors; ++i) gdImageColorAllocate(picture.get(), i, 255 - i, 128);
  // Frees one entry and fills it again with pure black. The palette stays full, yet black has an
  // exact match while white has only a nearest one.
  gdImageColorDeallocate(picture.get(), 0);
  gdImageColorAllocate(picture.get(), 0, 0, 0);
  draw_frame(picture.get(), FS_POPUP, {255, 255, 255}, 8, 8);
  EXPECT_EQ(gdImageColorsTotal(picture.get()), gdMaxColors);
  EXPECT_EQ(pixel(picture.get(), 7, 7), kBlack);
  const int nearest_white = gdImageColorClosest(picture.get(), 255, 255, 255);
  // The light shade of white is white itself, so both pixels must land on the same entry.
  EXPECT_EQ(gdImageGetPixel(picture.get(), 0, 0), nearest_white);  // the light shade of white
  EXPECT_EQ(gdImageGetPixel(picture.get(), 1, 1), nearest_white);  // white
}

}  // namespace
}  // namespace tks
