// Scoreboard: characters of amber lamps on a black board framed by a grey
// rim; the dark lamps stay faintly visible, as on a real board, and every
// picture carries its piece of board and rim.
#include "themes/dot_font.h"
#include "themes/themes.h"

namespace tks::themes {

namespace {

constexpr double kPitch = 4, kRadius = 1.5, kTop = 5;
// Lamps sit on pixel centres, so that a lit lamp, cut clean, is round at
// either density.
constexpr double kLampOffset = 0.5;
constexpr int kHeight = 38, kRim = 2;
// The board: near black, never black itself, which is the ink's entry.
constexpr Rgb kBoard{2, 0, 0};
constexpr Rgb kRimColour{92, 94, 100};
// Dark lamps in a grey of no hue, so that they suit lit lamps of any colour.
constexpr Rgb kDark{44, 44, 48};

std::vector<Rgb> palette() {
  std::vector<Rgb> p = ramp(kBoard, kDark, 4);
  p.push_back(kRimColour);
  return p;
}

Canvas board(int width) {
  Canvas c(width, kHeight);
  c.rect(0, 0, width, kHeight, kBoard);
  c.rect(0, 0, width, kRim, kRimColour);
  c.rect(0, kHeight - kRim, width, kHeight, kRimColour);
  return c;
}

// The glyph's lamps with half a pitch of board on either side.
Master lamps(const DotGlyph& glyph, const std::vector<Rgb>& colours) {
  Canvas c = board(static_cast<int>((dot_width(glyph) + 1) * kPitch));
  for_each_dot(glyph, [&](int column, int row, bool lit) {
    const double x = (column + 1) * kPitch + kLampOffset, y = kTop + (row + 0.5) * kPitch + kLampOffset;
    c.disc(x, y, kRadius, lit ? kInk : kDark);
  });
  return c.finish(colours);
}

// The board's rounded end: head on the left, tail on the right.
Master end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kWidth = 6;
  Canvas c(kWidth, kHeight);
  const double x0 = head ? 0 : -kWidth, x1 = head ? 2 * kWidth : kWidth;
  c.rounded_rect(x0, 0, x1, kHeight, 4, kRimColour);
  c.rounded_rect(x0 + kRim, kRim, x1 - kRim, kHeight - kRim, 2.5, kBoard);
  return c.finish(colours);
}

// In a column the rim runs down both sides; every glyph keeps five lamps
// across, with half a pitch of board above and below its rows.
constexpr int kColumnWidth = 2 * kRim + static_cast<int>(6 * kPitch);

Master column_lamps(const DotGlyph& glyph, const std::vector<Rgb>& colours) {
  const int height = static_cast<int>((glyph.size() + 1) * kPitch);
  Canvas c(kColumnWidth, height);
  c.rect(0, 0, kColumnWidth, height, kBoard);
  c.rect(0, 0, kRim, height, kRimColour);
  c.rect(kColumnWidth - kRim, 0, kColumnWidth, height, kRimColour);
  for_each_dot(glyph, [&](int column, int row, bool lit) {
    const double x = kRim + (column + 1) * kPitch + kLampOffset, y = (row + 1) * kPitch + kLampOffset;
    c.disc(x, y, kRadius, lit ? kInk : kDark);
  });
  return c.finish(colours);
}

// The board's rounded end in a column: head on top, tail below.
Master column_end(bool head, const std::vector<Rgb>& colours) {
  constexpr int kHeightOfEnd = 6;
  Canvas c(kColumnWidth, kHeightOfEnd);
  const double y0 = head ? 0 : -kHeightOfEnd, y1 = head ? 2 * kHeightOfEnd : kHeightOfEnd;
  c.rounded_rect(0, y0, kColumnWidth, y1, 4, kRimColour);
  c.rounded_rect(kRim, y0 + kRim, kColumnWidth - kRim, y1 - kRim, 2.5, kBoard);
  return c.finish(colours);
}

}  // namespace

ThemePictures draw_scoreboard_column(const Fonts&) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures;
  for (int id = 0; id <= GR_COMMA; ++id) {
    pictures[static_cast<std::size_t>(id)] = column_lamps(column_dot_glyph(id), colours);
  }
  pictures[GR_HEAD] = column_end(true, colours);
  pictures[GR_TAIL] = column_end(false, colours);
  return pictures;
}

ThemePictures draw_scoreboard(const Fonts&) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures;
  for (int id = 0; id <= GR_COMMA; ++id)
    pictures[static_cast<std::size_t>(id)] = lamps(dot_glyph(id), colours);
  pictures[GR_HEAD] = end(true, colours);
  pictures[GR_TAIL] = end(false, colours);
  return pictures;
}

}  // namespace tks::themes
