/*
 * Keeps the table that pairs each theme's name and description with its two drawing functions, and
 * looks themes up by name.
 */
#include "render/pixgen/themes.h"

namespace tks::pixgen {

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. Its order is the order in which callers walk the themes.
const std::vector<Theme>& themes() {
  static const std::vector<Theme> list = {
      {"flip", "flip cards: white digits on dark split cards", draw_flip, draw_flip_column},
      {"odometer", "odometer: white digits on rolling drums in a metal bezel", draw_odometer,
       draw_odometer_column},
      {"led", "LED: red seven-segment digits on a dark strip", draw_led, draw_led_column},
      {"scoreboard", "scoreboard: amber lamps on a black board", draw_scoreboard, draw_scoreboard_column},
      {"plain", "plain: dark digits on a transparent ground", draw_plain, draw_plain_column},
      {"pixel", "pixel: chunky retro pixels in gold, with a shadow", draw_pixel, draw_pixel_column},
  };
  return list;
}

// Compares the name exactly, case included; an unknown name gives null.
const Theme* find_theme(std::string_view name) {
  for (const Theme& theme : themes()) {
    if (theme.name == name) return &theme;
  }
  return nullptr;
}

}  // namespace tks::pixgen
