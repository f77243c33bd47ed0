#pragma once
// gd's rectangle copy and tiled fill for palette pictures, done on the pixel
// rows themselves. gd does both one pixel at a time through its general
// pixel functions, which was a tenth of the work of drawing a counter.

#include <gd.h>

namespace tks {

/// Does exactly what gdImageCopy(target, source, to_x, to_y, from_x, from_y,
/// width, height) does: the same pixels, and the same new palette entries in
/// the same order (colours are matched in reading order, on first meeting).
void blit_pixels(gdImagePtr target, gdImagePtr source, int to_x, int to_y, int from_x, int from_y, int width,
                 int height);

/// Does exactly what gdImageFilledRectangle(picture, x1, y1, x2, y2, gdTiled)
/// does with the tile set by gdImageSetTile.
void fill_with_tile(gdImagePtr picture, int x1, int y1, int x2, int y2);

}  // namespace tks
