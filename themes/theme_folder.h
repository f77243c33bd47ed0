#pragma once
// One picture folder of a theme as the build installs it: a picture per
// Graphic under its picture-directory name, the array form (array/array.gif
// and array/array.tks) and theme.tks, the one include that gives a script the
// theme's whole look.

#include <filesystem>
#include <string>
#include <string_view>

#include "themes/themes.h"

namespace tks::themes {

/// A picture file format the folders can be written in.
struct OutputFormat {
  std::string_view name;       ///< the format's name in a script ("gif") and the files' extension
  /// Writes `picture` to `file`; false when it cannot.
  bool (*save)(gdImagePtr picture, const std::filesystem::path& file);
};

/// GIF, the format scripts read the themes in.
const OutputFormat& gif_format();

/// Where a theme's form is kept below the picture set: the theme's folder,
/// "vertical" below it for the column variant, and "2x" below that for
/// density 2.
std::string theme_folder(std::string_view theme, bool column, int density);

/// Writes `theme`'s pictures, finished at one density, into `directory`. The
/// separate pictures have the theme's own ink colour, since a script's
/// colorize never reaches them; the array picture keeps the ink black for
/// colorize to recolour, and its scripts set the theme's colour as the
/// default. `installed` is the folder's path as the scripts name it.
bool write_theme_folder(const Theme& theme, const FinishedPictures& pictures, const std::filesystem::path& directory,
                        const std::string& installed, const OutputFormat& format);

/// The text of theme.tks for the folder at `installed`.
std::string theme_script(const Theme& theme, const std::string& array_lines, const std::string& installed,
                         const OutputFormat& format);

}  // namespace tks::themes
