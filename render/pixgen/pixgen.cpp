// tks_pixgen: draws every picture theme into a directory of its own, one GIF
// per Graphic under its picture-directory name, plus array/array.gif holding
// them all and array/array.tks with its rectangles, and its variant for a
// vertical counter the same way in <theme>/vertical; the default theme goes
// into the output directory itself as well. The array pictures stay out of
// the picture directories: a picture directory's array.gif is read on every
// visit, and a counter drawn from the separate files never needs it.
//
//   tks_pixgen <output directory> <font directory> <installed picture directory>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "render/pixgen/array_picture.h"
#include "render/pixgen/themes.h"

namespace {

namespace fs = std::filesystem;

bool save(gdImagePtr picture, const fs::path& name) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  gdImageGif(picture, file);
  return std::fclose(file) == 0;
}

// One theme into `directory`; its array script names the array picture under `installed`.
bool write_theme(const tks::pixgen::ThemePictures& pictures, const fs::path& directory,
                 const std::string& installed) {
  std::error_code error;
  fs::create_directories(directory / "array", error);
  if (error) return false;
  for (int id = 0; id < tks::pixgen::kThemePictureCount; ++id) {
    const gdImagePtr picture = pictures[static_cast<std::size_t>(id)].get();
    const std::string base(tks::kGraphics[static_cast<std::size_t>(id)].file_base);
    if (picture == nullptr || !save(picture, directory / (base + ".gif"))) return false;
  }
  std::vector<tks::pixgen::ArrayPlace> places;
  tks::Picture array = tks::pixgen::array_picture(pictures, places);
  if (!array || !save(array.get(), directory / "array" / "array.gif")) return false;
  std::ofstream script(directory / "array" / "array.tks");
  script << tks::pixgen::array_script_fragment(places, installed + "/array/array.gif");
  return static_cast<bool>(script);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tks_pixgen <output directory> <font directory> <installed picture directory>\n";
    return 2;
  }
  const fs::path directory = argv[1];
  const tks::pixgen::Fonts fonts = tks::pixgen::Fonts::in(argv[2]);
  const std::string installed = argv[3];
  for (const tks::pixgen::Theme& theme : tks::pixgen::themes()) {
    const tks::pixgen::ThemePictures pictures = theme.draw(fonts);
    const std::string name(theme.name);
    const std::string column(tks::pixgen::kColumnFolder);
    bool ok = write_theme(pictures, directory / name, installed + "/" + name) &&
              write_theme(theme.draw_column(fonts), directory / name / column,
                          installed + "/" + name + "/" + column);
    if (ok && theme.name == tks::pixgen::kDefaultTheme) ok = write_theme(pictures, directory, installed);
    if (!ok) {
      std::cerr << "tks_pixgen: cannot draw the " << name << " theme into " << directory
                << " (are the fonts in " << argv[2] << "?)\n";
      return 1;
    }
  }
  return 0;
}
