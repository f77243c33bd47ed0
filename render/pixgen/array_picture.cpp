/*
 * Packs the theme's pictures into one strip, left to right in id order, and writes the script
 * lines that cut it apart again. The places recorded by the first function are the second one's
 * input, so both agree on every rectangle.
 */
#include "render/pixgen/array_picture.h"

#include <algorithm>
#include <cstdio>

namespace tks::pixgen {

Picture array_picture(const ThemePictures& pictures, std::vector<ArrayPlace>& places) {
  places.clear();
  int width = 0, height = 0;
  for (int id = 0; id < kThemePictureCount; ++id) {
    gdImagePtr picture = pictures[static_cast<std::size_t>(id)].get();
    if (picture == nullptr) return nullptr;
    // The running width is the next left edge: after pictures 15 and 10 wide, the third starts at
    // x 25.
    places.push_back({id, width, 0, gdImageSX(picture), gdImageSY(picture)});
    width += gdImageSX(picture);
    height = std::max(height, gdImageSY(picture));
  }
  Picture array(gdImageCreate(width, height));
  if (!array) return nullptr;
  // The first colour allocated becomes index 0, which fills a new palette picture, so the space
  // under shorter pictures is clear.
  gdImageColorTransparent(array.get(), gdImageColorAllocate(array.get(), kClear.red, kClear.green, kClear.blue));
  for (const ArrayPlace& place : places) {
    gdImageCopy(array.get(), pictures[static_cast<std::size_t>(place.id)].get(), place.x, place.y, 0, 0,
                place.width, place.height);
  }
  return array;
}

std::string array_script_fragment(const std::vector<ArrayPlace>& places, const std::string& array_path) {
  std::string text =
      "# The pictures as rectangles of one array picture: include this file,\n"
      "# or copy its lines into a script.\n"
      "#[ \"" +
      array_path + "\" gif\n";
  char line[96];
  for (const ArrayPlace& place : places) {
    std::snprintf(line, sizeof line, "#%c [%d, %d, %d, %d]\n", kDefineChars[static_cast<std::size_t>(place.id)],
                  place.x, place.y, place.width, place.height);
    text += line;
  }
  return text;
}

}  // namespace tks::pixgen
