/*
 * Writes one installed folder of a theme: the separate pictures, the array picture and two
 * scripts. An OutputFormat carries a finish and a save function, so the same steps serve GIF and
 * PNG. write_theme_folder finishes each master twice, in the theme's ink for its own file and with
 * the ink entry kept for the array, then turns the places that array_picture fills in into lines
 * for both scripts. The first failure returns false and leaves the files already written in place.
 */
#include "themes/theme_folder.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "themes/array_picture.h"

namespace tks::themes {

namespace fs = std::filesystem;

namespace {

bool save_gif(gdImagePtr picture, const fs::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  gdImageGif(picture, out);
  // gdImageGif returns no status, so the result is read from fclose, which also writes out
  // whatever is still buffered.
  return std::fclose(out) == 0;
}

bool save_png(gdImagePtr picture, const fs::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  // gd stores the full alpha channel in a PNG only when this flag is set; without it the smooth
  // edges would be lost.
  gdImageSaveAlpha(picture, 1);
  constexpr int kSmallest = 9;  // zlib's level: the themes are drawn once and sent on every visit
  gdImagePngEx(picture, out, kSmallest);
  return std::fclose(out) == 0;
}

// The palette picture, its ink entry in `ink` when one is given.
Picture finish_gif(const Master& master, int density, std::optional<Rgb> ink) {
  Picture picture = master.picture(density);
  if (!picture || !ink) return picture;
  // Changing the palette entry recolours every pixel that uses it at once. A picture without ink
  // has no such entry, gets -1 and stays as it is.
  const int index = gdImageColorExact(picture.get(), kInkEntry.red, kInkEntry.green, kInkEntry.blue);
  if (index < 0) return picture;
  picture->red[index] = ink->red;
  picture->green[index] = ink->green;
  picture->blue[index] = ink->blue;
  return picture;
}

Picture finish_png(const Master& master, int density, std::optional<Rgb> ink) {
  return master.smooth_picture(density, ink);
}

bool write_text(const fs::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  return static_cast<bool>(out);
}

std::string colorize_line(Rgb colour) {
  return "colorize " + std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
         std::to_string(colour.blue) + "\n";
}

}  // namespace

const OutputFormat& gif_format() {
  static const OutputFormat format{"gif", "", finish_gif, save_gif};
  return format;
}

const OutputFormat& png_format() {
  static const OutputFormat format{"png", "png", finish_png, save_png};
  return format;
}

// Parts are added in a fixed order: "led" as a column at density 2 in PNG gives
// "led/png/vertical/2x". Density 1 adds nothing.
std::string theme_folder(std::string_view theme, bool column, int density, const OutputFormat& format) {
  std::string folder(theme);
  if (!format.folder.empty()) folder += "/" + std::string(format.folder);
  if (column) folder += "/" + std::string(kColumnFolder);
  if (density != 1) folder += "/" + std::to_string(density) + "x";
  return folder;
}

std::string theme_script(const Theme& theme, const std::string& array_lines, const std::string& installed,
                         const OutputFormat& format) {
  std::string text = "# The " + std::string(theme.name) + " theme (" + std::string(theme.summary) +
                     ").\n"
                     "# Include this file for the theme's whole look; a colorize line after\n"
                     "# the include gives its ink another colour.\n"
                     "#/ \"" +
                     installed + "\" " + std::string(format.name) + "\n";
  text += array_lines;
  text += colorize_line(theme.ink);
  // Wherever the theme paints nothing, the page shows through.
  text += "trans\n";
  return text;
}

bool write_theme_folder(const Theme& theme, const ThemePictures& masters, int density, const fs::path& directory,
                        const std::string& installed, const OutputFormat& format) {
  std::error_code error;
  fs::create_directories(directory / "array", error);
  if (error) return false;
  const std::string extension = "." + std::string(format.name);
  FinishedPictures pictures;
  for (int id = 0; id < kThemePictureCount; ++id) {
    const Master& master = masters[static_cast<std::size_t>(id)];
    if (!master) return false;
    // No ink is passed here: the array picture must keep kInkEntry, the colour that a script's
    // colorize replaces.
    pictures[static_cast<std::size_t>(id)] = format.finish(master, density, std::nullopt);
    Picture own = format.finish(master, density, theme.ink);
    if (!own || !pictures[static_cast<std::size_t>(id)]) return false;
    const std::string base(kGraphics[static_cast<std::size_t>(id)].file_base);
    if (!format.save(own.get(), directory / (base + extension))) return false;
  }
  std::vector<ArrayPlace> places;
  // Fills `places`, so it has to run before array_definitions reads them.
  Picture array = array_picture(pictures, places);
  const std::string array_file = "array/array" + extension;
  if (!array || !format.save(array.get(), directory / array_file)) return false;
  // The lines name the picture by its installed path, while the file itself goes under
  // `directory`; the two may differ.
  const std::string lines = array_definitions(places, installed + "/" + array_file, format.name);
  // The && means theme.tks is written only once array.tks has succeeded.
  return write_text(directory / "array" / "array.tks",
                    "# The pictures as rectangles of one array picture: include this file,\n"
                    "# or copy its lines into a script.\n" +
                        lines + colorize_line(theme.ink)) &&
         write_text(directory / "theme.tks", theme_script(theme, lines, installed, format));
}

}  // namespace tks::themes
