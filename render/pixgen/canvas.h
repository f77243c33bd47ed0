#pragma once
// Drawing for the picture themes: shapes and text are drawn on a true-colour
// picture several times the final size, then reduced and mapped onto the
// theme's own small palette, so that edges are smooth and every picture of a
// theme shares the same colours.

#include <string>
#include <vector>

#include "render/picture.h"

namespace tks::pixgen {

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

  /// The final picture: each pixel at least half covered takes the nearest
  /// colour of `palette` that is not near kClear; the rest is kClear, the
  /// transparent colour.
  Picture finish(const std::vector<Rgb>& palette) const;

 private:
  int scaled(double v) const;
  int width_, height_;
  Picture big_;
};

}  // namespace tks::pixgen
