#pragma once
// The text of tksdefaults.c: pictures as static records in the member order of
// gd's 1.x picture structure, and the `defaultimage` table that points at them.
// The file carries no include lines; a customized build compiles it inside a
// source that declares the record type and GRAPHICS.

#include <gd.h>

#include <array>

#include "script/byte_sink.h"

namespace tks {

/// Number of Graphics that can have a built-in picture (ids 0..22).
inline constexpr int kBuiltinGraphicCount = 23;

/// The rectangle of a source picture that becomes one built-in picture.
struct PictureRect {
  int x = 0;       ///< left column in the source picture
  int y = 0;       ///< top row in the source picture
  int width = 0;   ///< columns written per row
  int height = 0;  ///< rows written
};

/// Writes the comment block that opens the file (no newline after it).
void write_defaults_source_opening(ByteSink& out);

/// Writes the image block of Graphic `graphic_id`: the pixels of `rect` in the
/// palette picture `source` row by row, and the whole palette, open flags and
/// transparent index of `source`. Pixels outside `source` are written as 0.
void write_image_block(ByteSink& out, int graphic_id, const gdImage& source, const PictureRect& rect);

/// Writes the `defaultimage` table (`written[g]`: an image block exists for g),
/// null entries for the array and the picture directory, and the file's end.
void write_default_table(ByteSink& out, const std::array<bool, kBuiltinGraphicCount>& written);

}  // namespace tks
