#pragma once
// The five frames a counter can sit in, drawn along the edges of the output
// picture in black, white and shades of the background colour.

#include <gd.h>

namespace tks {

/// The background colour that the frame's shades come from (0..255 each).
struct FrameColour {
  int red = 255;
  int green = 255;
  int blue = 255;
};

/// Draws the frame of `style` (a FrameStyle; none and unknown styles draw
/// nothing) on a `width` by `height` picture. Each drawer allocates its colours
/// anew; with a full palette it draws with the closest colours instead.
void draw_frame(gdImagePtr picture, unsigned style, FrameColour background, int width, int height);

}  // namespace tks
