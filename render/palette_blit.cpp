#include "render/palette_blit.h"

#include <algorithm>
#include <array>

namespace tks {

namespace {

// Whether the rectangle of `width` x `height` at (x, y) lies wholly inside
// the picture's clipping rectangle, where gd reads and writes every pixel.
bool inside_clip(gdImagePtr picture, int x, int y, int width, int height) {
  return x >= picture->cx1 && y >= picture->cy1 && static_cast<long>(x) + width - 1 <= picture->cx2 &&
         static_cast<long>(y) + height - 1 <= picture->cy2;
}

// gd's closest entry (the first of the smallest distance), passing over
// open entries and `invisible`; -1 when there is none.
int closest_visible(gdImagePtr target, int red, int green, int blue, int alpha, int invisible) {
  int closest = -1;
  long best = 0;
  for (int i = 0; i < target->colorsTotal; ++i) {
    if (target->open[i] || i == invisible) continue;
    const long dr = target->red[i] - red, dg = target->green[i] - green, db = target->blue[i] - blue,
               da = target->alpha[i] - alpha;
    const long distance = dr * dr + dg * dg + db * db + da * da;
    if (closest < 0 || distance < best) {
      closest = i;
      best = distance;
    }
  }
  return closest;
}

// A true-colour source, pixel by pixel as gd copies it (no colour is
// remembered: each pixel is matched again).
void blit_true_colour(gdImagePtr target, gdImagePtr source, int to_x, int to_y, int from_x, int from_y,
                      int width, int height, int invisible) {
  for (int row = 0; row < height; ++row) {
    const int* from = source->tpixels[from_y + row] + from_x;
    unsigned char* to = target->pixels[to_y + row] + to_x;
    for (int column = 0; column < width; ++column) {
      const int colour = from[column];
      if (colour == source->transparent) continue;
      to[column] = static_cast<unsigned char>(
          resolve_copied_colour(target, gdTrueColorGetRed(colour), gdTrueColorGetGreen(colour),
                                gdTrueColorGetBlue(colour), gdTrueColorGetAlpha(colour), invisible));
    }
  }
}

}  // namespace

int resolve_copied_colour(gdImagePtr target, int red, int green, int blue, int alpha, int invisible) {
  const int index = gdImageColorResolveAlpha(target, red, green, blue, alpha);
  if (invisible < 0 || index != invisible) return index;
  const bool exact = target->red[index] == red && target->green[index] == green &&
                     target->blue[index] == blue && target->alpha[index] == alpha;
  if (exact) return index;
  const int closest = closest_visible(target, red, green, blue, alpha, invisible);
  return closest >= 0 ? closest : index;
}

void blit_pixels(gdImagePtr target, gdImagePtr source, int to_x, int to_y, int from_x, int from_y, int width,
                 int height, int invisible) {
  // Anything but palette targets and a rectangle inside both pictures is left
  // to gd: there it reads zeros and drops pixels one by one.
  if (target == source || target->trueColor || width <= 0 || height <= 0 ||
      !inside_clip(source, from_x, from_y, width, height) ||
      !inside_clip(target, to_x, to_y, width, height)) {
    gdImageCopy(target, source, to_x, to_y, from_x, from_y, width, height);
    return;
  }
  if (source->trueColor) {
    blit_true_colour(target, source, to_x, to_y, from_x, from_y, width, height, invisible);
    return;
  }
  std::array<int, gdMaxColors> target_colour;
  target_colour.fill(-1);
  const int clear = source->transparent;
  for (int row = 0; row < height; ++row) {
    const unsigned char* from = source->pixels[from_y + row] + from_x;
    unsigned char* to = target->pixels[to_y + row] + to_x;
    for (int column = 0; column < width; ++column) {
      const int colour = from[column];
      if (colour == clear) continue;
      int& mapped = target_colour[static_cast<std::size_t>(colour)];
      if (mapped < 0) {
        mapped = resolve_copied_colour(target, source->red[colour], source->green[colour],
                                       source->blue[colour], source->alpha[colour], invisible);
      }
      to[column] = static_cast<unsigned char>(mapped);
    }
  }
}

void fill_with_tile(gdImagePtr picture, int x1, int y1, int x2, int y2) {
  const gdImagePtr tile = picture->tile;
  // gd reads the tile through its clipping rectangle too: zeros outside it.
  if (tile == nullptr || picture->trueColor || tile->trueColor ||
      !inside_clip(tile, 0, 0, tile->sx, tile->sy)) {
    gdImageFilledRectangle(picture, x1, y1, x2, y2, gdTiled);
    return;
  }
  // gd's order of pixels does not matter here: no colour is allocated while
  // filling, each pixel takes its tile pixel's colour found when the tile was set.
  const int left = std::max({std::min(x1, x2), 0, picture->cx1});
  const int right = std::min({std::max(x1, x2), picture->sx - 1, picture->cx2});
  const int top = std::max({std::min(y1, y2), 0, picture->cy1});
  const int bottom = std::min({std::max(y1, y2), picture->sy - 1, picture->cy2});
  const int clear = tile->transparent;
  for (int y = top; y <= bottom; ++y) {
    const unsigned char* tile_row = tile->pixels[y % tile->sy];
    unsigned char* row = picture->pixels[y];
    for (int x = left; x <= right; ++x) {
      const int colour = tile_row[x % tile->sx];
      if (colour != clear) row[x] = static_cast<unsigned char>(picture->tileColorMap[colour]);
    }
  }
}

}  // namespace tks
