/*
 * Makes small gd pictures, writes them to disk in several formats and reads pixels back as plain
 * colours for the picture tests. Colours pass through resolve, which reuses a palette entry before
 * it allocates one, so painting the same colour twice takes one entry. GIF and PNG files come from
 * gd's own writers, whereas the GD and XBM files are put together byte by byte and go out through
 * save_text. The last functions fill in display strings and graphic definitions without running a
 * script.
 */
#include "render/test_pictures.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tks::testing {

// Lets GoogleTest print colours in failure messages; it finds the operator because it stands in
// the same namespace as Rgb.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  if (c == kClear) return os << "clear";
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

Rgb pixel(gdImagePtr picture, int x, int y) {
  const int index = gdImageGetPixel(picture, x, y);
  // Compares the palette index, not the colour, so an opaque entry with the same red, green and
  // blue as the transparent one still reads as a colour.
  if (index == gdImageGetTransparent(picture)) return kClear;
  return {gdImageRed(picture, index), gdImageGreen(picture, index), gdImageBlue(picture, index)};
}

int resolve(gdImagePtr picture, Rgb colour) {
  const int index = gdImageColorExact(picture, colour.red, colour.green, colour.blue);
  // gdImageColorExact gives -1 for a missing colour. Allocation gives -1 too once a palette holds
  // 256 entries.
  return index >= 0 ? index : gdImageColorAllocate(picture, colour.red, colour.green, colour.blue);
}

Picture solid_picture(int width, int height, Rgb fill) {
  Picture picture(gdImageCreate(width, height));
  // A new palette picture has index 0 in every pixel, and the first colour allocated gets index 0,
  // so this call alone fills the picture.
  gdImageColorAllocate(picture.get(), fill.red, fill.green, fill.blue);
  return picture;
}

Picture outlined_picture(int width, int height, Rgb fill, Rgb frame) {
  Picture picture = solid_picture(width, height, fill);
  gdImageRectangle(picture.get(), 0, 0, width - 1, height - 1, resolve(picture.get(), frame));
  return picture;
}

void make_transparent(gdImagePtr picture, Rgb colour) {
  gdImageColorTransparent(picture, resolve(picture, colour));
}

void paint(gdImagePtr picture, int x, int y, int width, int height, Rgb colour) {
  // gd includes both corners, hence the minus one: x 2 with width 3 paints columns 2 to 4.
  gdImageFilledRectangle(picture, x, y, x + width - 1, y + height - 1, resolve(picture, colour));
}

Picture gif_round_trip(gdImagePtr picture) {
  int size = 0;
  void* bytes = gdImageGifPtr(picture, &size);
  Picture decoded(gdImageCreateFromGifPtr(size, bytes));
  // The encoded bytes belong to gd's allocator and must be released with gdFree, after the decoder
  // has read them.
  gdFree(bytes);
  return decoded;
}

namespace {

void save_with(void (*writer)(gdImagePtr, FILE*), gdImagePtr picture, const std::string& name) {
  FILE* file = std::fopen(name.c_str(), "wb");
  // ASSERT_NE returns from the function on failure, so this helper must return void. The calling
  // test carries on, with the failure recorded.
  ASSERT_NE(file, nullptr) << name;
  writer(picture, file);
  std::fclose(file);
}

}  // namespace

void save_gif(gdImagePtr picture, const std::string& name) { save_with(gdImageGif, picture, name); }

void save_png(gdImagePtr picture, const std::string& name) {
  // Sets the flag on the caller's picture, where it stays after the save.
  gdImageSaveAlpha(picture, 1);
  save_with(gdImagePng, picture, name);
}

