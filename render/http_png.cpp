#include "render/http_png.h"

namespace tks {

std::string encode_png(gdImagePtr picture) {
  if (picture == nullptr) return {};
  gdImageInterlace(picture, 0);
  gdImageSaveAlpha(picture, 1);
  // With alpha saved the invisible colour needs no tRNS chunk of its own
  // (nor may an RGBA PNG have one): clear pixels already carry alpha.
  const int invisible = gdImageGetTransparent(picture);
  picture->transparent = -1;
  int size = 0;
  void* data = gdImagePngPtrEx(picture, &size, -1);
  picture->transparent = invisible;
  std::string bytes;
  if (data != nullptr && size > 0) bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
  if (data != nullptr) gdFree(data);
  return bytes;
}

}  // namespace tks
