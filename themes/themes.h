#pragma once
// The picture themes: complete sets of counter pictures in different styles,
// drawn at build time into one picture directory each.

#include <array>
#include <string_view>
#include <vector>

#include "render/picture.h"
#include "themes/canvas.h"
#include "script/tables.h"

namespace tks::themes {

/// The pictures of one theme, indexed by Graphic: the 19 characters, head and tail.
inline constexpr int kThemePictureCount = GR_TAIL + 1;
using ThemePictures = std::array<Master, kThemePictureCount>;

/// The same pictures finished at one density.
using FinishedPictures = std::array<Picture, kThemePictureCount>;

/// One theme.
struct Theme {
  std::string_view name;     ///< its directory under the picture set
  std::string_view summary;  ///< one line for the README and the gallery
  Rgb ink;                   ///< the ink's colour unless a script recolours it
  bool transparent;          ///< drawn on no ground: the page shows around the ink
  /// Draws the theme; pictures are null when a font cannot be read.
  ThemePictures (*draw)(const Fonts& fonts);
  /// Draws its variant for a vertical counter: every piece one width on one
  /// centre line, head and tail as the top and bottom ends.
  ThemePictures (*draw_column)(const Fonts& fonts);
};

/// Every theme, in the order the gallery shows them.
const std::vector<Theme>& themes();

/// The theme whose pictures also fill the picture directory itself.
inline constexpr std::string_view kDefaultTheme = "flip";

/// The theme called `name`, or null.
const Theme* find_theme(std::string_view name);

// The themes' drawers, one file each.
ThemePictures draw_led(const Fonts& fonts);
ThemePictures draw_odometer(const Fonts& fonts);
ThemePictures draw_flip(const Fonts& fonts);
ThemePictures draw_plain(const Fonts& fonts);
ThemePictures draw_pixel(const Fonts& fonts);
ThemePictures draw_scoreboard(const Fonts& fonts);
ThemePictures draw_led_column(const Fonts& fonts);
ThemePictures draw_odometer_column(const Fonts& fonts);
ThemePictures draw_flip_column(const Fonts& fonts);
ThemePictures draw_plain_column(const Fonts& fonts);
ThemePictures draw_pixel_column(const Fonts& fonts);
ThemePictures draw_scoreboard_column(const Fonts& fonts);

/// The directory of a theme's vertical variant, below the theme's own.
inline constexpr std::string_view kColumnFolder = "vertical";

}  // namespace tks::themes
