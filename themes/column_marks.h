#pragma once
// Separators and signs for a vertical counter: in a column they sit between
// digits stacked on each other, so they are short pieces of the column's full
// width with the mark in the middle, the colon's dots side by side.

#include "themes/canvas.h"

namespace tks::themes {

/// The height of the piece carrying separator or sign `id` (GR_DASH..GR_COMMA,
/// not the letters) in a column whose dots are `unit` pixels across: the
/// mark's extent and one unit of ground above and below it.
int column_mark_height(int id, double unit);

/// Draws separator or sign `id` turned for a column, centred on (cx, cy).
void column_mark(Canvas& canvas, int id, double cx, double cy, double unit, Rgb ink);

}  // namespace tks::themes
