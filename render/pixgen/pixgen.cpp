// tks_pixgen: draws the default picture set into a directory, one GIF per
// Graphic under its picture-directory name, plus array/array.gif holding them
// all and array/array.tks with its rectangles. The array picture stays out of
// the directory itself: a picture directory's array.gif is read on every
// visit, and a counter drawn from the separate files never needs it.
//
//   tks_pixgen <output directory> [<installed path of array.gif>]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "render/pixgen/default_pictures.h"
#include "script/tables.h"

namespace {

bool save(gdImagePtr picture, const std::filesystem::path& name) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  gdImageGif(picture, file);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: tks_pixgen <output directory> [<installed path of array.gif>]\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  const std::string array_path = argc == 3 ? argv[2] : "array.gif";
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  bool ok = !error;
  for (int id = 0; ok && id <= tks::GR_TILE; ++id) {
    tks::Picture picture = tks::pixgen::draw_default_picture(id);
    const std::string base(tks::kGraphics[static_cast<std::size_t>(id)].file_base);
    ok = picture && save(picture.get(), directory / (base + ".gif"));
  }
  std::vector<tks::pixgen::ArrayPlace> places;
  tks::Picture array = tks::pixgen::draw_default_array(places);
  const std::filesystem::path array_directory = directory / "array";
  std::filesystem::create_directories(array_directory, error);
  ok = ok && !error && array && save(array.get(), array_directory / "array.gif");
  if (ok) {
    std::ofstream script(array_directory / "array.tks");
    script << tks::pixgen::array_script_fragment(places, array_path);
    ok = static_cast<bool>(script);
  }
  if (!ok) std::cerr << "tks_pixgen: cannot write the pictures into " << directory << "\n";
  return ok ? 0 : 1;
}
