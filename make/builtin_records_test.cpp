// Written pictures read back: testdata/tksdefaults.c is what the writers make of
// the test pictures, and it is compiled here the way a customized build
// compiles a site's file, so the record order and the converter meet.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include "make/defaults_source.h"
#include "make/sample_pictures.h"
#include "render/legacy_image.h"
#include "script/tables.h"

namespace tks {
namespace written {
using gdImage = LegacyImage;
using gdImagePtr = LegacyImage*;
// This constant and the two aliases above must come before the include: the included text then
// finds them in this namespace, and its gdImage means LegacyImage instead of the gd library's
// type.
constexpr int GRAPHICS = kGraphicCount;
#include "make/testdata/tksdefaults.c"
}  // namespace written

namespace {

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// gives "", which fails that comparison.
std::string golden_source() {
  std::ifstream in(TKS_MAKE_TESTDATA_DIR "/tksdefaults.c", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Expects `converted` to show the `rect` of `source` with the palette of `source`.
void expect_same_picture(gdImagePtr converted, gdImagePtr source, const PictureRect& rect) {
  // A failed ASSERT leaves only this helper, before the null pointer is used below; the calling
  // test goes on.
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(gdImageSX(converted), rect.width);
  EXPECT_EQ(gdImageSY(converted), rect.height);
  EXPECT_EQ(gdImageColorsTotal(converted), gdImageColorsTotal(source));
  EXPECT_EQ(gdImageGetTransparent(converted), gdImageGetTransparent(source));
  // The open flags are compared for every palette slot, the colours only for slots below the
  // source's colour total.
  for (int i = 0; i < gdMaxColors; ++i) {
    EXPECT_EQ(converted->open[i], source->open[i]) << i;
    if (i >= gdImageColorsTotal(source)) continue;
    EXPECT_EQ(gdImageRed(converted, i), gdImageRed(source, i)) << i;
    EXPECT_EQ(gdImageGreen(converted, i), gdImageGreen(source, i)) << i;
    EXPECT_EQ(gdImageBlue(converted, i), gdImageBlue(source, i)) << i;
  }
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      // The converted picture starts at 0,0 while the source is read from the corner of `rect`:
      // for {10, 5, 4, 2} its pixel 0,0 is compared with 10,5 of the array picture.
      EXPECT_EQ(gdImagePalettePixel(converted, x, y), gdImagePalettePixel(source, rect.x + x, rect.y + y))
          << x << "," << y;
    }
  }
}

// Calls the writers in the order make mode uses: opening, image blocks by rising id, then the
// table.
TEST(BuiltinRecords, WritersProduceTheCompiledFile) {
  const Picture digit = sample_pictures::two_by_three();
  const Picture array = sample_pictures::array_picture();
  tks::StringSink out;
  write_defaults_source_opening(out);
  write_image_block(out, 0, *digit, {0, 0, 2, 3});
  // Width 0 makes this an empty picture that still gets its block.
  write_image_block(out, GR_DASH, *array, {1, 1, 0, 2});
  write_image_block(out, GR_TIME, *array, {10, 5, 4, 2});
  // Must name exactly the ids whose blocks were written above, since the table is made from these
  // flags.
  std::array<bool, kBuiltinGraphicCount> written{};
  written[0] = written[GR_DASH] = written[GR_TIME] = true;
  write_default_table(out, written);
  EXPECT_EQ(out.str(), golden_source());
}

// Goes the other way: takes the records compiled from the golden file, converts them and compares
// them with the pictures they were written from.
TEST(BuiltinRecords, CompiledRecordsConvertBackToThePictures) {
  const Picture digit = sample_pictures::two_by_three();
  const Picture array = sample_pictures::array_picture();
  std::string problem;
  const Picture digit_back = convert_legacy_image(*written::defaultimage[0], problem);
  expect_same_picture(digit_back.get(), digit.get(), {0, 0, 2, 3});
  const Picture time_back = convert_legacy_image(*written::defaultimage[GR_TIME], problem);
  expect_same_picture(time_back.get(), array.get(), {10, 5, 4, 2});
}

TEST(BuiltinRecords, EmptyPictureCompilesAndIsLeftOut) {
  std::string problem;
  // The dash was written with the rectangle {1, 1, 0, 2}, so the converter returns null and names
  // the size as 0x2.
  EXPECT_EQ(convert_legacy_image(*written::defaultimage[GR_DASH], problem), nullptr);
  EXPECT_EQ(problem, "its size is 0x2");
  for (int id = 0; id < kGraphicCount; ++id) {
    // The dash counts here although its conversion fails: it has a record, only not a usable one.
    // The other slots must be null.
    const bool has_record = id == 0 || id == GR_DASH || id == GR_TIME;
    EXPECT_EQ(written::defaultimage[id] != nullptr, has_record) << id;
  }
}

}  // namespace
}  // namespace tks
