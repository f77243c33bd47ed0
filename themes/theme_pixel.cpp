// Pixel: the characters of a five by seven dot font, every dot a block of
// gold with a dark shadow below it to the right, so they read on light and on
// dark pages alike.
#include "themes/dot_font.h"
#include "themes/themes.h"

namespace tks::themes {

namespace {

constexpr int kBlock = 3, kTop = 3, kHeight = kTop + 7 * kBlock + 3;
// The shadow in a dark grey of little hue, so that it suits blocks of any colour.
constexpr Rgb kShadow{66, 58, 54};

const std::vector<Rgb> kColours = {kShadow};

// `glyph` with one free block column on its left and its shadow on the right,
// its top row `top` pixels down a picture `height` tall.
Master blocks(const DotGlyph& glyph, int top = kTop, int height = kHeight) {
  Canvas c((dot_width(glyph) + 1) * kBlock + 1, height);
  for (const bool shadow : {true, false}) {
    for_each_dot(glyph, [&](int column, int row, bool lit) {
      if (!lit) return;
      // Whole pixels: a block cut clean keeps its size and leaves its shadow showing.
      const double x = column * kBlock + 1 + (shadow ? 1 : 0), y = top + row * kBlock + (shadow ? 1 : 0);
      if (shadow) {
        c.rect(x, y, x + kBlock, y + kBlock, kShadow);
        return;
      }
      c.rect(x, y, x + kBlock, y + kBlock, kInk);
    });
  }
  return c.finish(kColours);
}

// A square bracket two blocks wide: head opens, tail closes.
const DotGlyph kOpen = {"##", "#.", "#.", "#.", "#.", "#.", "##"};
const DotGlyph kClose = {"##", ".#", ".#", ".#", ".#", ".#", "##"};

// The bracket turned for a column: head opens downwards, tail closes upwards.
const DotGlyph kCap = {"#####", "#...#"};
const DotGlyph kCup = {"#...#", "#####"};

// A column's short glyph with two pixels above and below it, the shadow included.
Master column_blocks(const DotGlyph& glyph) {
  constexpr int kMargin = 2;
  return blocks(glyph, kMargin, static_cast<int>(glyph.size()) * kBlock + 2 * kMargin);
}

}  // namespace

ThemePictures draw_pixel_column(const Fonts&) {
  ThemePictures pictures;
  for (int id = 0; id <= GR_COMMA; ++id) {
    const bool letter = id <= 9 || id == GR_TIME || id == GR_ZONE;
    pictures[static_cast<std::size_t>(id)] =
        letter ? blocks(dot_glyph(id)) : column_blocks(column_dot_glyph(id));
  }
  pictures[GR_HEAD] = column_blocks(kCap);
  pictures[GR_TAIL] = column_blocks(kCup);
  return pictures;
}

ThemePictures draw_pixel(const Fonts&) {
  ThemePictures pictures;
  for (int id = 0; id <= GR_COMMA; ++id) pictures[static_cast<std::size_t>(id)] = blocks(dot_glyph(id));
  pictures[GR_HEAD] = blocks(kOpen);
  pictures[GR_TAIL] = blocks(kClose);
  return pictures;
}

}  // namespace tks::themes
