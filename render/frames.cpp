#include "render/frames.h"

#include "render/picture_copy.h"
#include "script/tables.h"

namespace tks {

namespace {

// The colours one drawer works with, allocated in the order the styles expect.
struct Pens {
  int black = 0;  ///< 0, 0, 0
  int white = 0;  ///< 255, 255, 255 (not allocated by the box)
  int dark = 0;   ///< each background component halved
  int light = 0;  ///< each background component halfway to 255
};

Pens allocate_pens(gdImagePtr picture, FrameColour b, bool with_white) {
  Pens pens;
  pens.black = allocate_colour(picture, 0, 0, 0);
  if (with_white) pens.white = allocate_colour(picture, 255, 255, 255);
  pens.dark = allocate_colour(picture, b.red / 2, b.green / 2, b.blue / 2);
  pens.light = allocate_colour(picture, (b.red + 255) / 2, (b.green + 255) / 2, (b.blue + 255) / 2);
  return pens;
}

// The two lines of a corner: up the left side from (x, y2) to (x, y), then
// along the top to (x2, y).
void top_left(gdImagePtr p, int x, int y, int x2, int y2, int colour) {
  gdImageLine(p, x, y2, x, y, colour);
  gdImageLine(p, x, y, x2, y, colour);
}

// Down the right side from (x2, y) to (x2, y2), then back along the bottom to (x, y2).
void bottom_right(gdImagePtr p, int x, int y, int x2, int y2, int colour) {
  gdImageLine(p, x2, y, x2, y2, colour);
  gdImageLine(p, x2, y2, x, y2, colour);
}

void draw_popup(gdImagePtr p, FrameColour b, int w, int h) {
  const Pens pen = allocate_pens(p, b, true);
  top_left(p, 0, 0, w - 1, h - 1, pen.light);
  bottom_right(p, 1, 0, w - 1, h - 1, pen.black);
  top_left(p, 1, 1, w - 2, h - 2, pen.white);
  bottom_right(p, 1, 1, w - 2, h - 2, pen.dark);
}

void draw_button(gdImagePtr p, FrameColour b, int w, int h) {
  const Pens pen = allocate_pens(p, b, true);
  top_left(p, 0, 0, w - 1, h - 1, pen.white);
  bottom_right(p, 1, 0, w - 1, h - 1, pen.black);
  top_left(p, 1, 1, w - 2, h - 2, pen.light);
  bottom_right(p, 1, 1, w - 2, h - 2, pen.dark);
}

void draw_defaultbutton(gdImagePtr p, FrameColour b, int w, int h) {
  const Pens pen = allocate_pens(p, b, true);
  gdImageRectangle(p, 0, 0, w - 1, h - 1, pen.black);
  top_left(p, 1, 1, w - 2, h - 2, pen.white);
  bottom_right(p, 2, 1, w - 2, h - 2, pen.black);
  top_left(p, 2, 2, w - 3, h - 3, pen.light);
  bottom_right(p, 2, 2, w - 3, h - 3, pen.dark);
}

void draw_shadow(gdImagePtr p, FrameColour b, int w, int h) {
  const Pens pen = allocate_pens(p, b, true);
  top_left(p, 0, 0, w - 1, h - 1, pen.light);
  bottom_right(p, 2, 1, w - 2, h - 2, pen.black);
  top_left(p, 1, 1, w - 2, h - 2, pen.white);
  bottom_right(p, 2, 2, w - 3, h - 3, pen.dark);
  bottom_right(p, 1, 1, w - 1, h - 1, pen.black);
}

void draw_box(gdImagePtr p, FrameColour b, int w, int h) {
  const Pens pen = allocate_pens(p, b, false);
  top_left(p, 0, 0, w - 1, h - 1, pen.light);
  bottom_right(p, 2, 1, w - 2, h - 2, pen.black);
  top_left(p, 1, 1, w - 2, h - 2, pen.light);
  top_left(p, 2, 2, w - 3, h - 3, pen.black);
  bottom_right(p, 2, 2, w - 3, h - 3, pen.dark);
  bottom_right(p, 1, 1, w - 1, h - 1, pen.black);
}

}  // namespace

void draw_frame(gdImagePtr picture, unsigned style, FrameColour background, int width, int height) {
  switch (style) {
    case FS_POPUP:
      draw_popup(picture, background, width, height);
      break;
    case FS_BUTTON:
      draw_button(picture, background, width, height);
      break;
    case FS_DEFAULTBUTTON:
      draw_defaultbutton(picture, background, width, height);
      break;
    case FS_SHADOW:
      draw_shadow(picture, background, width, height);
      break;
    case FS_BOX:
      draw_box(picture, background, width, height);
      break;
    default:
      break;
  }
}

}  // namespace tks
