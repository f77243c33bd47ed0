#include "render/pixgen/themes.h"

namespace tks::pixgen {

const std::vector<Theme>& themes() {
  static const std::vector<Theme> list = {
      {"flip", "flip cards: white digits on dark split cards", draw_flip},
      {"odometer", "odometer: white digits on rolling drums in a metal bezel", draw_odometer},
      {"led", "LED: red seven-segment digits on a dark strip", draw_led},
      {"scoreboard", "scoreboard: amber lamps on a black board", draw_scoreboard},
      {"plain", "plain: dark digits on a transparent ground", draw_plain},
      {"pixel", "pixel: chunky retro pixels in gold, with a shadow", draw_pixel},
  };
  return list;
}

const Theme* find_theme(std::string_view name) {
  for (const Theme& theme : themes()) {
    if (theme.name == name) return &theme;
  }
  return nullptr;
}

}  // namespace tks::pixgen
