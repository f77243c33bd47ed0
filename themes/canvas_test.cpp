// The ink stays apart from the ground it is drawn on: finished at either
// density, a pixel is the ink's one entry, a colour of the ground, or clear,
// never a blend of ink and ground that colorize could not reach.
#include "themes/canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using namespace tks::themes;
using tks::Picture;

std::set<std::tuple<int, int, int>> colours_of(gdImagePtr picture, int& ink) {
  std::set<std::tuple<int, int, int>> found;
  ink = 0;
  for (int y = 0; y < gdImageSY(picture); ++y) {
    for (int x = 0; x < gdImageSX(picture); ++x) {
      const int index = gdImageGetPixel(picture, x, y);
      if (index == gdImageGetTransparent(picture)) continue;
      const Rgb c{gdImageRed(picture, index), gdImageGreen(picture, index), gdImageBlue(picture, index)};
      ink += c == kInkEntry;
      found.insert({c.red, c.green, c.blue});
    }
  }
  return found;
}

TEST(Canvas, InkNeverBlendsWithItsGround) {
  const Rgb ground{62, 62, 68}, rim{200, 200, 210};
  Canvas c(20, 16);
  c.rounded_rect(0, 0, 20, 16, 4, ground);
  c.rect(0, 0, 20, 1, rim);
  c.disc(6.3, 8.2, 3.1, kInk);
  c.polygon({{11.2, 3.1}, {17.6, 4.4}, {13.3, 13.7}}, kInk);
  // A ramp from the ground to white offers every blend the reduction could want.
  std::vector<Rgb> palette = ramp(ground, {255, 255, 255}, 12);
  palette.push_back(rim);
  const Master master = c.finish(palette);
  for (const int density : kDensities) {
    SCOPED_TRACE(density);
    const Picture picture = master.picture(density);
    ASSERT_TRUE(picture);
    EXPECT_EQ(gdImageSX(picture.get()), 20 * density);
    EXPECT_EQ(gdImageSY(picture.get()), 16 * density);
    int ink = 0;
    const auto found = colours_of(picture.get(), ink);
    EXPECT_GT(ink, 10 * density * density);
    const std::set<std::tuple<int, int, int>> allowed = {
        {ground.red, ground.green, ground.blue}, {rim.red, rim.green, rim.blue}, {0, 0, 0}};
    for (const auto& colour : found) {
      EXPECT_TRUE(allowed.count(colour)) << std::get<0>(colour) << " " << std::get<1>(colour) << " "
                                         << std::get<2>(colour);
    }
  }
}

TEST(Canvas, GroundDrawnOverInkHidesIt) {
  Canvas c(8, 8);
  c.rect(0, 0, 8, 8, kInk);
  c.rect(0, 4, 8, 8, {120, 120, 120});
  const Picture picture = c.finish({{120, 120, 120}}).picture(1);
  ASSERT_TRUE(picture);
  int ink = 0;
  colours_of(picture.get(), ink);
  EXPECT_EQ(ink, 8 * 4);
}

}  // namespace
