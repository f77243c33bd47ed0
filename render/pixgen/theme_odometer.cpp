// Odometer: white digits on rolling drums, shaded round, between the rails of
// a metal bezel that runs through every picture; separators are printed on
// the flat plate between the drums.
#include "render/pixgen/themes.h"

namespace tks::pixgen {

namespace {

constexpr int kHeight = 32;
constexpr double kRail = 3, kBaseline = 23.5, kDigitHeight = 15;
constexpr Rgb kDark{40, 40, 40};
constexpr Rgb kDrumLight{96, 96, 98};
constexpr Rgb kPlate{48, 48, 52};
constexpr Rgb kInk{246, 246, 240};
constexpr Rgb kRailLight{228, 230, 234};
constexpr Rgb kRailDark{120, 122, 128};

std::vector<Rgb> palette() {
  std::vector<Rgb> p = ramp(kDark, kInk, 24);
  for (Rgb c : ramp(kRailDark, kRailLight, 8)) p.push_back(c);
  for (Rgb c : ramp(kPlate, kInk, 8)) p.push_back(c);
  return p;
}

// A piece of the bezel's two rails with `fill` between them.
Canvas bezel(int width, bool drum) {
  Canvas c(width, kHeight);
  if (drum) {
    c.gradient_rect(0, kRail, width, kHeight / 2.0, kDark, kDrumLight);
    c.gradient_rect(0, kHeight / 2.0, width, kHeight - kRail, kDrumLight, kDark);
    c.rect(0, kRail, 1, kHeight - kRail, kDark);
    c.rect(width - 1, kRail, width, kHeight - kRail, kDark);
  } else {
    c.rect(0, kRail, width, kHeight - kRail, kPlate);
  }
  c.gradient_rect(0, 0, width, kRail, kRailLight, kRailDark);
  c.gradient_rect(0, kHeight - kRail, width, kHeight, kRailLight, kRailDark);
  return c;
}

Picture piece(const Fonts& fonts, const std::string& text, int width, bool drum, const std::vector<Rgb>& colours) {
  Canvas c = bezel(width, drum);
  if (!text.empty() && !c.text(fonts.condensed_bold, kDigitHeight, text, width / 2.0, kBaseline, kInk)) {
    return nullptr;
  }
  return c.finish(colours);
}

// The bezel's rounded end: head on the left, tail on the right.
Picture end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kWidth = 6;
  Canvas c(kWidth, kHeight);
  const double x0 = head ? 0 : -kWidth, x1 = head ? 2 * kWidth : kWidth;
  c.rounded_rect(x0, 0, x1, kHeight, 4, kRailDark);
  c.rounded_rect(x0 + 1, 1, x1 - 1, kHeight - 1, 3, kRailLight);
  c.rect(head ? 3 : 0, kRail, head ? kWidth : kWidth - 3, kHeight - kRail, kPlate);
  return c.finish(colours);
}

}  // namespace

ThemePictures draw_odometer(const Fonts& fonts) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures;
  for (int id = 0; id <= 9; ++id) {
    pictures[static_cast<std::size_t>(id)] = piece(fonts, std::string(1, char('0' + id)), 18, true, colours);
  }
  pictures[GR_TIME] = piece(fonts, "T", 18, true, colours);
  pictures[GR_ZONE] = piece(fonts, "Z", 18, true, colours);
  pictures[GR_DASH] = piece(fonts, "-", 9, false, colours);
  pictures[GR_COLON] = piece(fonts, ":", 7, false, colours);
  pictures[GR_MINUS] = piece(fonts, "\u2212", 12, false, colours);
  pictures[GR_PLUS] = piece(fonts, "+", 12, false, colours);
  pictures[GR_SPACE] = piece(fonts, "", 7, false, colours);
  pictures[GR_DOT] = piece(fonts, ".", 6, false, colours);
  pictures[GR_COMMA] = piece(fonts, ",", 6, false, colours);
  pictures[GR_HEAD] = end(true, colours);
  pictures[GR_TAIL] = end(false, colours);
  return pictures;
}

}  // namespace tks::pixgen
