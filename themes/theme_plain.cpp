// Plain: dark bold digits on a transparent ground, for pages that bring their
// own background; the ink is all there is, cut clean rather than blended, so
// no light or dark fringe shows on any page colour.
#include "themes/column_marks.h"
#include "themes/themes.h"

namespace tks::themes {

namespace {

constexpr int kHeight = 28;
constexpr double kBaseline = 24, kDigitHeight = 20;

Master glyph(const Fonts& fonts, const std::string& text, int width) {
  Canvas c(width, kHeight);
  if (!text.empty() && !c.text(fonts.sans_bold, kDigitHeight, text, width / 2.0, kBaseline, kInk))
    return nullptr;
  return c.finish({});
}

constexpr int kDigitWidth = 17;

ThemePictures letters(const Fonts& fonts) {
  ThemePictures pictures;
  for (int id = 0; id <= 9; ++id) {
    pictures[static_cast<std::size_t>(id)] = glyph(fonts, std::string(1, char('0' + id)), kDigitWidth);
  }
  pictures[GR_TIME] = glyph(fonts, "T", kDigitWidth);
  pictures[GR_ZONE] = glyph(fonts, "Z", kDigitWidth);
  return pictures;
}

}  // namespace

ThemePictures draw_plain_column(const Fonts& fonts) {
  constexpr double kUnit = 3;
  ThemePictures pictures = letters(fonts);
  for (int id : {GR_DASH, GR_COLON, GR_MINUS, GR_PLUS, GR_SPACE, GR_DOT, GR_COMMA}) {
    Canvas c(kDigitWidth, column_mark_height(id, kUnit));
    column_mark(c, id, kDigitWidth / 2.0, c.height() / 2.0, kUnit, kInk);
    pictures[static_cast<std::size_t>(id)] = c.finish({});
  }
  pictures[GR_HEAD] = Canvas(kDigitWidth, 3).finish({});
  pictures[GR_TAIL] = Canvas(kDigitWidth, 3).finish({});
  return pictures;
}

ThemePictures draw_plain(const Fonts& fonts) {
  ThemePictures pictures = letters(fonts);
  pictures[GR_DASH] = glyph(fonts, "-", 10);
  pictures[GR_COLON] = glyph(fonts, ":", 8);
  pictures[GR_MINUS] = glyph(fonts, "\u2212", 14);
  pictures[GR_PLUS] = glyph(fonts, "+", 16);
  pictures[GR_SPACE] = glyph(fonts, "", 7);
  pictures[GR_DOT] = glyph(fonts, ".", 7);
  pictures[GR_COMMA] = glyph(fonts, ",", 7);
  pictures[GR_HEAD] = glyph(fonts, "", 3);
  pictures[GR_TAIL] = glyph(fonts, "", 3);
  return pictures;
}

}  // namespace tks::themes
