/*
 * Joins a theme's pictures into one wide picture and writes the script lines that name each part's
 * rectangle. The list of places ties the two steps together: array_picture fills it, and
 * array_definitions prints it as it stands.
 */
#include "themes/array_picture.h"

#include <algorithm>
#include <cstdio>

namespace tks::themes {

Picture array_picture(const FinishedPictures& pictures, std::vector<ArrayPlace>& places) {
  places.clear();
  int width = 0, height = 0;
  for (int id = 0; id < kThemePictureCount; ++id) {
    gdImagePtr picture = pictures[static_cast<std::size_t>(id)].get();
    // On this return the list may already hold the places before the gap.
    if (picture == nullptr) return nullptr;
    // The width so far is the next left edge: pictures 10 and 12 wide start at 0 and 10.
    places.push_back({id, width, 0, gdImageSX(picture), gdImageSY(picture)});
    width += gdImageSX(picture);
    height = std::max(height, gdImageSY(picture));
  }
  const bool true_colour = gdImageTrueColor(pictures.front().get());
  Picture array(true_colour ? gdImageCreateTrueColor(width, height) : gdImageCreate(width, height));
  if (!array) return nullptr;
  if (true_colour) {
    // Copied as they are, alpha and all, onto a clear ground.
    gdImageAlphaBlending(array.get(), 0);
    gdImageSaveAlpha(array.get(), 1);
    gdImageFilledRectangle(array.get(), 0, 0, width - 1, height - 1, gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
  } else {
    // The first colour allocated becomes index 0, which fills a new palette picture, so the space
    // under shorter pictures is clear.
    gdImageColorTransparent(array.get(), gdImageColorAllocate(array.get(), kClear.red, kClear.green, kClear.blue));
  }
  for (const ArrayPlace& place : places) {
    gdImageCopy(array.get(), pictures[static_cast<std::size_t>(place.id)].get(), place.x, place.y, 0, 0,
                place.width, place.height);
  }
  return array;
}

std::string array_definitions(const std::vector<ArrayPlace>& places, const std::string& array_path,
                              std::string_view format) {
  std::string text = "#[ \"" + array_path + "\" " + std::string(format) + "\n";
  // Four 32-bit numbers of at most 11 characters and 12 fixed ones need 56.
  char line[96];
  for (const ArrayPlace& place : places) {
    std::snprintf(line, sizeof line, "#%c [%d, %d, %d, %d]\n", kDefineChars[static_cast<std::size_t>(place.id)],
                  place.x, place.y, place.width, place.height);
    text += line;
  }
  return text;
}

}  // namespace tks::themes
