#pragma once
// Drawing on true-colour pictures with alpha: the counter layer and the output
// picture of a counter that draws PNG pictures. Every copy is blended over
// what is beneath ("source over"), so a smooth edge stays smooth on any page.

#include <cstdint>

#include "render/picture.h"

namespace tks {

/// The alpha of a pixel that hides what is beneath (gd counts alpha 0..127,
/// 0 opaque). PNG files carry 0..255; gd keeps the upper seven bits.
inline constexpr int kOpaque = gdAlphaOpaque;
/// The alpha of a pixel that shows only what is beneath.
inline constexpr int kClear = gdAlphaTransparent;

/// A true-colour picture filled with `fill` (a gd true colour with alpha),
/// blending on and its alpha kept when encoded; null when the size is not
/// positive, beyond what a GIF or PNG answer holds, or gd has no memory.
Picture create_true_colour_picture(std::int64_t width, std::int64_t height, int fill);

/// Blends the rectangle (`from_x`, `from_y`, `width`, `height`) of `source`
/// over `target` at (`to_x`, `to_y`); the rectangle lies inside both. Pixels
/// of the source's transparent colour and, when `invisible` is not -1, opaque
/// pixels of that colour (gd true colour, no alpha) leave the target as it is.
void blend_rectangle(gdImagePtr target, gdImagePtr source, int to_x, int to_y, int from_x, int from_y,
                     int width, int height, int invisible);

/// Covers (`x1`, `y1`)..(`x2`, `y2`) of `target`, corners included and
/// clipped to it, with the rectangle `from_*` of `source` repeated from the
/// target's origin: target pixel (x, y) gets the tile pixel (x mod width,
/// y mod height), blended as blend_rectangle blends. Tile pixels outside the
/// source leave the target alone.
void tile_rectangle(gdImagePtr target, gdImagePtr source, std::int64_t from_x, std::int64_t from_y,
                    std::int64_t from_width, std::int64_t from_height, int x1, int y1, int x2, int y2,
                    int invisible);

/// Colorizes a true-colour picture: its ink is the colour nearest black among
/// its pixels that are not wholly clear (the first met, row by row, on a tie),
/// and every pixel of the ink's red, green and blue takes the given colour,
/// keeping its own alpha, so the smooth edges of dark digits on a clear
/// ground take the colour with them. Wholly clear pixels and those of the
/// transparent colour stay as they are.
void colorize_true_colour(gdImagePtr picture, int red, int green, int blue);

/// The palette form of a true-colour picture: exactly its colours when it has
/// at most 256 (wholly clear pixels all become one entry, the transparent
/// colour), else gd's nearest palette of 256. Null when gd has no memory.
Picture palette_form(gdImagePtr picture);

}  // namespace tks