void save_gd(gdImagePtr picture, const std::string& name, GdForm form) {
  std::string bytes;
  // Numbers are stored high byte first: 300 becomes the bytes 1 and 44. A transparent index of -1
  // comes out of int32 as four bytes of 255.
  auto word = [&](int value) {
    bytes += static_cast<char>(value >> 8 & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
  };
  auto int32 = [&](int value) {
    word(value >> 16 & 0xFFFF);
    word(value & 0xFFFF);
  };
  // The 2.x forms open with a signature word that also tells palette from true colour; the 1.x
  // form begins straight with the width.
  if (form != GF_1X) word(form == GF_2X_TRUE_COLOUR ? 0xFFFE : 0xFFFF);
  word(gdImageSX(picture));
  word(gdImageSY(picture));
  const int transparent = gdImageGetTransparent(picture);
  if (form == GF_1X) {
    bytes += static_cast<char>(gdImageColorsTotal(picture));
    // No transparent colour is written as 257, which no palette index can reach.
    word(transparent < 0 ? 257 : transparent);
  } else {
    bytes += static_cast<char>(form == GF_2X_TRUE_COLOUR ? 1 : 0);
    if (form == GF_2X_PALETTE) word(gdImageColorsTotal(picture));
    int32(transparent);
  }
  if (form != GF_2X_TRUE_COLOUR) {
    // All 256 entries are written whatever number is in use, so the pixels begin at a fixed
    // offset: 768 bytes of palette in the 1.x form, 1024 with the alpha bytes of the 2.x form.
    for (int i = 0; i < gdMaxColors; ++i) {
      bytes += static_cast<char>(picture->red[i]);
      bytes += static_cast<char>(picture->green[i]);
      bytes += static_cast<char>(picture->blue[i]);
      if (form == GF_2X_PALETTE) bytes += static_cast<char>(picture->alpha[i]);
    }
  }
  for (int y = 0; y < gdImageSY(picture); ++y) {
    for (int x = 0; x < gdImageSX(picture); ++x) {
      if (form == GF_2X_TRUE_COLOUR) {
        // Also works on a palette picture, whose entries gd turns into true colours here.
        int32(gdImageGetTrueColorPixel(picture, x, y));
      } else {
        bytes += static_cast<char>(gdImageGetPixel(picture, x, y));
      }
    }
  }
  save_text(bytes, name);
}

void save_xbm(const std::vector<std::string>& rows, const std::string& name) {
  // The first row sets the width for all of them; a shorter row later would be read past its end.
  const std::size_t width = rows.empty() ? 0 : rows[0].size();
  std::string text = "#define t_width " + std::to_string(width) + "\n#define t_height " +
                     std::to_string(rows.size()) + "\nstatic unsigned char t_bits[] = {\n";
  char byte_text[8];
  for (const std::string& row : rows) {
    for (std::size_t x = 0; x < width; x += 8) {
      unsigned byte = 0;
      for (std::size_t bit = 0; bit < 8 && x + bit < width; ++bit) {
        // The leftmost pixel is the lowest bit, so "#..#" gives 1 + 8, written as 0x09. A row of
        // 10 pixels takes two bytes, the unused bits staying clear.
        if (row[x + bit] == '#') byte |= 1u << bit;
      }
      std::snprintf(byte_text, sizeof byte_text, "0x%02x, ", byte);
      text += byte_text;
    }
    text += "\n";
  }
  text += "};\n";
  save_text(text, name);
}

void save_text(const std::string& text, const std::string& name) {
  // Binary mode keeps line feeds as they are, which matters because save_gd sends picture bytes
  // through here.
  std::ofstream(name, std::ios::binary) << text;
}

DisplayString display(std::string_view codes, int sign_position) {
  DisplayString ds;
  // The codes must fit the fixed array of DisplayString; nothing here checks the length.
  for (char code : codes) ds.codes[static_cast<std::size_t>(ds.length++)] = code;
  ds.sign_position = sign_position;
  return ds;
}

void use_file(RunContext& ctx, int id, const std::string& name, int format) {
  GraphicDef& graphic = ctx.state.graphics[static_cast<std::size_t>(id)];
  graphic.path = name;
  graphic.format = format;
}

void use_array_rectangle(RunContext& ctx, int id, int x, int y, int width, int height) {
  GraphicDef& graphic = ctx.state.graphics[static_cast<std::size_t>(id)];
  // Adds the flag to those already set and leaves path and format alone.
  graphic.flags |= kGraphicArrayForm;
  graphic.x = x;
  graphic.y = y;
  graphic.width = width;
  graphic.height = height;
}

}  // namespace tks::testing
