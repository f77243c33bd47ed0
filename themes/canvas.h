#pragma once
// Drawing for the picture themes: shapes and text are drawn on a true-colour
// master four times the final size, then reduced (to one or two times the
// size) and mapped onto the theme's own small palette, so that edges are
// smooth and every picture of a theme shares the same colours.
//
// A theme's ink (its digits, lit segments or lamps) is drawn in kInk and kept
// apart from the rest: in the finished picture it is exactly one palette
// entry, kInkEntry, with hard edges over a ground that never blends with it.
// A script's colorize recolours the black entry of an array picture, so it
// then recolours all of the ink and nothing else, leaving no fringe of the
// old ink colour along the edges.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "render/picture.h"

namespace tks::themes {

/// A colour of a theme.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};

/// The colour that stands for "no paint" in every picture (its transparent
/// colour); the same as a script's default invisible colour.
inline constexpr Rgb kClear{7, 17, 37};

/// How far (Euclidean, in RGB) every painted colour stays from kClear, so that a
/// script that makes the invisible colour transparent never punches holes in a
/// counter and a colour picked near it never reads as clear.
inline constexpr int kClearDistance = 40;

/// Paints the theme's ink rather than a colour of its own.
inline constexpr Rgb kInk{-1, -1, -1};

/// The palette entry the ink takes in a finished picture: black, the colour a
/// script's colorize replaces.
inline constexpr Rgb kInkEntry{0, 0, 0};

/// How many times the final size a master is drawn at.
inline constexpr int kMasterScale = 4;

/// The densities a theme is finished at: its own size and twice it, for
/// screens of two device pixels per CSS pixel.
inline constexpr int kDensities[] = {1, 2};

/// The most colours one theme may use over all its pictures, kClear included.
inline constexpr int kThemeColourBudget = 64;

/// Colours from `from` to `to`, both included, in `steps` even steps (at least 2).
std::vector<Rgb> ramp(Rgb from, Rgb to, int steps);

/// Squared distance of two colours.
int distance2(Rgb a, Rgb b);

/// Where the Debian fonts are read from at build time.
struct Fonts {
  std::string sans_bold;       ///< DejaVuSans-Bold.ttf
  std::string condensed_bold;  ///< DejaVuSansCondensed-Bold.ttf
  std::string serif_bold;      ///< DejaVuSerif-Bold.ttf
  /// The fonts of fonts-dejavu-core in `directory`.
  static Fonts in(const std::string& directory);
};

/// A copy of `picture`, true-colour or palette like it.
Picture duplicate(gdImagePtr picture);

/// A drawn picture, ready to be finished at any density.
class Master {
 public:
  Master() = default;
  Master(std::nullptr_t) {}  // NOLINT: a drawing that failed reads as null
  Master(SharedPicture colours, SharedPicture ink, int width, int height, std::vector<Rgb> palette)
      : colours_(std::move(colours)), ink_(std::move(ink)), width_(width), height_(height),
        palette_(std::move(palette)) {}
  explicit operator bool() const { return colours_ != nullptr; }

  /// The picture `density` (1 or 2) times its size: each pixel at least half
  /// covered by ink is kInkEntry; of the rest, each at least half painted takes
  /// the nearest colour of the palette that is neither near kClear nor
  /// kInkEntry, and the others are kClear, the transparent colour.
  Picture picture(int density) const;

  /// The picture `density` (1 or 2) times its size in true colour with alpha,
  /// every edge smooth: a pixel's alpha is how much of it is painted or inked,
  /// its colour the mean of what is there, and what is not painted is clear.
  /// With `ink` the ink blends in that colour with the ground it sits on. Without
  /// it the ink is kInkEntry, ready for colorize: smooth where it meets the
  /// clear ground, and where it meets painted ground a pixel is ink when at
  /// least half of it is, so that no blend of the old ink is left for the new
  /// colour to miss. No other pixel is kInkEntry or an opaque kClear.
  Picture smooth_picture(int density, std::optional<Rgb> ink) const;

 private:
  /// What the samples of one final pixel hold: how many are ink, and the
  /// colours' summed alpha (1 for opaque) and alpha-weighted channels.
  struct Coverage {
    int inked = 0;
    double weight = 0, red = 0, green = 0, blue = 0;
  };
  /// The `step` by `step` samples of final pixel (`x`, `y`); the colours
  /// beneath the ink count only when `beneath_ink`.
  Coverage cover(int x, int y, int step, bool beneath_ink) const;

  SharedPicture colours_, ink_;
  int width_ = 0, height_ = 0;
  std::vector<Rgb> palette_;
};

/// A picture being drawn. Coordinates are in final pixels (fractions allowed);
/// a rectangle covers [x0, x1) by [y0, y1).
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void rect(double x0, double y0, double x1, double y1, Rgb colour);
  /// A rectangle with corners rounded to `radius`.
  void rounded_rect(double x0, double y0, double x1, double y1, double radius, Rgb colour);
  /// Rows from `top` to `bottom` colour, evenly blended, inside the rectangle.
  void gradient_rect(double x0, double y0, double x1, double y1, Rgb top, Rgb bottom);
  void disc(double cx, double cy, double radius, Rgb colour);
  void polygon(const std::vector<std::pair<double, double>>& corners, Rgb colour);
  /// Clears the rectangle back to no paint.
  void erase(double x0, double y0, double x1, double y1);

  /// Draws UTF-8 `text` in the TrueType `font`, sized so that a digit is
  /// `digit_height` pixels tall, centred on `centre_x` with its baseline on `baseline`.
  /// False when the font cannot be read.
  bool text(const std::string& font, double digit_height, const std::string& text, double centre_x,
            double baseline, Rgb colour);

  /// What has been drawn, to be finished with the colours of `palette`.
  Master finish(const std::vector<Rgb>& palette) const;

 private:
  int scaled(double v) const;
  /// Runs `draw(picture, colour)` on the layer `colour` belongs to: kInk marks
  /// the ink layer; any other colour paints the colour layer and clears the
  /// ink beneath it.
  template <typename Draw>
  void paint(Rgb colour, Draw draw);
  int width_, height_;
  Picture big_, ink_;
};

}  // namespace tks::themes
