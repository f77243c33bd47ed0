// LED: red seven-segment digits on a dark strip. Every picture carries its
// piece of the strip, so the counter reads as one display at any width; the
// unlit segments glow faintly only on the strip.
#include <array>

#include "themes/column_marks.h"
#include "themes/themes.h"

namespace tks::themes {

namespace {

constexpr int kHeight = 30;
constexpr Rgb kStrip{44, 38, 36};
constexpr Rgb kEdge{70, 62, 58};
// Unlit segments in a grey of no hue, so that they suit the ink in any colour.
constexpr Rgb kUnlit{66, 62, 60};

std::vector<Rgb> palette() {
  std::vector<Rgb> p = ramp(kStrip, kUnlit, 4);
  p.push_back(kEdge);
  return p;
}

// A piece of the strip, with a lighter line along its top and bottom edges.
Canvas strip(int width) {
  Canvas c(width, kHeight);
  c.rect(0, 0, width, kHeight, kStrip);
  c.rect(0, 0, width, 1, kEdge);
  c.rect(0, kHeight - 1, width, kHeight, kEdge);
  return c;
}

// A piece of the strip in a column: the lighter lines run down its sides.
constexpr int kDigitWidth = 20;

Canvas column_strip(int height) {
  Canvas c(kDigitWidth, height);
  c.rect(0, 0, kDigitWidth, height, kStrip);
  c.rect(0, 0, 1, height, kEdge);
  c.rect(kDigitWidth - 1, 0, kDigitWidth, height, kEdge);
  return c;
}

// Segments lean forward like a real display: x moves by kSlant per pixel up.
constexpr double kSlant = 0.1, kMiddle = 15, kThick = 2.6, kGap = 0.45;

using Points = std::vector<std::pair<double, double>>;

Points leaned(Points points) {
  for (auto& [x, y] : points) x += kSlant * (kMiddle - y);
  return points;
}

Points across(double x0, double x1, double y) {
  const double h = kThick / 2;
  x0 += kGap;
  x1 -= kGap;
  return leaned({{x0, y}, {x0 + h, y - h}, {x1 - h, y - h}, {x1, y}, {x1 - h, y + h}, {x0 + h, y + h}});
}

Points down(double x, double y0, double y1) {
  const double h = kThick / 2;
  y0 += kGap;
  y1 -= kGap;
  return leaned({{x, y0}, {x + h, y0 + h}, {x + h, y1 - h}, {x, y1}, {x - h, y1 - h}, {x - h, y0 + h}});
}

// The seven segments in a cell 20 wide: top, upper right, lower right, bottom,
// lower left, upper left, middle.
constexpr double kLeft = 5.5, kRight = 14.5, kTop = 5.5, kBottom = 24.5;

std::array<Points, 7> segments() {
  return {across(kLeft, kRight, kTop),    down(kRight, kTop, kMiddle),   down(kRight, kMiddle, kBottom),
          across(kLeft, kRight, kBottom), down(kLeft, kMiddle, kBottom), down(kLeft, kTop, kMiddle),
          across(kLeft, kRight, kMiddle)};
}

constexpr std::array<unsigned, 10> kDigitSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                     0x6d, 0x7d, 0x07, 0x7f, 0x6f};

Master digit(int value, bool column, const std::vector<Rgb>& colours) {
  Canvas c = column ? column_strip(kHeight) : strip(kDigitWidth);
  const auto all = segments();
  for (int s = 0; s < 7; ++s) {
    c.polygon(all[static_cast<std::size_t>(s)],
              (kDigitSegments[static_cast<std::size_t>(value)] >> s) & 1 ? kInk : kUnlit);
  }
  return c.finish(colours);
}

// A lit dot.
void lamp(Canvas& c, double x, double y, double r) { c.disc(x, y, r, kInk); }

Master character(int id, bool column, const std::vector<Rgb>& colours) {
  if (column && id != GR_TIME && id != GR_ZONE) {
    constexpr double kUnit = 3;
    const int height = column_mark_height(id, kUnit);
    Canvas c = column_strip(height);
    column_mark(c, id, kDigitWidth / 2.0, height / 2.0, kUnit, kInk);
    return c.finish(colours);
  }
  switch (id) {
    case GR_DASH:
    case GR_MINUS: {
      Canvas c = strip(14);
      c.polygon(across(3, 12, kMiddle), kInk);
      return c.finish(colours);
    }
    case GR_PLUS: {
      Canvas c = strip(16);
      c.polygon(across(3, 14, kMiddle), kInk);
      c.polygon(down(8.5, kMiddle - 5.5, kMiddle - 0.2), kInk);
      c.polygon(down(8.5, kMiddle + 0.2, kMiddle + 5.5), kInk);
      return c.finish(colours);
    }
    case GR_COLON: {
      Canvas c = strip(8);
      lamp(c, 4 + kSlant * 4, 10.5, 1.6);
      lamp(c, 4 - kSlant * 4, 19.5, 1.6);
      return c.finish(colours);
    }
    case GR_TIME: {
      Canvas c = column ? column_strip(kHeight) : strip(kDigitWidth);
      c.polygon(across(kLeft - 0.5, kRight + 0.5, kTop), kInk);
      c.polygon(down(10, kTop, kMiddle), kInk);
      c.polygon(down(10, kMiddle, kBottom), kInk);
      return c.finish(colours);
    }
    case GR_ZONE: {
      Canvas c = column ? column_strip(kHeight) : strip(kDigitWidth);
      c.polygon(across(kLeft, kRight, kTop), kInk);
      c.polygon(across(kLeft, kRight, kBottom), kInk);
      c.polygon(leaned({{kRight - 2.6, kTop + 1.6},
                        {kRight - 0.4, kTop + 1.6},
                        {kLeft + 2.6, kBottom - 1.6},
                        {kLeft + 0.4, kBottom - 1.6}}),
                kInk);
      return c.finish(colours);
    }
    case GR_SPACE:
      return strip(8).finish(colours);
    case GR_DOT: {
      Canvas c = strip(7);
      lamp(c, 3, kBottom, 1.6);
      return c.finish(colours);
    }
    default: {  // comma
      Canvas c = strip(7);
      lamp(c, 3.4, kBottom - 0.8, 1.6);
      c.polygon({{3.6, kBottom}, {5.0, kBottom - 0.6}, {3.0, kBottom + 3.2}, {2.0, kBottom + 3.2}}, kInk);
      return c.finish(colours);
    }
  }
}

// The rounded end of the strip: head on the left, tail on the right.
Master end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kWidth = 7;
  Canvas c(kWidth, kHeight);
  const double x0 = head ? 0 : -kWidth, x1 = head ? 2 * kWidth : kWidth;
  c.rounded_rect(x0, 0, x1, kHeight, 5, kEdge);
  c.rounded_rect(x0 + 1, 1, x1 - 1, kHeight - 1, 4, kStrip);
  return c.finish(colours);
}

// The rounded end of the strip in a column: head on top, tail below.
Master column_end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kHeightOfEnd = 7;
  Canvas c(kDigitWidth, kHeightOfEnd);
  const double y0 = head ? 0 : -kHeightOfEnd, y1 = head ? 2 * kHeightOfEnd : kHeightOfEnd;
  c.rounded_rect(0, y0, kDigitWidth, y1, 5, kEdge);
  c.rounded_rect(1, y0 + 1, kDigitWidth - 1, y1 - 1, 4, kStrip);
  return c.finish(colours);
}

ThemePictures draw(bool column) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures;
  for (int id = 0; id <= 9; ++id) pictures[static_cast<std::size_t>(id)] = digit(id, column, colours);
  for (int id = GR_DASH; id <= GR_COMMA; ++id)
    pictures[static_cast<std::size_t>(id)] = character(id, column, colours);
  pictures[GR_HEAD] = column ? column_end(true, colours) : end(true, colours);
  pictures[GR_TAIL] = column ? column_end(false, colours) : end(false, colours);
  return pictures;
}

}  // namespace

ThemePictures draw_led(const Fonts&) { return draw(false); }

ThemePictures draw_led_column(const Fonts&) { return draw(true); }

}  // namespace tks::themes
