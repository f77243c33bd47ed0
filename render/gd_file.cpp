/*
 * Decodes a gd picture from an open stream, front to back and without seeking. read_gd_file tells
 * the form from the first word, reads the size, creates the picture, then hands it to read_palette
 * (palette forms) and read_pixels, which fill gd's arrays directly. Each helper leaves the stream
 * just past what it read, so the calls must keep the order of the file. A short read returns false
 * up the chain and ends as a null picture.
 */
#include "render/gd_file.h"

#include <cstdint>

namespace tks {

namespace {

// The first word of a 2.x file, in place of the width.
constexpr int kPaletteMark = 0xFFFF;
constexpr int kTrueColourMark = 0xFFFE;
// The 1.x files' "no transparent colour".
constexpr int kNoTransparent1x = 257;

// Big-endian reads, as gd writes them; false at the end of the file.
bool get_byte(std::FILE* file, int& value) {
  value = std::getc(file);
  return value != EOF;
}

bool get_word(std::FILE* file, int& value) {
  int high = 0, low = 0;
  if (!get_byte(file, high) || !get_byte(file, low)) return false;
  value = high << 8 | low;
  return true;
}

bool get_int(std::FILE* file, int& value) {
  // Collected unsigned, so that the top byte can be shifted in freely: FF FF FF FF becomes
  // 0xFFFFFFFF and is cast to -1, the 2.x form's "no transparent colour".
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    int byte = 0;
    if (!get_byte(file, byte)) return false;
    bits = bits << 8 | static_cast<std::uint32_t>(byte);
  }
  value = static_cast<int>(bits);
  return true;
}

// The palette part: colour count, transparent index and 256 entries.
bool read_palette(std::FILE* file, gdImagePtr picture, bool gd2) {
  int colours = 0, transparent = -1;
  if (gd2) {
    if (!get_word(file, colours) || !get_int(file, transparent)) return false;
  } else {
    if (!get_byte(file, colours) || !get_word(file, transparent)) return false;
    if (transparent == kNoTransparent1x) transparent = -1;
  }
  if (colours > gdMaxColors) return false;
  // All 256 entries are read whatever the count is; stopping at `colours` would take the rest of
  // the palette for pixels.
  for (int i = 0; i < gdMaxColors; ++i) {
    int alpha = gdAlphaOpaque;
    if (!get_byte(file, picture->red[i]) || !get_byte(file, picture->green[i]) ||
        !get_byte(file, picture->blue[i]) || (gd2 && !get_byte(file, alpha))) {
      return false;
    }
    picture->alpha[i] = alpha;
    // Entries from the count up are marked free: with 3 colours, 0 to 2 are in use and 3 to 255
    // open.
    picture->open[i] = i >= colours;
  }
  picture->colorsTotal = colours;
  if (transparent >= 0 && transparent < colours) gdImageColorTransparent(picture, transparent);
  return true;
}

bool read_pixels(std::FILE* file, gdImagePtr picture) {
  for (int y = 0; y < gdImageSY(picture); ++y) {
    for (int x = 0; x < gdImageSX(picture); ++x) {
      int value = 0;
      if (gdImageTrueColor(picture) ? !get_int(file, value) : !get_byte(file, value)) return false;
      if (gdImageTrueColor(picture)) {
        picture->tpixels[y][x] = value;
      } else {
        picture->pixels[y][x] = static_cast<unsigned char>(value);
      }
    }
  }
  return true;
}

}  // namespace

Picture read_gd_file(std::FILE* file) {
  int width = 0, height = 0;
  if (!get_word(file, width)) return nullptr;
  // Both answers are taken before `width` is overwritten: after a 2.x mark the real width is the
  // next word.
  const bool gd2 = width == kPaletteMark || width == kTrueColourMark;
  const bool true_colour = width == kTrueColourMark;
  if (gd2 && !get_word(file, width)) return nullptr;
  if (!get_word(file, height)) return nullptr;
  Picture picture(true_colour ? gdImageCreateTrueColor(width, height) : gdImageCreate(width, height));
  if (!picture) return nullptr;
  if (true_colour) {
    int flag = 0, transparent = -1;
    // The flag byte must agree with the mark: 1 for true colour, 0 for a palette.
    if (!get_byte(file, flag) || flag != 1 || !get_int(file, transparent)) return nullptr;
    gdImageColorTransparent(picture.get(), transparent);
  } else {
    if (gd2) {
      int flag = 0;
      if (!get_byte(file, flag) || flag != 0) return nullptr;
    }
    if (!read_palette(file, picture.get(), gd2)) return nullptr;
  }
  if (!read_pixels(file, picture.get())) return nullptr;
  return picture;
}

}  // namespace tks
