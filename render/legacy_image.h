#pragma once
// The picture record that make mode writes into tksdefaults.c: the member
// order of gd's 1.x picture structure. The gd we link has a longer record, so
// a customized build converts each of these into a picture of its own.

#include <string>

#include "render/picture.h"

namespace tks {

/// Number of palette entries of a picture record.
inline constexpr int kLegacyPaletteSize = 256;

/// gd 1.x picture record, member for member; tksdefaults.c initializes it in this order.
struct LegacyImage {
  unsigned char** pixels;                 ///< rows of palette indices
  int sx;                                 ///< width
  int sy;                                 ///< height
  int colorsTotal;                        ///< palette entries in use
  int red[kLegacyPaletteSize];            ///< palette: red components
  int green[kLegacyPaletteSize];          ///< palette: green components
  int blue[kLegacyPaletteSize];           ///< palette: blue components
  int open[kLegacyPaletteSize];           ///< 1: palette entry free
  int transparent;                        ///< transparent index, -1 for none
  int* polyInts;                          ///< unused: polygon buffer
  int polyAllocated;                      ///< unused: its size
  LegacyImage* brush;                     ///< unused: brush
  LegacyImage* tile;                      ///< unused: tile
  int brushColorMap[kLegacyPaletteSize];  ///< unused: brush colour map
  int tileColorMap[kLegacyPaletteSize];   ///< unused: tile colour map
  int styleLength;                        ///< unused: style length
  int stylePos;                           ///< unused: style position
  int* style;                             ///< unused: style
  int interlace;                          ///< unused: interlace flag
};

/// A gd picture with the record's size, palette (entries, open flags),
/// transparent index and pixels; null when the record cannot be one, with
/// the reason in `problem`.
Picture convert_legacy_image(const LegacyImage& record, std::string& problem);

}  // namespace tks
