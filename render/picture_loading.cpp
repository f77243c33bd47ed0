#include "render/picture_loading.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/gd_file.h"
#include "render/picture_copy.h"
#include "render/picture_source.h"
#include "render/true_colour.h"

namespace tks {

namespace {

std::string_view format_name(int format) {
  if (format < 0 || format >= static_cast<int>(kPictureFormatNames.size())) return kPictureFormatNames[0];
  return kPictureFormatNames[static_cast<std::size_t>(format)];
}

// A header may declare any size up to 65535 x 65535 (XBM: any size at all),
// and gd allocates what it declares before it finds the data missing; so a
// picture is refused by its declared size, kMostPicturePixels at most.

// Most bytes of an XBM file searched for its size: the "#define" lines come
// before the pixel data, and a header is a few lines long.
constexpr std::size_t kMostXbmHeaderBytes = 64 * 1024;

// The number a "#define" line gives `value`; negative or unreadable numbers
// count as larger than any picture.
long defined_number(std::string_view value) {
  const std::string digits(value);
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(digits.c_str(), &end, 10);
  if (end == digits.c_str() || errno != 0 || number < 0) return kMostPicturePixels + 1;
  return number;
}

// An XBM header: every line "#define NAME N" before the line that opens the
// data, whose NAME ends in "width" or "height" after its last "_". gd uses
// the last of each; the largest is taken here, so no declaration gd may use
// escapes the check. False when a width or height is missing or the data
// does not begin within the bytes searched.
bool xbm_declared_size(std::string_view text, long& width, long& height) {
  const std::size_t data = text.find('{');
  if (data == std::string_view::npos) return false;
  text = text.substr(0, data);
  bool has_width = false, has_height = false;
  width = height = 0;
  constexpr std::string_view kBlanks = " \t\r\v\f";
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    if (!line.starts_with("#define")) continue;
    line.remove_prefix(7);
    line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    const std::size_t name_end = std::min(line.find_first_of(kBlanks), line.size());
    std::string_view name = line.substr(0, name_end);
    const std::size_t underscore = name.rfind('_');
    if (underscore != std::string_view::npos) name.remove_prefix(underscore + 1);
    const long number = defined_number(line.substr(name_end));
    if (name == "width") {
      has_width = true;
      width = std::max(width, number);
    } else if (name == "height") {
      has_height = true;
      height = std::max(height, number);
    }
  }
  return has_width && has_height;
}

// Width and height as the file's header declares them; false when they
// cannot be found there.
bool declared_size(PictureSource& file, int format, long& width, long& height) {
  if (format == PF_XBM) {
    const std::string* whole = file.whole();
    return xbm_declared_size(whole != nullptr ? *whole : file.head(kMostXbmHeaderBytes), width, height);
  }
  const std::string bytes = file.head(24);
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
    case PF_PNG: {  // the signature, then the header chunk, first by rule
      constexpr std::string_view kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
      if (got < 24 || std::string_view(bytes).substr(0, 16) != kPngStart) return false;
      width = word_be(16) << 16 | word_be(18);
      height = word_be(20) << 16 | word_be(22);
      return true;
    }
    default:
      return false;
  }
}

// Whether the picture is refused before it is decoded: declared larger than
// any counter needs, or, for XBM (whose reader believes any size it finds),
// without a size in its header. A GIF, gd or PNG file too short for its header is
// left to the decoder, which refuses it.
bool declared_too_large(PictureSource& file, int format) {
  long width = 0, height = 0;
  if (!declared_size(file, format, width, height)) return format == PF_XBM;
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

// gd's PNG reader, from memory when the file was read whole. Palette PNGs
// become palette pictures whose entries keep their alpha; all others become
// true-colour pictures with alpha.
Picture read_png(PictureSource& file) {
  if (std::string* bytes = file.whole()) {
    return Picture(gdImageCreateFromPngPtr(static_cast<int>(bytes->size()), bytes->data()));
  }
  std::FILE* stream = file.stream();
  return Picture(stream != nullptr ? gdImageCreateFromPng(stream) : nullptr);
}

// The name of the gd reader of `format` in messages; null for an unknown format.
const char* reader_name(int format) {
  switch (format) {
    case PF_GD: return "GD";
    case PF_XBM: return "Xbm";
    case PF_GIF: return "GIF";
    case PF_PNG: return "PNG";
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
    case PF_PNG:
      if (!too_large) picture = read_png(file);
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

PictureFileLook look_at_picture(RunContext& ctx, const std::string& path, int format) {
  if (ctx.picture_cache == nullptr) return look_at_picture_file(path, format, false);
  return ctx.picture_cache->look(path, format, ctx.clock.now);
}

SharedPicture read_picture_file(RunContext& ctx, GraphicDef& graphic, std::string_view description) {
  if (!graphic.path) return nullptr;
  // Outside a resident process nothing is kept, and the file is not looked at first.
  std::optional<PictureFileKey> key;
  if (ctx.picture_cache != nullptr) key = look_at_picture(ctx, *graphic.path, graphic.format).key;
  return read_picture_file(ctx, graphic, description, key);
}

SharedPicture read_picture_file(RunContext& ctx, GraphicDef& graphic, std::string_view description,
                                const std::optional<PictureFileKey>& key) {
  if (!graphic.path) return nullptr;
  const std::string path = std::move(*graphic.path);
  graphic.path.reset();
  const std::string name(description);
  // A resident process decodes a file once for as long as it stays the same.
  PictureCache* const cache = key ? ctx.picture_cache : nullptr;
  if (cache != nullptr) {
    if (SharedPicture kept = cache->find(*key)) {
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
  SharedPicture picture = decode(ctx, file, graphic.format, name);
  if (picture) {
    if (cache != nullptr) cache->keep(*key, picture);
    ctx.printer.report_debug("Successfully created %s image", name.c_str());
  } else {
    ctx.printer.report_warning("Failed to create %s image", name.c_str());
    ctx.printer.report_debug("Failed to create %s image", name.c_str());
  }
  return picture;
}

Picture copy_picture(gdImagePtr picture) {
  Picture copy(gdImageClone(picture));
  if (copy) {
    copy->transparent = picture->transparent;
    copy->thick = picture->thick;
  }
  return copy;
}

void colorize_picture(gdImagePtr picture, int red, int green, int blue) {
  if (picture == nullptr) return;
  if (gdImageTrueColor(picture)) {
    colorize_true_colour(picture, red, green, blue);
    return;
  }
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
