/*
 * Holds the table of picture themes and finds a row by its name. A lookup walks the table from the
 * top and compares whole names, case included.
 */
#include "themes/themes.h"

namespace tks::themes {

const std::vector<Theme>& themes() {
  // Built on the first call and kept from then on, so the pointers that find_theme returns stay
  // good. The picture tool relies on the order staying the same between calls.
  static const std::vector<Theme> list = {
      {"flip", "flip cards: white digits on dark split cards", {240, 240, 234}, false, draw_flip,
       draw_flip_column},
      {"odometer", "odometer: white digits on rolling drums in a metal bezel", {246, 246, 240}, false,
       draw_odometer, draw_odometer_column},
      {"led", "LED: red seven-segment digits on a dark strip", {255, 62, 40}, false, draw_led, draw_led_column},
      {"scoreboard", "scoreboard: amber lamps on a black board", {255, 178, 28}, false, draw_scoreboard,
       draw_scoreboard_column},
      {"plain", "plain: dark digits on a transparent ground", {40, 50, 66}, true, draw_plain,
       draw_plain_column},
      {"pixel", "pixel: chunky retro pixels in gold, with a shadow", {255, 196, 0}, true, draw_pixel,
       draw_pixel_column},
  };
  return list;
}

const Theme* find_theme(std::string_view name) {
  for (const Theme& theme : themes()) {
    if (theme.name == name) return &theme;
  }
  return nullptr;
}

}  // namespace tks::themes
