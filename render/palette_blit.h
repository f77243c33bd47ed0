#pragma once
// gd's rectangle copy and tiled fill for palette pictures, done on the pixel
// rows themselves. gd does both one pixel at a time through its general
// pixel functions, which was a tenth of the work of drawing a counter.

#include <gd.h>

namespace tks {

/// The target's entry for a colour copied into it, found as gd's copy finds
/// it (an exact match, else a new entry, else the closest one) with one
/// difference: the entry `invisible` (-1 for none), whose pixels are holes in
/// the target, is only ever an exact match. A full palette must not turn
/// a solid pixel into a hole.
int resolve_copied_colour(gdImagePtr target, int red, int green, int blue, int alpha, int invisible);

/// Does what gdImageCopy(target, source, to_x, to_y, from_x, from_y, width,
/// height) does: the same pixels, and the same new palette entries in the same
/// order (colours are matched in reading order, on first meeting), except
/// that colours are matched by resolve_copied_colour with `invisible`.
void blit_pixels(gdImagePtr target, gdImagePtr source, int to_x, int to_y, int from_x, int from_y, int width,
                 int height, int invisible);

/// Does exactly what gdImageFilledRectangle(picture, x1, y1, x2, y2, gdTiled)
/// does with the tile set by gdImageSetTile.
void fill_with_tile(gdImagePtr picture, int x1, int y1, int x2, int y2);

}  // namespace tks
