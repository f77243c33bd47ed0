#include "render/picture_loading.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "render/gd_file.h"
#include "render/picture_copy.h"

namespace tks {

namespace {

std::string_view format_name(int format) {
  if (format < 0 || format >= static_cast<int>(kPictureFormatNames.size())) return kPictureFormatNames[0];
  return kPictureFormatNames[static_cast<std::size_t>(format)];
}

// Runs the gd reader of `format` on an open file; null for an unknown format.
Picture decode(RunContext& ctx, std::FILE* file, int format, const std::string& description) {
  Picture picture;
  const char* source = nullptr;
  switch (format) {
    case PF_GD:
      picture = read_gd_file(file);
      source = "GD";
      break;
    case PF_XBM:
      picture.reset(gdImageCreateFromXbm(file));
      source = "Xbm";
      break;
    case PF_GIF:
      picture.reset(gdImageCreateFromGif(file));
      source = "GIF";
      break;
    default:
      break;
  }
  if (source != nullptr) ctx.printer.report_debug("Creating %s image from %s", description.c_str(), source);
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
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ctx.printer.report_warning("Failed to open %s picture file `%s'", name.c_str(), path.c_str());
    ctx.printer.report_debug("Failed to open %s picture file `%s'", name.c_str(), path.c_str());
    return nullptr;
  }
  Picture picture = decode(ctx, file, graphic.format, name);
  std::fclose(file);
  if (picture) {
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
