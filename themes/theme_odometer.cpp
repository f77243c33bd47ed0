// Odometer: white digits on rolling drums, shaded round, between the rails of
// a metal bezel that runs through every picture; separators are printed on
// the flat plate between the drums.
#include "themes/column_marks.h"
#include "themes/themes.h"

namespace tks::themes {

namespace {

constexpr int kHeight = 32;
// The baseline less half the digit height is 23.5 - 7.5 = 16, half of kHeight, so the digits sit
// on the middle of the drum. Change one of these numbers and the others must follow.
constexpr double kRail = 3, kBaseline = 23.5, kDigitHeight = 15;
constexpr Rgb kDark{40, 40, 40};
constexpr Rgb kDrumLight{96, 96, 98};
constexpr Rgb kPlate{48, 48, 52};
constexpr Rgb kRailLight{228, 230, 234};
constexpr Rgb kRailDark{120, 122, 128};

// Gathers the shades the pieces are painted with, for finish: the drum's ramp, the rails' ramp and
// the flat plate colour.
std::vector<Rgb> palette() {
  std::vector<Rgb> p = ramp(kDark, kDrumLight, 14);
  for (Rgb c : ramp(kRailDark, kRailLight, 8)) p.push_back(c);
  p.push_back(kPlate);
  return p;
}

// A piece of the bezel's two rails with `fill` between them.
Canvas bezel(int width, bool drum) {
  Canvas c(width, kHeight);
  if (drum) {
    // Two gradients meet at y = 16, from 3 to 16 and from 16 to 29, so the drum is lightest in the
    // middle and darkens towards both rails.
    c.gradient_rect(0, kRail, width, kHeight / 2.0, kDark, kDrumLight);
    c.gradient_rect(0, kHeight / 2.0, width, kHeight - kRail, kDrumLight, kDark);
    // A dark pixel column on each side keeps neighbouring drums apart: two digits side by side
    // show a line two pixels wide.
    c.rect(0, kRail, 1, kHeight - kRail, kDark);
    c.rect(width - 1, kRail, width, kHeight - kRail, kDark);
  } else {
    c.rect(0, kRail, width, kHeight - kRail, kPlate);
  }
  // Both rails run from light to dark downwards, as if lit from above.
  c.gradient_rect(0, 0, width, kRail, kRailLight, kRailDark);
  c.gradient_rect(0, kHeight - kRail, width, kHeight, kRailLight, kRailDark);
  return c;
}

// Empty text gives the bare bezel, which is how the space is made. If the text cannot be drawn the
// master is null, and write_theme_folder then refuses the theme.
Master piece(const Fonts& fonts, const std::string& text, int width, bool drum,
              const std::vector<Rgb>& colours) {
  Canvas c = bezel(width, drum);
  if (!text.empty() && !c.text(fonts.condensed_bold, kDigitHeight, text, width / 2.0, kBaseline, kInk)) {
    return nullptr;
  }
  return c.finish(colours);
}

// The bezel's rounded end: head on the left, tail on the right.
Master end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kWidth = 6;
  Canvas c(kWidth, kHeight);
  // The shape is twice as wide as the picture, so only one rounded side falls inside it: the head
  // shows 0 to 6 of 0 to 12, the tail the right half of -6 to 6.
  const double x0 = head ? 0 : -kWidth, x1 = head ? 2 * kWidth : kWidth;
  c.rounded_rect(x0, 0, x1, kHeight, 4, kRailDark);
  c.rounded_rect(x0 + 1, 1, x1 - 1, kHeight - 1, 3, kRailLight);
  // The plate fills the three pixels that face the digits, so the end joins the next piece with
  // rails and plate in line.
  c.rect(head ? 3 : 0, kRail, head ? kWidth : kWidth - 3, kHeight - kRail, kPlate);
  return c.finish(colours);
}

// In a column the bezel's rails run down the sides of every piece.
constexpr int kDrumWidth = 18, kColumnWidth = kDrumWidth + 2 * static_cast<int>(kRail);

// The drum still shades from top to bottom, but between side rails, from x = 3 to 21 of 24. The
// dark lines move to the top and bottom, where stacked pieces meet.
Canvas column_bezel(int height, bool drum) {
  Canvas c(kColumnWidth, height);
  const double inner = kColumnWidth - kRail;
  if (drum) {
    c.gradient_rect(kRail, 0, inner, height / 2.0, kDark, kDrumLight);
    c.gradient_rect(kRail, height / 2.0, inner, height, kDrumLight, kDark);
    c.rect(kRail, 0, inner, 1, kDark);
    c.rect(kRail, height - 1, inner, height, kDark);
  } else {
    c.rect(kRail, 0, inner, height, kPlate);
  }
  const std::vector<Rgb> shades = ramp(kRailLight, kRailDark, static_cast<int>(kRail));
  // These rails shade sideways, so each is built from one-pixel columns, one shade per column.
  // Both start at the light end on their left, at x = 0 and x = 21.
  for (int i = 0; i < static_cast<int>(kRail); ++i) {
    c.rect(i, 0, i + 1, height, shades[static_cast<std::size_t>(i)]);
    c.rect(inner + i, 0, inner + i + 1, height, shades[static_cast<std::size_t>(i)]);
  }
  return c;
}

// Without rails above and below, the drum is 32 - 6 = 26 high and the baseline moves up by the
// same rail to 20.5, which keeps the digit centred on 13.
Master column_drum(const Fonts& fonts, const std::string& text, const std::vector<Rgb>& colours) {
  constexpr int kDrumHeight = kHeight - 2 * static_cast<int>(kRail);
  Canvas c = column_bezel(kDrumHeight, true);
  if (!c.text(fonts.condensed_bold, kDigitHeight, text, kColumnWidth / 2.0, kBaseline - kRail, kInk))
    return nullptr;
  return c.finish(colours);
}

Master column_plate(int id, const std::vector<Rgb>& colours) {
  constexpr double kUnit = 2.5;
  // The height is worked out for the same kUnit the mark is drawn with; the two calls must agree
  // for the mark to fit its plate.
  const int height = column_mark_height(id, kUnit);
  Canvas c = column_bezel(height, false);
  column_mark(c, id, kColumnWidth / 2.0, height / 2.0, kUnit, kInk);
  return c.finish(colours);
}

// The bezel's rounded end in a column: head on top, tail below.
Master column_end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kHeightOfEnd = 6;
  Canvas c(kColumnWidth, kHeightOfEnd);
  // Works as in end, turned upright: the shape is 12 high and the picture shows the half with the
  // rounded corners, the upper for the head and the lower for the tail.
  const double y0 = head ? 0 : -kHeightOfEnd, y1 = head ? 2 * kHeightOfEnd : kHeightOfEnd;
  c.rounded_rect(0, y0, kColumnWidth, y1, 4, kRailDark);
  c.rounded_rect(1, y0 + 1, kColumnWidth - 1, y1 - 1, 3, kRailLight);
  c.rect(kRail, head ? 3 : 0, kColumnWidth - kRail, head ? kHeightOfEnd : kHeightOfEnd - 3, kPlate);
  return c.finish(colours);
}

}  // namespace

