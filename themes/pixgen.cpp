// tks_pixgen: draws every picture theme at build time. Each theme has four
// folders below the output directory: <theme>, its variant for a vertical
// counter in <theme>/vertical, and both at twice the size in <theme>/2x and
// <theme>/vertical/2x, finished from the same masters; and the same four in
// PNG with smooth edges below <theme>/png. Every folder holds one
// picture per Graphic under its picture-directory name, the array form
// (array/array.gif and array/array.tks) and theme.tks; the default theme goes
// into the output directory itself as well. The array pictures stay out of
// the picture directories: a picture directory's array.gif is read on every
// visit, and a counter drawn from the separate files never needs it.
//
//   tks_pixgen <output directory> <font directory> <picture directory as the scripts name it>

#include <filesystem>
#include <iostream>

#include "themes/theme_folder.h"
#include "themes/themes.h"

namespace {

namespace fs = std::filesystem;
using namespace tks::themes;

bool write_forms(const Theme& theme, const Fonts& fonts, const fs::path& directory, const std::string& named) {
  for (const bool column : {false, true}) {
    const ThemePictures masters = column ? theme.draw_column(fonts) : theme.draw(fonts);
    for (const auto format_of : kOutputFormats) {
      const OutputFormat& format = format_of();
      for (const int density : kDensities) {
        const std::string folder = theme_folder(theme.name, column, density, format);
        if (!write_theme_folder(theme, masters, density, directory / folder, named + "/" + folder, format)) {
          return false;
        }
        if (!column && density == 1 && theme.name == kDefaultTheme && &format == &gif_format() &&
            !write_theme_folder(theme, masters, density, directory, named, format)) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tks_pixgen <output directory> <font directory> <picture directory as the scripts name it>\n";
    return 2;
  }
  const fs::path directory = argv[1];
  const Fonts fonts = Fonts::in(argv[2]);
  const std::string named = argv[3];
  for (const Theme& theme : themes()) {
    if (!write_forms(theme, fonts, directory, named)) {
      std::cerr << "tks_pixgen: cannot draw the " << theme.name << " theme into " << directory.string()
                << " (are the fonts in " << argv[2] << "?)\n";
      return 1;
    }
  }
  return 0;
}
