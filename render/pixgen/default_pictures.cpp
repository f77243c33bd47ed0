#include "render/pixgen/default_pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "script/tables.h"

namespace tks::pixgen {

namespace {

// Every character is drawn in black ink, so that a script's colorize can
// repaint an array-form set; unlit digit segments show as a faint ghost.
constexpr int kInk[3] = {0, 0, 0};
constexpr int kGhost[3] = {226, 228, 232};
constexpr int kGlyphHeight = 20;
constexpr int kDigitWidth = 15;

// A new picture whose first colour is the transparent "no paint" colour.
Picture clear_picture(int width, int height) {
  Picture picture(gdImageCreate(width, height));
  if (!picture) return picture;
  gdImageColorTransparent(picture.get(),
                          gdImageColorAllocate(picture.get(), kClearRed, kClearGreen, kClearBlue));
  return picture;
}

int colour(gdImagePtr picture, const int (&rgb)[3]) {
  return gdImageColorResolve(picture, rgb[0], rgb[1], rgb[2]);
}

void polygon(gdImagePtr picture, std::initializer_list<gdPoint> points, int colour_index) {
  std::vector<gdPoint> corners(points);
  gdImageFilledPolygon(picture, corners.data(), static_cast<int>(corners.size()), colour_index);
}

// A bar three pixels thick along the row `y` from `x1` to `x2`, pointed at both ends.
void row_bar(gdImagePtr p, int x1, int x2, int y, int c) {
  polygon(p, {{x1, y}, {x1 + 1, y - 1}, {x2 - 1, y - 1}, {x2, y}, {x2 - 1, y + 1}, {x1 + 1, y + 1}}, c);
}

// A bar three pixels thick down the column `x` from `y1` to `y2`, pointed at both ends.
void column_bar(gdImagePtr p, int x, int y1, int y2, int c) {
  polygon(p, {{x, y1}, {x + 1, y1 + 1}, {x + 1, y2 - 1}, {x, y2}, {x - 1, y2 - 1}, {x - 1, y1 + 1}}, c);
}

// The seven segments of a digit, a (top) to g (middle), in a 15 by 20 cell.
enum Segment { kTop, kUpperRight, kLowerRight, kBottom, kLowerLeft, kUpperLeft, kMiddle };
constexpr int kLeft = 3, kRight = 11, kTopRow = 2, kMiddleRow = 10, kBottomRow = 18;

void segment(gdImagePtr p, int which, int c) {
  switch (which) {
    case kTop:
      row_bar(p, kLeft + 1, kRight - 1, kTopRow, c);
      break;
    case kUpperRight:
      column_bar(p, kRight, kTopRow + 1, kMiddleRow - 1, c);
      break;
    case kLowerRight:
      column_bar(p, kRight, kMiddleRow + 1, kBottomRow - 1, c);
      break;
    case kBottom:
      row_bar(p, kLeft + 1, kRight - 1, kBottomRow, c);
      break;
    case kLowerLeft:
      column_bar(p, kLeft, kMiddleRow + 1, kBottomRow - 1, c);
      break;
    case kUpperLeft:
      column_bar(p, kLeft, kTopRow + 1, kMiddleRow - 1, c);
      break;
    default:
      row_bar(p, kLeft + 1, kRight - 1, kMiddleRow, c);
      break;
  }
}

// Lit segments of each digit, bit n for segment n.
constexpr std::array<unsigned, 10> kDigitSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                     0x6d, 0x7d, 0x07, 0x7f, 0x6f};

Picture digit(int value) {
  Picture picture = clear_picture(kDigitWidth, kGlyphHeight);
  gdImagePtr p = picture.get();
  const int ghost = colour(p, kGhost);
  const int ink = colour(p, kInk);
  for (int s = kTop; s <= kMiddle; ++s) {
    segment(p, s, (kDigitSegments[static_cast<std::size_t>(value)] >> s) & 1 ? ink : ghost);
  }
  return picture;
}

// A small square dot three pixels wide with its left column at `x` and top row at `y`.
void dot_at(gdImagePtr p, int x, int y, int c) { gdImageFilledRectangle(p, x, y, x + 2, y + 2, c); }

Picture character(int id) {
  static constexpr int kWidths[] = {9, 7, 15, 15, 11, 11, 8, 5, 5};  // dash .. comma
  Picture picture = clear_picture(kWidths[id - GR_DASH], kGlyphHeight);
  gdImagePtr p = picture.get();
  const int ink = colour(p, kInk);
  switch (id) {
    case GR_DASH:
      row_bar(p, 1, 7, kMiddleRow, ink);
      break;
    case GR_COLON:
      dot_at(p, 2, 5, ink);
      dot_at(p, 2, 13, ink);
      break;
    case GR_TIME:
      row_bar(p, 1, 13, kTopRow, ink);
      column_bar(p, 7, kTopRow + 2, kBottomRow, ink);
      break;
    case GR_ZONE:
      row_bar(p, kLeft - 1, kRight + 1, kTopRow, ink);
      polygon(p, {{9, 4}, {12, 4}, {5, 16}, {2, 16}}, ink);
      row_bar(p, kLeft - 1, kRight + 1, kBottomRow, ink);
      break;
    case GR_MINUS:
      row_bar(p, 1, 9, kMiddleRow, ink);
      break;
    case GR_PLUS:
      row_bar(p, 1, 9, kMiddleRow, ink);
      column_bar(p, 5, kMiddleRow - 5, kMiddleRow + 5, ink);
      break;
    case GR_SPACE:
      break;
    case GR_DOT:
      dot_at(p, 1, kBottomRow - 1, ink);
      break;
    default:  // comma: a dot with a tail
      dot_at(p, 1, kBottomRow - 3, ink);
      gdImageLine(p, 3, kBottomRow, 1, kBottomRow + 1, ink);
      break;
  }
  return picture;
}

// A square bracket that opens the counter (head) or closes it (tail).
Picture bracket(bool opening) {
  Picture picture = clear_picture(6, kGlyphHeight);
  gdImagePtr p = picture.get();
  const int ink = colour(p, kInk);
  const int bar = opening ? 1 : 3;
  const int arm_end = opening ? 4 : 1;
  gdImageFilledRectangle(p, bar, 1, bar + 1, kGlyphHeight - 2, ink);
  gdImageFilledRectangle(p, std::min(bar, arm_end), 1, std::max(bar + 1, arm_end), 2, ink);
  gdImageFilledRectangle(p, std::min(bar, arm_end), kGlyphHeight - 3, std::max(bar + 1, arm_end),
                         kGlyphHeight - 2, ink);
  return picture;
}

// A rounded panel with a soft vertical gradient and a darker rim.
constexpr int kPanelWidth = 100, kPanelHeight = 30, kPanelRadius = 5;

bool inside_panel(int x, int y) {
  if (x < 0 || y < 0 || x >= kPanelWidth || y >= kPanelHeight) return false;
  const int dx = std::max({kPanelRadius - x, x - (kPanelWidth - 1 - kPanelRadius), 0});
  const int dy = std::max({kPanelRadius - y, y - (kPanelHeight - 1 - kPanelRadius), 0});
  return dx * dx + dy * dy <= kPanelRadius * kPanelRadius;
}

Picture background() {
  Picture picture = clear_picture(kPanelWidth, kPanelHeight);
  gdImagePtr p = picture.get();
  const int rim = gdImageColorAllocate(p, 118, 126, 142);
  for (int y = 0; y < kPanelHeight; ++y) {
    const int shade = gdImageColorAllocate(p, 252 - y * 40 / kPanelHeight, 253 - y * 36 / kPanelHeight,
                                           255 - y * 28 / kPanelHeight);
    for (int x = 0; x < kPanelWidth; ++x) {
      if (!inside_panel(x, y)) continue;
      const bool edge = !inside_panel(x - 1, y) || !inside_panel(x + 1, y) || !inside_panel(x, y - 1) ||
                        !inside_panel(x, y + 1);
      gdImageSetPixel(p, x, y, edge ? rim : shade);
    }
  }
  return picture;
}

// Faint diagonal hatching; the clear pixels let the background colour through.
Picture tile() {
  Picture picture = clear_picture(8, 8);
  gdImagePtr p = picture.get();
  const int hatch = gdImageColorAllocate(p, 222, 228, 238);
  for (int i = 0; i < 8; ++i) gdImageSetPixel(p, i, 7 - i, hatch);
  return picture;
}

}  // namespace

