/*
 * Draws on true-colour pictures by reading and writing gd's pixel rows directly. Copies and tiles
 * share one path: source_colour fetches a pixel or says to skip it, and blend_pixel lays it over
 * the target. Colorizing and the change to a palette each work on a finished picture, the first in
 * place and the second into a new one. Direct access bypasses gd's own bounds checks, so
 * coordinates must be clipped or known to fit before a pixel is touched.
 */
#include "render/true_colour.h"

#include <algorithm>
#include <unordered_map>

#include "render/picture_copy.h"

namespace tks {

namespace {

// The source pixel at (x, y) as a gd true colour with alpha; -1 when it
// leaves the target alone.
int source_colour(gdImagePtr source, int x, int y, int invisible) {
  int colour = 0;
  if (source->trueColor) {
    colour = source->tpixels[y][x];
    // The whole value is compared, alpha included. A picture without a transparent colour holds -1
    // there, which no pixel equals.
    if (colour == source->transparent) return -1;
  } else {
    const int index = source->pixels[y][x];
    if (index == source->transparent) return -1;
    colour = gdTrueColorAlpha(source->red[index], source->green[index], source->blue[index],
                              source->alpha[index]);
  }
  // `invisible` has alpha 0, so it matches opaque pixels only; a half-clear pixel of the same
  // colour is still drawn. With -1 it matches nothing, as colours are not negative.
  if (gdTrueColorGetAlpha(colour) == kClear || colour == invisible) return -1;
  return colour;
}

void blend_pixel(gdImagePtr target, int x, int y, int colour) {
  int& pixel = target->tpixels[y][x];
  // An opaque pixel simply replaces the one beneath, which spares the blend.
  pixel = gdTrueColorGetAlpha(colour) == kOpaque ? colour : gdAlphaBlend(pixel, colour);
}

}  // namespace

Picture create_true_colour_picture(std::int64_t width, std::int64_t height, int fill) {
  // The size is tested while still 64 bits wide, so a huge value cannot shrink into a valid int in
  // the casts below.
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
  Picture picture(gdImageCreateTrueColor(static_cast<int>(width), static_cast<int>(height)));
  if (!picture) return nullptr;
  // Stored directly rather than drawn, so that the alpha of `fill` is kept instead of being
  // blended over gd's initial black.
  for (int y = 0; y < picture->sy; ++y) std::fill_n(picture->tpixels[y], picture->sx, fill);
  gdImageAlphaBlending(picture.get(), 1);
  gdImageSaveAlpha(picture.get(), 1);
  return picture;
}

void blend_rectangle(gdImagePtr target, gdImagePtr source, int to_x, int to_y, int from_x, int from_y,
                     int width, int height, int invisible) {
  // Nothing is clipped here: a rectangle that leaves either picture would reach outside its pixel
  // rows.
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int colour = source_colour(source, from_x + column, from_y + row, invisible);
      if (colour >= 0) blend_pixel(target, to_x + column, to_y + row, colour);
    }
  }
}

void tile_rectangle(gdImagePtr target, gdImagePtr source, std::int64_t from_x, std::int64_t from_y,
                    std::int64_t from_width, std::int64_t from_height, int x1, int y1, int x2, int y2,
                    int invisible) {
  // An empty tile draws nothing, and the remainders below never divide by zero.
  if (from_width <= 0 || from_height <= 0) return;
  // The corners may come in either order. On a target 10 wide, 12 and -3 become 0 and 9. Clipping
  // at 0 also keeps the remainders from going negative.
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), target->sx - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), target->sy - 1);
  for (int y = top; y <= bottom; ++y) {
    // With from_y 4 and a tile height of 3, target row 7 takes source row 4 + 1 = 5.
    const std::int64_t sy = from_y + y % from_height;
    if (sy < 0 || sy >= source->sy) continue;
    for (int x = left; x <= right; ++x) {
      const std::int64_t sx = from_x + x % from_width;
      if (sx < 0 || sx >= source->sx) continue;
      const int colour = source_colour(source, static_cast<int>(sx), static_cast<int>(sy), invisible);
      if (colour >= 0) blend_pixel(target, x, y, colour);
    }
  }
}

void colorize_true_colour(gdImagePtr picture, int red, int green, int blue) {
  if (picture == nullptr || !picture->trueColor) return;
  int ink = -1;
  long darkest = 0;
  for (int y = 0; y < picture->sy; ++y) {
    for (int x = 0; x < picture->sx; ++x) {
      const int colour = picture->tpixels[y][x];
      if (colour == picture->transparent || gdTrueColorGetAlpha(colour) == kClear) continue;
      const long r = gdTrueColorGetRed(colour), g = gdTrueColorGetGreen(colour), b = gdTrueColorGetBlue(colour);
      const long distance = r * r + g * g + b * b;
      // The strict comparison keeps the first colour met on a tie: (10, 0, 0) and (0, 10, 0) both
      // measure 100.
      if (ink < 0 || distance < darkest) {
        // The alpha is dropped, so that half-clear edge pixels of the ink match it in the second
        // pass. That pass has to wait, because the darkest colour is known only after the whole
        // scan.
        ink = colour & 0xFFFFFF;
        darkest = distance;
      }
    }
  }
  // No visible pixel was found, so there is nothing to colour.
  if (ink < 0) return;
  for (int y = 0; y < picture->sy; ++y) {
    for (int x = 0; x < picture->sx; ++x) {
      int& colour = picture->tpixels[y][x];
      if (colour == picture->transparent || gdTrueColorGetAlpha(colour) == kClear || (colour & 0xFFFFFF) != ink) {
        continue;
      }
      colour = gdTrueColorAlpha(red, green, blue, gdTrueColorGetAlpha(colour));
    }
  }
}

Picture palette_form(gdImagePtr picture) {
  Picture palette(gdImageCreate(picture->sx, picture->sy));
  if (!palette) return nullptr;
  std::unordered_map<int, int> entries;  // colour (every clear one as kClear << 24) to entry
  for (int y = 0; y < picture->sy; ++y) {
    for (int x = 0; x < picture->sx; ++x) {
      int colour = picture->tpixels[y][x];
      // Clear pixels can differ in red, green and blue; giving them one key makes them share a
      // single entry.
      if (gdTrueColorGetAlpha(colour) == kClear) colour = kClear << 24;
      // The number of colours so far is the index that gd gives to the next one, so the map and
      // the palette stay in step.
      auto [entry, is_new] = entries.try_emplace(colour, palette->colorsTotal);
      if (is_new) {
        // A 257th colour does not fit. The exact palette is abandoned, and gd reduces the whole
        // picture without dithering.
        if (palette->colorsTotal == gdMaxColors) return Picture(gdImageCreatePaletteFromTrueColor(picture, 0, gdMaxColors));
        gdImageColorAllocateAlpha(palette.get(), gdTrueColorGetRed(colour), gdTrueColorGetGreen(colour),
                                  gdTrueColorGetBlue(colour), gdTrueColorGetAlpha(colour));
        if (colour == kClear << 24) gdImageColorTransparent(palette.get(), entry->second);
      }
      palette->pixels[y][x] = static_cast<unsigned char>(entry->second);
    }
  }
  return palette;
}

}  // namespace tks
