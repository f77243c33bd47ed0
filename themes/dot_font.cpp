/*
 * Looks up a character's dots in constant tables and walks them for the caller. column_dot_glyph
 * picks a turned form for separators and signs and falls back to dot_glyph for the rest. dot_width
 * and for_each_dot take their bounds from the glyph itself, so the short column glyphs need no
 * special case.
 */
#include "themes/dot_font.h"

#include <array>

#include "script/tables.h"

namespace tks::themes {

namespace {

// The position in this table is the Graphic id, so moving or inserting an entry changes what an id
// draws.
const std::array<DotGlyph, 19> kGlyphs = {{
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},  // 5
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},  // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},  // 9
    {"...", "...", "...", "###", "...", "...", "..."},                // dash
    {"..", "##", "##", "..", "##", "##", ".."},                       // colon
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {".....", ".....", ".....", "#####", ".....", ".....", "....."},  // minus
    {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."},  // plus
    {"...", "...", "...", "...", "...", "...", "..."},                // space
    {"..", "..", "..", "..", "..", "##", "##"},                       // dot
    {"...", "...", "...", ".##", ".##", "..#", ".#."},                // comma
}};

// Separators and signs turned for a column: the colon's dots side by side.
const DotGlyph kColumnDash = {".###."};
// Blank dots pad the row to five: the upright colon is two wide and seven rows tall, this one a
// single row.
const DotGlyph kColumnColon = {".#.#."};
const DotGlyph kColumnMinus = {"#####"};
const DotGlyph kColumnPlus = {"..#..", ".###.", "..#.."};
const DotGlyph kColumnSpace = {"....."};
const DotGlyph kColumnDot = {"..#.."};
const DotGlyph kColumnComma = {"..#..", ".#..."};

}  // namespace

// An id outside 0..18 throws std::out_of_range; a negative one becomes a huge index in the cast
// and throws too.
const DotGlyph& dot_glyph(int id) { return kGlyphs.at(static_cast<std::size_t>(id)); }

const DotGlyph& column_dot_glyph(int id) {
  switch (id) {
    case GR_DASH:
      return kColumnDash;
    case GR_COLON:
      return kColumnColon;
    case GR_MINUS:
      return kColumnMinus;
    case GR_PLUS:
      return kColumnPlus;
    case GR_SPACE:
      return kColumnSpace;
    case GR_DOT:
      return kColumnDot;
    case GR_COMMA:
      return kColumnComma;
    default:
      return dot_glyph(id);
  }
}

// Measures the first row only, so a glyph needs at least one row and all its rows must be equally
// long.
int dot_width(const DotGlyph& glyph) { return static_cast<int>(glyph.front().size()); }

void for_each_dot(const DotGlyph& glyph, const std::function<void(int column, int row, bool lit)>& dot) {
  for (std::size_t row = 0; row < glyph.size(); ++row) {
    for (std::size_t column = 0; column < glyph[row].size(); ++column) {
      // Unlit places are reported too, so a caller can paint them as well.
      dot(static_cast<int>(column), static_cast<int>(row), glyph[row][column] == '#');
    }
  }
}

}  // namespace tks::themes
