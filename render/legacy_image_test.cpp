/*
 * Tests the conversion of 1.x records on one small hand-made record. SmallRecord builds a valid
 * one; the tests convert it as it is, without its transparent index, or with a single member
 * spoiled, and compare the picture or the reason given.
 */
#include "render/legacy_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tks {
namespace {

/// A 2x3 record of three colours, entry 1 freed, entry 2 transparent:
///   0 2 / 2 0 / 1 7   (7 lies beyond the colours in use)
struct SmallRecord {
  unsigned char row0[2] = {0, 2};
  unsigned char row1[2] = {2, 0};
  unsigned char row2[2] = {1, 7};
  // These pointers lead into this same object, and record.pixels leads to them, so a copy of a
  // SmallRecord would still refer to the rows of the first one.
  unsigned char* rows[3] = {row0, row1, row2};
  LegacyImage record{};

  SmallRecord() {
    record.pixels = rows;
    record.sx = 2;
    record.sy = 3;
    record.colorsTotal = 3;
    const int reds[] = {255, 10, 0}, greens[] = {255, 20, 0}, blues[] = {255, 30, 200};
    for (int i = 0; i < 3; ++i) {
      record.red[i] = reds[i];
      record.green[i] = greens[i];
      record.blue[i] = blues[i];
    }
    // Entry 1 is open although it lies below colorsTotal, which makes a gap inside the palette; 3
    // to 255 are open because they were never used.
    for (int i = 0; i < kLegacyPaletteSize; ++i) record.open[i] = i >= 3 || i == 1;
    record.transparent = 2;
  }
};

TEST(LegacyImage, ConvertsSizePalettePixelsAndTransparency) {
  SmallRecord small;
  // Starts non-empty to show that a successful conversion clears it.
  std::string problem = "stale";
  const Picture picture = convert_legacy_image(small.record, problem);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(gdImageTrueColor(picture.get()));
  EXPECT_EQ(gdImageSX(picture.get()), 2);
  EXPECT_EQ(gdImageSY(picture.get()), 3);
  // Still 3 with entry 1 freed: freeing an entry marks it open but does not lower the total.
  EXPECT_EQ(gdImageColorsTotal(picture.get()), 3);
  EXPECT_EQ(gdImageGetTransparent(picture.get()), 2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The freed entry is compared too; it keeps its colour of 10, 20, 30.
    EXPECT_EQ(gdImageRed(picture.get(), i), small.record.red[i]);
    EXPECT_EQ(gdImageGreen(picture.get(), i), small.record.green[i]);
    EXPECT_EQ(gdImageBlue(picture.get(), i), small.record.blue[i]);
  }
  for (int i = 0; i < kLegacyPaletteSize; ++i) EXPECT_EQ(picture->open[i], small.record.open[i]) << i;
  // Includes the 7 in the last row, which must arrive unchanged though only three colours are in
  // use.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(gdImagePalettePixel(picture.get(), x, y), small.rows[y][x]) << x << "," << y;
  }
}

TEST(LegacyImage, RecordWithoutTransparencyHasNone) {
  SmallRecord small;
  small.record.transparent = -1;
  std::string problem;
  const Picture picture = convert_legacy_image(small.record, problem);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdImageGetTransparent(picture.get()), -1);
}

TEST(LegacyImage, RecordsThatCannotBePicturesAreRefused) {
  struct Case {
    const char* name;
    // Takes the whole SmallRecord and not just its record, so that a case can also clear one of
    // the row pointers.
    std::function<void(SmallRecord&)> spoil;
    const char* problem;
  };
  // The numeric cases sit mostly just outside the limits: 0 to 256 colours and a transparent index
  // of -1 to 255 are accepted, so 257, -1 colours, 256 and -2 are refused.
  const std::vector<Case> cases = {
      {"zero width", [](SmallRecord& s) { s.record.sx = 0; }, "its size is 0x3"},
      {"zero height", [](SmallRecord& s) { s.record.sy = 0; }, "its size is 2x0"},
      {"negative width", [](SmallRecord& s) { s.record.sx = -4; }, "its size is -4x3"},
      {"no rows", [](SmallRecord& s) { s.record.pixels = nullptr; }, "it has no pixel rows"},
      {"a row missing", [](SmallRecord& s) { s.rows[1] = nullptr; }, "its row 1 is missing"},
      {"too many colours", [](SmallRecord& s) { s.record.colorsTotal = 257; }, "it has 257 colours"},
      {"negative colours", [](SmallRecord& s) { s.record.colorsTotal = -1; }, "it has -1 colours"},
      {"transparent beyond the palette", [](SmallRecord& s) { s.record.transparent = 256; },
       "its transparent index is 256"},
      {"transparent below -1", [](SmallRecord& s) { s.record.transparent = -2; },
       "its transparent index is -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that one spoiled member cannot hide the problem of the next.
    SmallRecord small;
    c.spoil(small);
    std::string problem;
    EXPECT_EQ(convert_legacy_image(small.record, problem), nullptr);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace tks
