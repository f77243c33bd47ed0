#pragma once
// One picture folder of a theme as the build installs it: a picture per
// Graphic under its picture-directory name, the array form (array/array.gif
// and array/array.tks, or .png) and theme.tks, the one include that gives a
// script the theme's whole look.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "themes/themes.h"

namespace tks::themes {

/// A picture file format the folders can be written in.
struct OutputFormat {
  std::string_view name;    ///< the format's name in a script ("gif") and the files' extension
  std::string_view folder;  ///< the folder below a theme's own that holds its forms; empty for the theme's own
  /// `master` finished at `density`: in the colour `ink` for a picture of its
  /// own, or with the ink as kInkEntry for the array picture colorize recolours.
  Picture (*finish)(const Master& master, int density, std::optional<Rgb> ink);
  /// Writes `picture` to `file`; false when it cannot.
  bool (*save)(gdImagePtr picture, const std::filesystem::path& file);
};

/// GIF: the theme's palette, one transparent colour, hard edges on the page.
const OutputFormat& gif_format();

/// PNG: true colour with alpha, smooth edges on any page.
const OutputFormat& png_format();

/// Both, in the order the build writes them.
inline constexpr const OutputFormat& (*kOutputFormats[])() = {gif_format, png_format};

/// Where a theme's form is kept below the picture set: the theme's folder,
/// the format's folder below it, "vertical" below that for the column
/// variant, and "2x" below that for density 2.
std::string theme_folder(std::string_view theme, bool column, int density, const OutputFormat& format = gif_format());

/// Writes `theme`'s pictures from `masters`, finished at `density`, into
/// `directory`. The separate pictures have the theme's own ink colour, since
/// a script's colorize never reaches them; the array picture keeps the ink
/// black for colorize to recolour, and its scripts set the theme's colour as
/// the default. `installed` is the folder's path as the scripts name it.
bool write_theme_folder(const Theme& theme, const ThemePictures& masters, int density,
                        const std::filesystem::path& directory, const std::string& installed,
                        const OutputFormat& format);

/// The text of theme.tks for the folder at `installed`.
std::string theme_script(const Theme& theme, const std::string& array_lines, const std::string& installed,
                         const OutputFormat& format);

}  // namespace tks::themes
