#pragma once
// A five by seven dot font for the counter characters, shared by the themes
// that are built from dots (lamps, pixels).

#include <functional>
#include <string_view>
#include <vector>

namespace tks::themes {

/// One character as rows of dots, top to bottom; '#' is a dot.
using DotGlyph = std::vector<std::string_view>;

/// The dots of Graphic `id` (0..18: digits, dash, colon, "T", "Z", minus, plus,
/// space, dot, comma). Digits and letters are 5 dots wide; the others as narrow
/// as they need; every glyph is 7 rows.
const DotGlyph& dot_glyph(int id);

/// The dots of Graphic `id` for a vertical counter: digits and letters as
/// dot_glyph, separators and signs 5 dots wide and only as tall as their mark,
/// so a column keeps one width and no tall gap between its digits.
const DotGlyph& column_dot_glyph(int id);

/// The glyph's width in dots.
int dot_width(const DotGlyph& glyph);

/// Calls `dot(column, row, lit)` for every place of the glyph.
void for_each_dot(const DotGlyph& glyph, const std::function<void(int column, int row, bool lit)>& dot);

}  // namespace tks::themes
