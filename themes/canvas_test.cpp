// The ink stays apart from the ground it is drawn on: finished at either
// density, a pixel is the ink's one entry, a colour of the ground, or clear,
// never a blend of ink and ground that colorize could not reach. Finished
// smooth (PNG), a pixel's alpha is how much of it is covered.
#include "themes/canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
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

TEST(Canvas, SmoothPictureCoversEachPixelByWhatIsDrawnOnIt) {
  const Rgb ground{100, 100, 100}, ink{200, 0, 0};
  Canvas c(4, 2);
  c.rect(0, 0, 0.5, 1, kInk);         // half of (0, 0), on nothing
  c.rect(1, 0, 3, 1, ground);
  c.rect(1, 0, 1.25, 1, kInk);        // a quarter of (1, 0), on the ground
  c.rect(2.25, 0, 3, 1, kInk);        // three quarters of (2, 0), on the ground
  c.rect(3, 0, 4, 1, kInkEntry);      // a ground of the ink's own colour
  c.rect(1, 1, 2, 2, kClear);         // a ground of the invisible colour
  c.rect(2, 1, 2.5, 2, ground);       // half of (2, 1), on nothing
  const Master master = c.finish({ground});
  const Picture for_colorize = master.smooth_picture(1, std::nullopt);
  const Picture in_ink = master.smooth_picture(1, ink);
  ASSERT_TRUE(for_colorize && in_ink);
  struct Case {
    int x, y;
    int for_colorize;  // gd true colour with alpha
    int in_ink;
  };
  const Case cases[] = {
      // Ink on nothing: its colour, the page showing through half of it.
      {0, 0, gdTrueColorAlpha(0, 0, 0, 64), gdTrueColorAlpha(200, 0, 0, 64)},
      // Ink on the ground: for colorize, whichever covers most; in its colour, the blend.
      {1, 0, gdTrueColorAlpha(100, 100, 100, 0), gdTrueColorAlpha(125, 75, 75, 0)},
      {2, 0, gdTrueColorAlpha(0, 0, 0, 0), gdTrueColorAlpha(175, 25, 25, 0)},
      // No ground takes the ink's colour or the invisible one.
      {3, 0, gdTrueColorAlpha(0, 0, 1, 0), gdTrueColorAlpha(0, 0, 1, 0)},
      {1, 1, gdTrueColorAlpha(7, 17, 38, 0), gdTrueColorAlpha(7, 17, 38, 0)},
      {2, 1, gdTrueColorAlpha(100, 100, 100, 64), gdTrueColorAlpha(100, 100, 100, 64)},
      {0, 1, gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent), gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + ", " + std::to_string(k.y));
    EXPECT_EQ(gdImageGetTrueColorPixel(for_colorize.get(), k.x, k.y), k.for_colorize);
    EXPECT_EQ(gdImageGetTrueColorPixel(in_ink.get(), k.x, k.y), k.in_ink);
  }
  const Picture twice = master.smooth_picture(2, std::nullopt);
  ASSERT_TRUE(twice);
  EXPECT_EQ(gdImageSX(twice.get()), 8);
  // At twice the size the half-covered pixel is one whole pixel of ink and one clear.
  EXPECT_EQ(gdImageGetTrueColorPixel(twice.get(), 0, 0), gdTrueColorAlpha(0, 0, 0, 0));
  EXPECT_EQ(gdTrueColorGetAlpha(gdImageGetTrueColorPixel(twice.get(), 1, 0)), gdAlphaTransparent);
}

}  // namespace