Picture draw_default_picture(int id) {
  if (id >= 0 && id <= 9) return digit(id);
  if (id >= GR_DASH && id <= GR_COMMA) return character(id);
  if (id == GR_HEAD || id == GR_TAIL) return bracket(id == GR_HEAD);
  if (id == GR_BACKGROUND) return background();
  if (id == GR_TILE) return tile();
  return nullptr;
}

Picture draw_default_array(std::vector<ArrayPlace>& places) {
  places.clear();
  std::vector<Picture> pictures;
  int row_x = 0, second_row_x = 0;
  for (int id = 0; id <= GR_TILE; ++id) {
    pictures.push_back(draw_default_picture(id));
    const int width = gdImageSX(pictures.back().get());
    const bool first_row = id <= GR_TAIL;
    int& x = first_row ? row_x : second_row_x;
    places.push_back({id, x, first_row ? 0 : kGlyphHeight, width, gdImageSY(pictures.back().get())});
    x += width;
  }
  int height = 0;
  for (const ArrayPlace& place : places) height = std::max(height, place.y + place.height);
  Picture array = clear_picture(std::max(row_x, second_row_x), height);
  for (const ArrayPlace& place : places) {
    gdImagePtr source = pictures[static_cast<std::size_t>(place.id)].get();
    gdImageCopy(array.get(), source, place.x, place.y, 0, 0, place.width, place.height);
  }
  return array;
}

std::string array_script_fragment(const std::vector<ArrayPlace>& places, const std::string& array_path) {
  std::string text =
      "# The default pictures as rectangles of one array picture: include this\n"
      "# file, or copy its lines into a script.\n"
      "#[ \"" +
      array_path + "\" gif\n";
  char line[96];
  for (const ArrayPlace& place : places) {
    std::snprintf(line, sizeof line, "#%c [%d, %d, %d, %d]\n",
                  kDefineChars[static_cast<std::size_t>(place.id)], place.x, place.y, place.width,
                  place.height);
    text += line;
  }
  return text;
}

}  // namespace tks::pixgen
