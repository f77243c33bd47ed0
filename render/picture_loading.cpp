#include "render/picture_loading.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/gd_file.h"
#include "render/picture_cache.h"
#include "render/picture_copy.h"
#include "render/picture_source.h"

namespace tks {

namespace {

std::string_view format_name(int format) {
  if (format < 0 || format >= static_cast<int>(kPictureFormatNames.size())) return kPictureFormatNames[0];
  return kPictureFormatNames[static_cast<std::size_t>(format)];
}

// Largest picture read, in pixels (4096 x 4096). A header may declare any
// size up to 65535 x 65535, and gd allocates what it declares before it finds
// the data missing; a counter's pictures are far smaller than this.
constexpr long kMostPicturePixels = 1L << 24;

// Width and height as the file's header declares them; false when they
// cannot be found there (the decoder then judges).
bool declared_size(PictureSource& file, int format, long& width, long& height) {
  const std::string bytes = file.head(256);
  const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t got = bytes.size();
  const auto word_be = [&](std::size_t at) { return long{head[at]} << 8 | head[at + 1]; };
  switch (format) {
    case PF_GIF:  // logical screen; gd refuses frames outside it
      if (got < 10) return false;
      width = long{head[7]} << 8 | head[6];
      height = long{head[9]} << 8 | head[8];
      return true;
    case PF_GD: {  // a 2.x file starts with a mark in place of the width
      if (got < 6) return false;
      const bool gd2 = word_be(0) >= 0xFFFE;
      width = word_be(gd2 ? 2 : 0);
      height = word_be(gd2 ? 4 : 2);
      return true;
    }
    case PF_XBM: {  // "#define name_width N" and "#define name_height N"
      const std::string& text = bytes;
      const std::size_t w = text.find("_width"), h = text.find("_height");
      if (w == std::string::npos || h == std::string::npos) return false;
      width = std::strtol(text.c_str() + w + 6, nullptr, 10);
      height = std::strtol(text.c_str() + h + 7, nullptr, 10);
      return true;
    }
    default:
      return false;
  }
}

bool declared_too_large(PictureSource& file, int format) {
  long width = 0, height = 0;
  if (!declared_size(file, format, width, height)) return false;
  return width > kMostPicturePixels || height > kMostPicturePixels || width * height > kMostPicturePixels;
}

// gd's GIF reader, from memory when the file was read whole.
Picture read_gif(PictureSource& file) {
  if (std::string* bytes = file.whole()) {
    return Picture(gdImageCreateFromGifPtr(static_cast<int>(bytes->size()), bytes->data()));
  }
  std::FILE* stream = file.stream();
  return Picture(stream != nullptr ? gdImageCreateFromGif(stream) : nullptr);
}

// The name of the gd reader of `format` in messages; null for an unknown format.
const char* reader_name(int format) {
  switch (format) {
    case PF_GD: return "GD";
    case PF_XBM: return "Xbm";
    case PF_GIF: return "GIF";
    default: return nullptr;
  }
}

// Runs the gd reader of `format` on an open file; null for an unknown format
// and for a picture declared larger than any counter needs.
Picture decode(RunContext& ctx, PictureSource& file, int format, const std::string& description) {
  Picture picture;
  const bool too_large = declared_too_large(file, format);
  switch (format) {
    case PF_GD:
      if (!too_large && file.stream() != nullptr) picture = read_gd_file(file.stream());
      break;
    case PF_XBM:
      if (!too_large && file.stream() != nullptr) picture.reset(gdImageCreateFromXbm(file.stream()));
      break;
    case PF_GIF:
      if (!too_large) picture = read_gif(file);
      break;
    default:
      break;
  }
  if (const char* source = reader_name(format)) {
    ctx.printer.report_debug("Creating %s image from %s", description.c_str(), source);
  }
  return picture;
}

}  // namespace

Text compose_picture_path(std::string_view directory, bool ends_in_slash, std::string_view base, int format) {
  std::string name(directory);
  if (!ends_in_slash) name += '/';
  name += base;
  name += '.';
  name += format_name(format);
  if (name.size() >= kPicturePathBufferSize) return std::nullopt;
  return name;
}

bool picture_file_exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

Picture read_picture_file(RunContext& ctx, GraphicDef& graphic, std::string_view description) {
  if (!graphic.path) return nullptr;
  const std::string path = std::move(*graphic.path);
  graphic.path.reset();
  const std::string name(description);
  // A resident process decodes a file once for as long as it stays the same.
  std::optional<PictureFileKey> key;
  if (ctx.picture_cache != nullptr) key = picture_file_key(path, graphic.format);
  if (key) {
    if (Picture kept = ctx.picture_cache->find(*key)) {
      ctx.printer.report_debug("Creating %s image from %s", name.c_str(), reader_name(graphic.format));
      ctx.printer.report_debug("Successfully created %s image", name.c_str());
      return kept;
    }
  }
  PictureSource file(path);
  if (!file.is_open()) {
    ctx.printer.report_warning("Failed to open %s picture file `%s'", name.c_str(), path.c_str());
    ctx.printer.report_debug("Failed to open %s picture file `%s'", name.c_str(), path.c_str());
    return nullptr;
  }
  Picture picture = decode(ctx, file, graphic.format, name);
  if (picture) {
    if (key) ctx.picture_cache->keep(*key, picture.get());
    ctx.printer.report_debug("Successfully created %s image", name.c_str());
  } else {
    ctx.printer.report_warning("Failed to create %s image", name.c_str());
    ctx.printer.report_debug("Failed to create %s image", name.c_str());
  }
  return picture;
}

void colorize_picture(gdImagePtr picture, int red, int green, int blue) {
  if (picture == nullptr || gdImageTrueColor(picture)) return;
  const int transparent = gdImageGetTransparent(picture);
  int index = -1;
  {
    TransparencyLifted lifted(picture);
    index = gdImageColorExact(picture, 0, 0, 0);
    if (index < 0) index = gdImageColorClosest(picture, 0, 0, 0);
  }
  if (index < 0 || index == transparent) return;
  picture->red[index] = red;
  picture->green[index] = green;
  picture->blue[index] = blue;
}

}  // namespace tks