ThemePictures draw_odometer_column(const Fonts& fonts) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures;
  // Relies on ids 0 to 9 being the digits themselves, as the character is made from the id.
  for (int id = 0; id <= 9; ++id)
    pictures[static_cast<std::size_t>(id)] = column_drum(fonts, std::string(1, char('0' + id)), colours);
  pictures[GR_TIME] = column_drum(fonts, "T", colours);
  pictures[GR_ZONE] = column_drum(fonts, "Z", colours);
  // The remaining marks are drawn shapes on flat plates and take no font, so unlike the drums they
  // have no text that can fail.
  for (int id : {GR_DASH, GR_COLON, GR_MINUS, GR_PLUS, GR_SPACE, GR_DOT, GR_COMMA}) {
    pictures[static_cast<std::size_t>(id)] = column_plate(id, colours);
  }
  pictures[GR_HEAD] = column_end(true, colours);
  pictures[GR_TAIL] = column_end(false, colours);
  return pictures;
}

// Digits, T and Z share one drum width, so a counter's length does not depend on which digits it
// shows; separators get narrower plates of their own.
ThemePictures draw_odometer(const Fonts& fonts) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures;
  for (int id = 0; id <= 9; ++id) {
    pictures[static_cast<std::size_t>(id)] =
        piece(fonts, std::string(1, char('0' + id)), kDrumWidth, true, colours);
  }
  pictures[GR_TIME] = piece(fonts, "T", kDrumWidth, true, colours);
  pictures[GR_ZONE] = piece(fonts, "Z", kDrumWidth, true, colours);
  pictures[GR_DASH] = piece(fonts, "-", 9, false, colours);
  pictures[GR_COLON] = piece(fonts, ":", 7, false, colours);
  // This is the true minus sign, a different character from the hyphen used for GR_DASH, and it
  // gets a wider plate, 12 against 9.
  pictures[GR_MINUS] = piece(fonts, "\u2212", 12, false, colours);
  pictures[GR_PLUS] = piece(fonts, "+", 12, false, colours);
  pictures[GR_SPACE] = piece(fonts, "", 7, false, colours);
  pictures[GR_DOT] = piece(fonts, ".", 6, false, colours);
  pictures[GR_COMMA] = piece(fonts, ",", 6, false, colours);
  pictures[GR_HEAD] = end(true, colours);
  pictures[GR_TAIL] = end(false, colours);
  return pictures;
}

}  // namespace tks::themes
