#include "render/palette_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "render/picture.h"

namespace tks {
namespace {

// Random palette pictures: small, with palettes from one colour to full (so
// that colours are matched exactly, allocated and approximated), now and then
// a transparent colour, a clipping rectangle, or pixels past the palette.
class PictureMaker {
 public:
  explicit PictureMaker(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Picture make() {
    Picture picture(gdImageCreate(1 + below(12), 1 + below(12)));
    const int colours = below(4) == 0 ? 250 + below(7) : 1 + below(6);
    for (int i = 0; i < colours; ++i) {
      // Few distinct channel values, so that source colours often exist in the target.
      gdImageColorAllocateAlpha(picture.get(), 60 * below(5), 60 * below(5), 60 * below(5),
                                below(8) == 0 ? 64 : 0);
    }
    const int past_palette = below(5) == 0 ? 2 : 0;
    for (int y = 0; y < picture->sy; ++y) {
      for (int x = 0; x < picture->sx; ++x)
        picture->pixels[y][x] = static_cast<unsigned char>(below(colours + past_palette));
    }
    if (below(3) == 0) gdImageColorTransparent(picture.get(), below(colours));
    if (below(6) == 0)
      gdImageSetClip(picture.get(), below(3), below(3), picture->sx - 1 - below(3),
                     picture->sy - 1 - below(3));
    return picture;
  }

  Picture copy_of(gdImagePtr picture) {
    Picture copy(gdImageCreate(picture->sx, picture->sy));
    gdImagePaletteCopy(copy.get(), picture);
    for (int i = 0; i < gdMaxColors; ++i) copy->open[i] = picture->open[i];
    copy->colorsTotal = picture->colorsTotal;
    copy->transparent = picture->transparent;
    for (int y = 0; y < picture->sy; ++y) {
      for (int x = 0; x < picture->sx; ++x) copy->pixels[y][x] = picture->pixels[y][x];
    }
    gdImageSetClip(copy.get(), picture->cx1, picture->cy1, picture->cx2, picture->cy2);
    return copy;
  }

  int coordinate(int side) { return below(side + 6) - 3; }

 private:
  std::mt19937 random_;  ///< fixed seed: the same cases every run
};

// Pixels and palette, entry by entry.
std::string difference(gdImagePtr expected, gdImagePtr actual) {
  if (expected->colorsTotal != actual->colorsTotal) return "palette sizes differ";
  for (int i = 0; i < expected->colorsTotal; ++i) {
    if (expected->red[i] != actual->red[i] || expected->green[i] != actual->green[i] ||
        expected->blue[i] != actual->blue[i] || expected->alpha[i] != actual->alpha[i] ||
        expected->open[i] != actual->open[i]) {
      return "palette entry " + std::to_string(i) + " differs";
    }
  }
  for (int y = 0; y < expected->sy; ++y) {
    for (int x = 0; x < expected->sx; ++x) {
      if (expected->pixels[y][x] != actual->pixels[y][x]) {
        return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " differs";
      }
    }
  }
  return "";
}

// Random trials: each makes a picture and its copy, `draw` changes the one
// with gd's function and the other with ours, and the two must stay equal.
template <typename Draw>
void expect_as_gd(unsigned seed, int trials, Draw draw) {
  PictureMaker maker(seed);
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Picture expected = maker.make();
    Picture actual = maker.copy_of(expected.get());
    draw(maker, expected.get(), actual.get());
    ASSERT_EQ(difference(expected.get(), actual.get()), "");
  }
}

TEST(PaletteBlit, CopiesAsGdDoesWhateverThePicturesAndRectangle) {
  expect_as_gd(20261216, 3000, [](PictureMaker& maker, gdImagePtr expected, gdImagePtr actual) {
    Picture source = maker.make();
    // Pictures from gd 2.x files may be true colour.
    if (maker.below(5) == 0) gdImagePaletteToTrueColor(source.get());
    const int from_x = maker.coordinate(source->sx), from_y = maker.coordinate(source->sy);
    const int to_x = maker.coordinate(expected->sx), to_y = maker.coordinate(expected->sy);
    const int width = maker.below(source->sx + 3), height = maker.below(source->sy + 3);
    gdImageCopy(expected, source.get(), to_x, to_y, from_x, from_y, width, height);
    blit_pixels(actual, source.get(), to_x, to_y, from_x, from_y, width, height, -1);
  });
}

TEST(PaletteBlit, FillsWithTheTileAsGdDoes) {
  expect_as_gd(1216, 2000, [](PictureMaker& maker, gdImagePtr expected, gdImagePtr actual) {
    Picture tile = maker.make();
    const int x1 = maker.coordinate(expected->sx), y1 = maker.coordinate(expected->sy);
    const int x2 = maker.below(4) == 0 ? x1 : maker.coordinate(expected->sx);
    const int y2 = maker.below(4) == 0 ? y1 : maker.coordinate(expected->sy);
    gdImageSetTile(expected, tile.get());
    gdImageFilledRectangle(expected, x1, y1, x2, y2, gdTiled);
    gdImageSetTile(actual, tile.get());
    fill_with_tile(actual, x1, y1, x2, y2);
  });
}

TEST(PaletteBlit, CopyWithinOnePictureIsLeftToGd) {
  PictureMaker maker(7);
  Picture expected = maker.make();
  Picture actual = maker.copy_of(expected.get());
  gdImageCopy(expected.get(), expected.get(), 1, 1, 0, 0, 4, 4);
  blit_pixels(actual.get(), actual.get(), 1, 1, 0, 0, 4, 4, -1);
  EXPECT_EQ(difference(expected.get(), actual.get()), "");
}

}  // namespace
}  // namespace tks
