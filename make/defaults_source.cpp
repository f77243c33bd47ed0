/*
 * Writes pictures as C source that a compiler can turn into static gd records. The opening comes
 * first, then one image block per picture, then the table that refers to the blocks by the names
 * img_<id>. Blocks have to precede the table because C needs a name declared before its address is
 * taken. Each part begins with its own newlines, which is why the opening ends without one.
 */
#include "make/defaults_source.h"

#include <string_view>

#include "script/tables.h"

namespace tks {

namespace {

constexpr std::string_view kSourceOpening =
    "/*\n"
    " * Tallyscript\n"
    " *\n"
    " * C defaults source file\n"
    " *\n"
    " * Automatically created by TKS 3.0\n"
    " *\n"
    " * Written by tickard -k; a later run replaces it and keeps this one as .old.\n"
    " * Build tickard with -DTICKARD_DEFAULTS=<this directory> to make these the built-in pictures.\n"
    " */";

/// Writes `count` values as a comma-separated list, each on its own line
/// after `indent`.
template <typename ValueAt>
void write_list(ByteSink& out, int count, std::string_view indent, ValueAt value_at) {
  // The separator goes before each value except the first, so no comma trails; a count of 0 writes
  // nothing.
  for (int i = 0; i < count; ++i) out << (i == 0 ? "\n" : ",\n") << indent << value_at(i);
}

/// The palette index at (x, y); 0 outside the picture, where gd has no pixel.
int palette_index(const gdImage& source, int x, int y) {
  if (x < 0 || y < 0 || x >= source.sx || y >= source.sy) return 0;
  // gd stores rows first, hence [y][x]. Returning int makes the sink receive a number, not an
  // unsigned char.
  return source.pixels[y][x];
}

// Writes one array per row, then the array of row pointers that names them; the id in each name
// keeps blocks apart.
void write_rows(ByteSink& out, int g, const gdImage& source, const PictureRect& rect) {
  for (int r = 0; r < rect.height; ++r) {
    out << "\nstatic unsigned char defpic_" << g << '_' << r << '[' << rect.width << "] = {";
    write_list(out, rect.width, "\t", [&](int c) { return palette_index(source, rect.x + c, rect.y + r); });
    out << "\n};";
  }
  out << "\n\nstatic unsigned char *defpic_" << g << '[' << rect.height << "] = {";
  for (int r = 0; r < rect.height; ++r) out << (r == 0 ? "\n" : ",\n") << "\tdefpic_" << g << '_' << r;
  out << "\n};";
}

void write_record(ByteSink& out, int g, const gdImage& source, const PictureRect& rect) {
  const int colours = source.colorsTotal;
  // The initializer is positional, so the values must follow gd's member order exactly: pixels,
  // size, colour count, then the palette.
  out << "\n\nstatic gdImage img_" << g << " = {\n\tdefpic_" << g << ",\n\t" << rect.width << ",\n\t"
      << rect.height << ",\n\t" << colours << ",\n\t{";
  write_list(out, colours, "\t\t", [&](int i) { return source.red[i]; });
  out << "\n\t},\n\t{";
  write_list(out, colours, "\t\t", [&](int i) { return source.green[i]; });
  out << "\n\t},\n\t{";
  write_list(out, colours, "\t\t", [&](int i) { return source.blue[i]; });
  out << "\n\t},\n\t{";
  // All gdMaxColors flags are written, unlike the colours: C would fill omitted entries with 0,
  // which gd reads as in use.
  write_list(out, gdMaxColors, "\t\t", [&](int i) { return source.open[i]; });
  out << "\n\t},\n\t" << source.transparent
      << ",\n\tNULL,\n\t0,\n\tNULL,\n\tNULL,\n\t{ 0 },\n\t{ 0 },\n\t0,\n\t0,\n\tNULL,\n\t0\n};";
}

}  // namespace

void write_defaults_source_opening(ByteSink& out) { out << kSourceOpening; }

void write_image_block(ByteSink& out, int graphic_id, const gdImage& source, const PictureRect& rect) {
  // graphic_id indexes kGraphics unchecked, and the description lands inside a C comment, so it
  // must not contain the closing mark.
  out << "\n\n/* Define " << kGraphics[graphic_id].description << " image. */";
  write_rows(out, graphic_id, source, rect);
  write_record(out, graphic_id, source, rect);
}

void write_default_table(ByteSink& out, const std::array<bool, kBuiltinGraphicCount>& written) {
  out << "\n\nstatic gdImagePtr const defaultimage[GRAPHICS] = {";
  for (int g = 0; g < kGraphicCount; ++g) {
    out << (g == 0 ? "\n\t" : ",\n\t");
    // The bound is tested first, so written is not read past its end for the ids without a
    // built-in picture.
    if (g < kBuiltinGraphicCount && written[g]) {
      out << "&img_" << g;
    } else {
      out << "NULL";
    }
  }
  out << "\n};\n\n";
}

}  // namespace tks
