#pragma once
// A theme as one array picture, and the script lines that cut it up again.

#include <string>
#include <string_view>
#include <vector>

#include "themes/themes.h"

namespace tks::themes {

/// Where one Graphic sits in the array picture.
struct ArrayPlace {
  int id = 0;      ///< the Graphic
  int x = 0;       ///< left of its rectangle
  int y = 0;       ///< top
  int width = 0;   ///< its picture's width
  int height = 0;  ///< its picture's height
};

/// The pictures side by side in one row, in Graphic order, in palette or
/// true colour like the first; `places` receives their rectangles. Null when
/// a picture is missing.
Picture array_picture(const FinishedPictures& pictures, std::vector<ArrayPlace>& places);

/// The script lines that cut every Graphic from the array picture at
/// `array_path`, a file of picture format `format`.
std::string array_definitions(const std::vector<ArrayPlace>& places, const std::string& array_path,
                              std::string_view format);

}  // namespace tks::themes
