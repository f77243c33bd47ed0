// Flip cards: every digit and letter on a card of its own, split across the
// middle like a flip clock; separators and signs on narrow cards of their own,
// so they read on any page colour and keep the counter's rhythm.
#include "themes/column_marks.h"
#include "themes/themes.h"

namespace tks::themes {

namespace {

constexpr int kHeight = 34, kCardWidth = 24;
constexpr double kBaseline = 27, kDigitHeight = 20, kSplit = 17;
constexpr Rgb kUpper{62, 62, 68};
constexpr Rgb kLower{50, 50, 56};
// The split line: near black, never black itself, which is the ink's entry.
constexpr Rgb kGap{2, 0, 0};
constexpr Rgb kSide{86, 86, 94};

std::vector<Rgb> palette() {
  std::vector<Rgb> p = ramp(kUpper, kLower, 3);
  for (Rgb c : ramp(kGap, kUpper, 4)) p.push_back(c);
  for (Rgb c : ramp(kSide, kUpper, 3)) p.push_back(c);
  return p;
}

// An empty card `width` wide; `split` draws the line across it, over the ink.
Canvas blank_card(int width) {
  Canvas c(width, kHeight);
  c.rounded_rect(1, 1, width - 1, kHeight - 1, 3.5, kLower);
  c.rounded_rect(1, 1, width - 1, kSplit + 1, 3.5, kUpper);
  c.rect(1, kSplit - 1, width - 1, kSplit, kUpper);
  return c;
}

Master split(Canvas& c, const std::vector<Rgb>& colours) {
  c.rect(1, kSplit, c.width() - 1, kSplit + 1, kGap);
  return c.finish(colours);
}

// A card with `text` on it.
Master card(const Fonts& fonts, const std::string& text, int width, const std::vector<Rgb>& colours) {
  Canvas c = blank_card(width);
  if (!c.text(fonts.sans_bold, kDigitHeight, text, width / 2.0, kBaseline, kInk)) return nullptr;
  return split(c, colours);
}

// A separator or sign on a narrow card of its own; a space is a gap.
Master mark(int id, const std::vector<Rgb>& colours) {
  switch (id) {
    case GR_COLON: {
      Canvas c = blank_card(10);
      c.rounded_rect(3.5, 9.5, 6.5, 12.5, 0.8, kInk);
      c.rounded_rect(3.5, 21.5, 6.5, 24.5, 0.8, kInk);
      return split(c, colours);
    }
    case GR_DASH:
    case GR_MINUS: {
      Canvas c = blank_card(id == GR_DASH ? 12 : 14);
      c.rect(3, kSplit - 4.5, c.width() - 3, kSplit - 1.5, kInk);
      return split(c, colours);
    }
    case GR_PLUS: {
      Canvas c = blank_card(16);
      c.rect(3, kSplit - 4.5, 13, kSplit - 1.5, kInk);
      c.rect(6.5, kSplit - 8, 9.5, kSplit + 2, kInk);
      return split(c, colours);
    }
    case GR_SPACE:
      return Canvas(8, kHeight).finish(colours);
    case GR_DOT: {
      Canvas c = blank_card(9);
      c.rect(3, kBaseline - 3, 6, kBaseline, kInk);
      return split(c, colours);
    }
    default: {  // comma
      Canvas c = blank_card(9);
      c.rect(3, kBaseline - 3, 6, kBaseline, kInk);
      c.polygon({{4.5, kBaseline - 1}, {6, kBaseline - 1}, {4, kBaseline + 4}, {2.6, kBaseline + 4}}, kInk);
      return split(c, colours);
    }
  }
}

// The housing's side: head on the left, tail on the right.
Master side(bool head, const std::vector<Rgb>& colours) {
  Canvas c(6, kHeight);
  const double x0 = head ? 1 : -6, x1 = head ? 12 : 5;
  c.rounded_rect(x0, 1, x1, kHeight - 1, 3.5, kSide);
  c.erase(head ? 4 : 0, 0, head ? 6 : 2, kHeight);
  return c.finish(colours);
}

// In a column: a separator or sign on a short card of its own, a space as a gap.
Master column_mark_card(int id, const std::vector<Rgb>& colours) {
  constexpr double kUnit = 4;
  const int height = column_mark_height(id, kUnit);
  Canvas c(kCardWidth, height);
  if (id != GR_SPACE) {
    c.rounded_rect(1, 1, kCardWidth - 1, height - 1, 3, kLower);
    column_mark(c, id, kCardWidth / 2.0, height / 2.0, kUnit, kInk);
  }
  return c.finish(colours);
}

// The housing's side in a column: head on top, tail below.
Master column_side(bool head, const std::vector<Rgb>& colours) {
  Canvas c(kCardWidth, 6);
  const double y0 = head ? 1 : -6, y1 = head ? 12 : 5;
  c.rounded_rect(1, y0, kCardWidth - 1, y1, 3.5, kSide);
  c.erase(0, head ? 4 : 0, kCardWidth, head ? 6 : 2);
  return c.finish(colours);
}

ThemePictures cards(const Fonts& fonts, const std::vector<Rgb>& colours) {
  ThemePictures pictures;
  for (int id = 0; id <= 9; ++id) {
    pictures[static_cast<std::size_t>(id)] = card(fonts, std::string(1, char('0' + id)), kCardWidth, colours);
  }
  pictures[GR_TIME] = card(fonts, "T", kCardWidth, colours);
  pictures[GR_ZONE] = card(fonts, "Z", kCardWidth, colours);
  return pictures;
}

}  // namespace

ThemePictures draw_flip_column(const Fonts& fonts) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures = cards(fonts, colours);
  for (int id : {GR_DASH, GR_COLON, GR_MINUS, GR_PLUS, GR_SPACE, GR_DOT, GR_COMMA}) {
    pictures[static_cast<std::size_t>(id)] = column_mark_card(id, colours);
  }
  pictures[GR_HEAD] = column_side(true, colours);
  pictures[GR_TAIL] = column_side(false, colours);
  return pictures;
}

ThemePictures draw_flip(const Fonts& fonts) {
  const std::vector<Rgb> colours = palette();
  ThemePictures pictures = cards(fonts, colours);
  for (int id : {GR_DASH, GR_COLON, GR_MINUS, GR_PLUS, GR_SPACE, GR_DOT, GR_COMMA}) {
    pictures[static_cast<std::size_t>(id)] = mark(id, colours);
  }
  pictures[GR_HEAD] = side(true, colours);
  pictures[GR_TAIL] = side(false, colours);
  return pictures;
}

}  // namespace tks::themes
