/*
 * Draws the default pictures and reads their pixels back. Sizes, segment positions and script
 * rectangles are written out here as literals, so a changed cell size or bar position in the
 * drawing code has to be changed here too. The array test works differently: it takes single
 * pictures from draw_default_picture as its reference and expects the same pixels at each recorded
 * place.
 */
#include "render/pixgen/default_pictures.h"

#include <gtest/gtest.h>

#include "render/test_pictures.h"
#include "script/tables.h"

namespace tks::pixgen {
namespace {

using namespace tks::testing;

TEST(DefaultPictures, EveryGraphicHasAPictureOfItsSize) {
  struct Case {
    int first, last;
    int width, height;
  };
  const Case cases[] = {{0, 9, 15, 20},
                        {GR_DASH, GR_DASH, 9, 20},
                        {GR_COLON, GR_COLON, 7, 20},
                        {GR_TIME, GR_ZONE, 15, 20},
                        {GR_DOT, GR_COMMA, 5, 20},
                        {GR_HEAD, GR_TAIL, 6, 20},
                        {GR_BACKGROUND, GR_BACKGROUND, 100, 30},
                        {GR_TILE, GR_TILE, 8, 8}};
  for (const Case& c : cases) {
    for (int id = c.first; id <= c.last; ++id) {
      SCOPED_TRACE(kGraphics[static_cast<std::size_t>(id)].description);
      Picture picture = draw_default_picture(id);
      ASSERT_TRUE(picture);
      EXPECT_EQ(gdImageSX(picture.get()), c.width);
      EXPECT_EQ(gdImageSY(picture.get()), c.height);
      // The corner stays unpainted even on the rounded background: at (0, 0) both distances to the
      // corner's centre are 5, and 25 + 25 exceeds the squared radius 25.
      EXPECT_EQ(pixel(picture.get(), 0, 0), kClear);
      EXPECT_FALSE(gdImageTrueColor(picture.get()));
    }
  }
  // An id past the tile has no drawing of its own and gives null.
  EXPECT_FALSE(draw_default_picture(GR_ARRAY));
}

TEST(DefaultPictures, DigitsShowTheirSegments) {
  // (x, y) in the middle of each segment: top, upper right, lower right, bottom, lower left, upper left,
  // middle
  const int spots[7][2] = {{7, 2}, {11, 6}, {11, 14}, {7, 18}, {3, 14}, {3, 6}, {7, 10}};
  // Each string lists the segments from bit 0 upwards, so it reads in the reverse of the usual
  // binary notation: digit 1 has mask 0x06, bits 1 and 2, hence "0110000".
  const char* lit[10] = {"1111110", "0110000", "1101101", "1111001", "0110011",
                         "1011011", "1011111", "1110000", "1111111", "1111011"};
  for (int d = 0; d <= 9; ++d) {
    SCOPED_TRACE(d);
    Picture digit = draw_default_picture(d);
    for (int s = 0; s < 7; ++s) {
      const Rgb expected = lit[d][s] == '1' ? kBlack : Rgb{226, 228, 232};
      EXPECT_EQ(pixel(digit.get(), spots[s][0], spots[s][1]), expected) << "segment " << s;
    }
  }
}

TEST(DefaultPictures, ArrayHoldsEveryPictureAtItsPlace) {
  std::vector<ArrayPlace> places;
  Picture array = draw_default_array(places);
  ASSERT_TRUE(array);
  ASSERT_EQ(places.size(), static_cast<std::size_t>(GR_TILE + 1));
  for (const ArrayPlace& place : places) {
    SCOPED_TRACE(kGraphics[static_cast<std::size_t>(place.id)].description);
    Picture picture = draw_default_picture(place.id);
    EXPECT_EQ(place.width, gdImageSX(picture.get()));
    EXPECT_EQ(place.height, gdImageSY(picture.get()));
    // Clear pixels must match as well: gdImageCopy skips the source's transparent pixels, and the
    // array shows the same clear colour beneath them.
    for (int y = 0; y < place.height; ++y) {
      for (int x = 0; x < place.width; ++x) {
        ASSERT_EQ(pixel(array.get(), place.x + x, place.y + y), pixel(picture.get(), x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(DefaultPictures, ScriptFragmentNamesEveryRectangle) {
  std::vector<ArrayPlace> places;
  draw_default_array(places);
  const std::string text = array_script_fragment(places, "/pix/array.gif");
  EXPECT_NE(text.find("#[ \"/pix/array.gif\" gif\n#0 [0, 0, 15, 20]\n#1 [15, 0, 15, 20]\n"),
            std::string::npos);
  // The second row starts at y 20, right below the 20 pixel high characters, and the tile follows
  // the 100 pixel wide background.
  EXPECT_NE(text.find("\n#$ [0, 20, 100, 30]\n#+ [100, 20, 8, 8]\n"), std::string::npos);
}

}  // namespace
}  // namespace tks::pixgen
