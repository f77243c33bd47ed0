/*
 * Checks rectangle copying by reading single pixels back from small pictures, where each source
 * column has its own colour and so shows which column landed where. One table covers clipping at
 * both pictures' edges, up to positions near the limits of int. Two further tests look at palette
 * indices rather than colours, because a transparent entry and a solid one may look alike. The
 * last two pin the size limits at their borders.
 */
#include "render/picture_copy.h"

#include <gtest/gtest.h>

#include <climits>

#include "render/test_pictures.h"

namespace tks {
namespace {

using namespace tks::testing;

constexpr Rgb kColumn[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};

// 4 by 3, every column its own colour.
Picture striped_source() {
  // The whole picture starts in column 0's colour, so the loop paints from column 1 on.
  Picture source = solid_picture(4, 3, kColumn[0]);
  for (int x = 1; x < 4; ++x) paint(source.get(), x, 0, 1, 3, kColumn[x]);
  return source;
}

TEST(CopyRectangle, ClipsToSourceAndTargetWhateverTheRectangle) {
  struct Case {
    const char* name;
    Rectangle from;
    std::int64_t to_x, to_y;
    // Spots expected to stay white matter as much as the coloured ones: they show that nothing was
    // written beyond the clipped rectangle.
    std::vector<std::tuple<int, int, Rgb>> spots;  // in the 5 by 5 target
  };
  // In "huge everything" the start INT_MIN is raised to 0, which moves the target position from
  // INT_MIN + 1 to 1, and the length shrinks to the source's 4 columns and 3 rows. The copy thus
  // fills columns 1 to 4 and rows 1 to 3, leaving (4, 4) white. In 32-bit arithmetic these sums
  // would overflow.
  const Case cases[] = {
      {"whole", {0, 0, 4, 3}, 1, 1, {{1, 1, kColumn[0]}, {4, 3, kColumn[3]}, {0, 0, kWhite}, {1, 4, kWhite}}},
      {"hanging over the source's left",
       {-2, 0, 4, 3},
       0,
       0,
       {{0, 0, kWhite}, {1, 2, kWhite}, {2, 0, kColumn[0]}, {3, 2, kColumn[1]}, {4, 0, kWhite}}},
      {"hanging over the source's bottom right",
       {2, 1, 10, 10},
       0,
       0,
       {{0, 0, kColumn[2]}, {1, 1, kColumn[3]}, {2, 0, kWhite}, {0, 2, kWhite}}},
      {"negative target position",
       {0, 0, 4, 3},
       -1,
       -1,
       {{0, 0, kColumn[1]}, {2, 1, kColumn[3]}, {3, 0, kWhite}, {0, 2, kWhite}}},
      {"past the target's corner", {0, 0, 4, 3}, 4, 4, {{4, 4, kColumn[0]}, {3, 4, kWhite}, {4, 3, kWhite}}},
      {"zero sized", {0, 0, 0, 0}, 0, 0, {{0, 0, kWhite}}},
      {"negative size", {3, 2, -3, -2}, 0, 0, {{0, 0, kWhite}}},
      {"wholly outside the source", {10, 10, 4, 3}, 0, 0, {{0, 0, kWhite}}},
      {"wholly outside the target", {0, 0, 4, 3}, -4, 0, {{0, 0, kWhite}}},
      {"huge everything",
       {INT_MIN, INT_MIN, 4LL * INT_MAX, 4LL * INT_MAX},
       INT_MIN + 1LL,
       INT_MIN + 1LL,
       {{0, 0, kWhite}, {1, 1, kColumn[0]}, {4, 3, kColumn[3]}, {4, 4, kWhite}}},
      {"huge rectangle at the origin",
       {0, 0, INT_MAX, INT_MAX},
       0,
       0,
       {{0, 0, kColumn[0]}, {3, 2, kColumn[3]}, {4, 0, kWhite}}},
  };
  Picture source = striped_source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh target for each case, so no pixel of an earlier copy can satisfy a check.
    Picture target = solid_picture(5, 5, kWhite);
    copy_rectangle(target.get(), source.get(), c.from, c.to_x, c.to_y);
    for (const auto& [x, y, colour] : c.spots) EXPECT_EQ(pixel(target.get(), x, y), colour) << x << ", " << y;
  }
}

TEST(CopyRectangle, InvisibleColourFindsTheTargetsTransparentEntry) {
  Picture target = solid_picture(3, 1, Rgb{7, 17, 37});
  gdImageColorTransparent(target.get(), 0);
  Picture source = solid_picture(3, 1, Rgb{7, 17, 37});
  paint(source.get(), 2, 0, 1, 1, kBlack);
  copy_rectangle(target.get(), source.get(), {0, 0, 3, 1}, 0, 0);
  EXPECT_EQ(gdImageGetTransparent(target.get()), 0);
  EXPECT_EQ(gdImageGetPixel(target.get(), 0, 0), 0);
  EXPECT_EQ(pixel(target.get(), 2, 0), kBlack);
  // The invisible colour's entry and black. Had the copy passed over the transparent entry, it
  // would have allocated 7, 17, 37 a second time and the total would be 3.
  EXPECT_EQ(gdImageColorsTotal(target.get()), 2);
}

// The counter layer's palette runs out: a dark colour's closest entry is the
// invisible one, but a solid pixel must never become a hole. Palette and true
// colour sources alike; an exact match of the invisible colour still does.
TEST(CopyRectangle, AFullPaletteNeverTurnsASolidPixelIntoAHole) {
  for (const bool true_colour : {false, true}) {
    SCOPED_TRACE(true_colour ? "true colour source" : "palette source");
    Picture target(gdImageCreate(2, 1));
    // The first colour allocated gets index 0, which is also what a new palette picture's pixels
    // hold; a black pixel that was never written would therefore fail the check below too.
    const int invisible = gdImageColorAllocate(target.get(), 7, 17, 37);
    gdImageColorTransparent(target.get(), invisible);
    // Every other entry far from black.
    for (int i = 1; i < gdMaxColors; ++i) gdImageColorAllocate(target.get(), 255, 255, i);
    // Black is at squared distance 49 + 289 + 1369 = 1707 from the invisible colour, but 130051
    // from the nearest other entry, 255, 255, 1. A plain closest-colour search would pick the
    // invisible one.
    Picture source(gdImageCreate(2, 1));
    gdImageSetPixel(source.get(), 0, 0, gdImageColorAllocate(source.get(), 0, 0, 0));
    gdImageSetPixel(source.get(), 1, 0, gdImageColorAllocate(source.get(), 7, 17, 37));
    // Converts in place, so both rounds copy the same two colours, the second time as true-colour
    // values instead of palette indices.
    if (true_colour) gdImagePaletteToTrueColor(source.get());
    copy_rectangle(target.get(), source.get(), {0, 0, 2, 1}, 0, 0);
    EXPECT_NE(gdImageGetPixel(target.get(), 0, 0), invisible);
    EXPECT_EQ(gdImageGetPixel(target.get(), 1, 0), invisible);
    EXPECT_EQ(gdImageGetTransparent(target.get()), invisible);
  }
}

// 4096 x 4096 is exactly the cap of 16777216 pixels, and one more row exceeds it. 65535 x 256
// stays 256 pixels below, while 65536 x 1 has few pixels but fails on its side.
TEST(CopyRectangle, PictureSizeAllowedUpToTheAreaCap) {
  EXPECT_TRUE(picture_size_allowed(4096, 4096));
  EXPECT_FALSE(picture_size_allowed(4096, 4097));
  EXPECT_TRUE(picture_size_allowed(65535, 256));
  EXPECT_FALSE(picture_size_allowed(65536, 1));
  EXPECT_FALSE(picture_size_allowed(0, 1));
}

// A refusal is a null Picture, which tests as false.
TEST(CopyRectangle, CreatePictureRefusesSizesAGifCannotHold) {
  EXPECT_TRUE(create_picture(65535, 1));
  EXPECT_FALSE(create_picture(65536, 1));
  EXPECT_FALSE(create_picture(1, 0));
  EXPECT_FALSE(create_picture(-5, 3));
}

}  // namespace
}  // namespace tks
