/*
 * Sizes and draws column marks with two switches over the same ids: extent gives a mark's reach
 * along the column, from which the piece's height follows, and column_mark draws the shapes. The
 * two must agree, since a shape longer than its extent eats into the ground left around it. All
 * sizes are multiples of unit.
 */
#include "themes/column_marks.h"

#include <cmath>

#include "script/tables.h"

namespace tks::themes {

namespace {

constexpr double kBar = 0.8;  // a bar's thickness, in units

// How far the mark reaches along the column, in units.
double extent(int id) {
  switch (id) {
    case GR_PLUS:
      return 3;
    case GR_COMMA:
      return 2;
    case GR_SPACE:
      return 0.5;
    case GR_DASH:
    case GR_MINUS:
      return kBar;
    default:
      return 1;  // dot, colon
  }
}

void square(Canvas& c, double cx, double cy, double unit, Rgb ink) {
  c.rounded_rect(cx - unit / 2, cy - unit / 2, cx + unit / 2, cy + unit / 2, unit * 0.3, ink);
}

void bar(Canvas& c, double cx, double cy, double length, double thick, Rgb ink) {
  c.rounded_rect(cx - length / 2, cy - thick / 2, cx + length / 2, cy + thick / 2, thick * 0.4, ink);
}

}  // namespace

// Rounded to whole pixels: at unit 4 a plus gives (3 + 2) * 4 = 20, a dash 2.8 * 4 = 11.2, so 11.
int column_mark_height(int id, double unit) { return static_cast<int>(std::lround((extent(id) + 2) * unit)); }

void column_mark(Canvas& c, int id, double cx, double cy, double unit, Rgb ink) {
  switch (id) {
    case GR_DOT:
      square(c, cx, cy, unit, ink);
      return;
    case GR_COLON:
      square(c, cx - unit, cy, unit, ink);
      square(c, cx + unit, cy, unit, ink);
      return;
    case GR_DASH:
      bar(c, cx, cy, 2.5 * unit, kBar * unit, ink);
      return;
    case GR_MINUS:
      bar(c, cx, cy, 3 * unit, kBar * unit, ink);
      return;
    case GR_PLUS:
      bar(c, cx, cy, 3 * unit, kBar * unit, ink);
      bar(c, cx, cy, kBar * unit, 3 * unit, ink);
      return;
    case GR_COMMA: {
      const double top = cy - unit;
      square(c, cx, top + unit / 2, unit, ink);
      // The tail starts a quarter unit above the square's lower edge, so the two overlap without a
      // gap, and ends at top + 2 units, the comma's extent.
      c.polygon({{cx, top + 0.75 * unit},
                 {cx + unit / 2, top + 0.75 * unit},
                 {cx, top + 2 * unit},
                 {cx - 0.45 * unit, top + 2 * unit}},
                ink);
      return;
    }
    default:  // space
      return;
  }
}

}  // namespace tks::themes
