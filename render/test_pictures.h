#pragma once
// Test helpers for the picture code: pictures made with gd, files written to
// a temporary directory, pixels read back as colours.

#include <string>
#include <string_view>
#include <vector>

#include "render/display_string.h"
#include "render/picture.h"
#include "script/environment.h"
#include "script/run_context.h"
#include "tests/scoped_temp_dir.h"

namespace tks::testing {

/// A pixel's colour; kClear for the picture's transparent colour.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kClear{-1, -1, -1};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

std::ostream& operator<<(std::ostream& os, const Rgb& c);

/// The colour at (x, y), or kClear when it is the transparent colour.
Rgb pixel(gdImagePtr picture, int x, int y);

/// A palette picture filled with `fill` (its first colour).
Picture solid_picture(int width, int height, Rgb fill);
/// A picture filled with `fill` and a `frame`-coloured outline, so its edges can be found.
Picture outlined_picture(int width, int height, Rgb fill, Rgb frame);
/// Makes `colour` (allocating it when missing) the transparent colour.
void make_transparent(gdImagePtr picture, Rgb colour);
/// Paints the rectangle (x, y, width, height) in `colour`.
void paint(gdImagePtr picture, int x, int y, int width, int height, Rgb colour);

/// Encodes as GIF and decodes again, as a browser would see the picture.
Picture gif_round_trip(gdImagePtr picture);

void save_gif(gdImagePtr picture, const std::string& name);
/// A PNG with the picture's alpha (palette pictures stay palette PNGs).
void save_png(gdImagePtr picture, const std::string& name);
/// The gd file formats, written here since gd itself may be built without them.
enum GdForm : int { GF_1X, GF_2X_PALETTE, GF_2X_TRUE_COLOUR };
void save_gd(gdImagePtr picture, const std::string& name, GdForm form = GF_2X_PALETTE);
/// An XBM file of `rows` ("#" for a set bit, anything else clear).
void save_xbm(const std::vector<std::string>& rows, const std::string& name);
void save_text(const std::string& text, const std::string& name);

/// A run with captured output and standard error and an empty environment.
struct RunFixture {
  tks::StringSink out;  ///< standard output
  tks::StringSink err;  ///< standard error: warnings and debug messages
  MapEnvironment env;   ///< no variables
  RunContext ctx{out, err, env};
};

/// A display string of the given codes.
DisplayString display(std::string_view codes, int sign_position = 0);

/// Makes Graphic `id` read `name` in `format` (a PictureFormat).
void use_file(RunContext& ctx, int id, const std::string& name, int format);
/// Makes Graphic `id` the rectangle (x, y, width, height) of the array picture.
void use_array_rectangle(RunContext& ctx, int id, int x, int y, int width, int height);

}  // namespace tks::testing
