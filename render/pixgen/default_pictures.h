#pragma once
// The default picture set: every Graphic drawn with gd, so that a fresh
// install has good-looking counters without picture files from elsewhere.

#include <string>
#include <vector>

#include "render/picture.h"

namespace tks::pixgen {

/// The colour that stands for "no paint" in every default picture (its
/// transparent colour); the same as a script's default invisible colour.
inline constexpr int kClearRed = 7, kClearGreen = 17, kClearBlue = 37;

/// Draws the default picture of Graphic `id`: digits 0..9 and the other
/// characters (10..18), head (19), tail (20), background (21) and tile (22).
/// Null for any other id.
Picture draw_default_picture(int id);

/// Where one Graphic sits in the array picture.
struct ArrayPlace {
  int id = 0;      ///< the Graphic
  int x = 0;       ///< left of its rectangle
  int y = 0;       ///< top
  int width = 0;   ///< its picture's width
  int height = 0;  ///< its picture's height
};

/// All default pictures in one array picture: the characters, head and tail in
/// a row, background and tile below. `places` receives their rectangles.
Picture draw_default_array(std::vector<ArrayPlace>& places);

/// A script fragment that cuts every Graphic from the array picture at `array_path`.
std::string array_script_fragment(const std::vector<ArrayPlace>& places, const std::string& array_path);

}  // namespace tks::pixgen
