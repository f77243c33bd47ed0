/*
 * Shapes and text are painted onto an enlarged true-colour picture that starts fully transparent,
 * later paint covering earlier. Callers give final-pixel coordinates, and scaled() turns them into
 * positions on that picture. finish() then averages each block of samples into one pixel, drops
 * blocks with too little paint and picks a palette colour for the others. It leaves the enlarged
 * picture unchanged.
 */
#include "render/pixgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace tks::pixgen {

namespace {

// Drawn at this many times the final size in each direction; reducing the big
// picture gives every edge its share of the colours on either side.
constexpr int kScale = 4;

int opaque(Rgb c) { return gdTrueColorAlpha(c.red, c.green, c.blue, gdAlphaOpaque); }

}  // namespace

std::vector<Rgb> ramp(Rgb from, Rgb to, int steps) {
  std::vector<Rgb> colours;
  // At least two steps keep the divisor below from being zero. The integer division truncates, yet
  // both ends are exact: 0 to 10 in 4 steps gives 0, 3, 6, 10.
  steps = std::max(steps, 2);
  for (int i = 0; i < steps; ++i) {
    auto mix = [&](int a, int b) { return a + (b - a) * i / (steps - 1); };
    colours.push_back({mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)});
  }
  return colours;
}

int distance2(Rgb a, Rgb b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

Fonts Fonts::in(const std::string& directory) {
  const std::string d = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  return {d + "DejaVuSans-Bold.ttf", d + "DejaVuSansCondensed-Bold.ttf", d + "DejaVuSerif-Bold.ttf"};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), big_(gdImageCreateTrueColor(width * kScale, height * kScale)) {
  if (!big_) return;
  // With blending on, painting a transparent colour would leave the opaque black of a new picture
  // in place; off, the fill overwrites the alpha too.
  gdImageAlphaBlending(big_.get(), 0);
  gdImageFilledRectangle(big_.get(), 0, 0, width * kScale - 1, height * kScale - 1,
                         gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
  gdImageAlphaBlending(big_.get(), 1);
}

int Canvas::scaled(double v) const { return static_cast<int>(std::lround(v * kScale)); }

void Canvas::rect(double x0, double y0, double x1, double y1, Rgb colour) {
  // gd swaps reversed corners, so an empty rectangle would still be painted without this check. gd
  // also includes the last column and row, hence the - 1: x from 1 to 2.5 covers columns 4 to 9.
  if (scaled(x1) <= scaled(x0) || scaled(y1) <= scaled(y0)) return;
  gdImageFilledRectangle(big_.get(), scaled(x0), scaled(y0), scaled(x1) - 1, scaled(y1) - 1, opaque(colour));
}

void Canvas::rounded_rect(double x0, double y0, double x1, double y1, double radius, Rgb colour) {
  // A radius over half the shorter side would make the corner discs stick out; 5 on a 6 by 4
  // rectangle becomes 2.
  radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  rect(x0 + radius, y0, x1 - radius, y1, colour);
  rect(x0, y0 + radius, x1, y1 - radius, colour);
  for (double cx : {x0 + radius, x1 - radius}) {
    for (double cy : {y0 + radius, y1 - radius}) disc(cx, cy, radius, colour);
  }
}

void Canvas::gradient_rect(double x0, double y0, double x1, double y1, Rgb top, Rgb bottom) {
  const int first = scaled(y0), last = scaled(y1);
  for (int y = first; y < last; ++y) {
    // Dividing by one less than the row count makes the last row exactly `bottom`; a single row
    // takes `top`.
    const double t = last - first > 1 ? double(y - first) / (last - first - 1) : 0.0;
    auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    const Rgb c{mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)};
    gdImageLine(big_.get(), scaled(x0), y, scaled(x1) - 1, y, opaque(c));
  }
}

void Canvas::disc(double cx, double cy, double radius, Rgb colour) {
  const int d = scaled(2 * radius);
  if (d <= 0) return;
  gdImageFilledEllipse(big_.get(), scaled(cx), scaled(cy), d, d, opaque(colour));
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& corners, Rgb colour) {
  std::vector<gdPoint> points;
  for (const auto& [x, y] : corners) points.push_back({scaled(x), scaled(y)});
  gdImageFilledPolygon(big_.get(), points.data(), static_cast<int>(points.size()), opaque(colour));
}

void Canvas::erase(double x0, double y0, double x1, double y1) {
  if (scaled(x1) <= scaled(x0) || scaled(y1) <= scaled(y0)) return;
  gdImageAlphaBlending(big_.get(), 0);
  gdImageFilledRectangle(big_.get(), scaled(x0), scaled(y0), scaled(x1) - 1, scaled(y1) - 1,
                         gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
  gdImageAlphaBlending(big_.get(), 1);
}

bool Canvas::text(const std::string& font, double digit_height, const std::string& text, double centre_x,
                  double baseline, Rgb colour) {
  constexpr double kProbe = 100.0;
  int box[8];
  // Without a picture gd only measures, and it returns null on success. Measuring "0" at 100
  // points gives the size for the wanted height: if it is 75 tall, a digit_height of 15 needs 100
  // * 15 * 4 / 75 = 80 points.
  if (gdImageStringFT(nullptr, box, 0, font.c_str(), kProbe, 0.0, 0, 0, "0") != nullptr) return false;
  const double probe_height = box[1] - box[7];
  if (probe_height <= 0) return false;
  const double points = kProbe * digit_height * kScale / probe_height;
  if (gdImageStringFT(nullptr, box, 0, font.c_str(), points, 0.0, 0, 0, text.c_str()) != nullptr) return false;
  // Subtracting the middle of the measured box, not half its width, also cancels any offset of the
  // first glyph from the origin.
  const int x = scaled(centre_x) - (box[0] + box[2]) / 2;
  return gdImageStringFT(big_.get(), box, opaque(colour), font.c_str(), points, 0.0, x, scaled(baseline),
                         text.c_str()) == nullptr;
}

Picture Canvas::finish(const std::vector<Rgb>& palette) const {
  Picture out(gdImageCreate(width_, height_));
  // A blend on a ramp may come out near the invisible colour; those are left out.
  std::vector<Rgb> usable;
  for (Rgb c : palette) {
    if (distance2(c, kClear) >= kClearDistance * kClearDistance) usable.push_back(c);
  }
  if (!out || !big_ || usable.empty()) return nullptr;
  // Allocated first, the clear colour is index 0, so pixels skipped below are already clear.
  gdImageColorTransparent(out.get(), gdImageColorAllocate(out.get(), kClear.red, kClear.green, kClear.blue));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      double weight = 0, red = 0, green = 0, blue = 0;
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) {
          const int c = gdImageGetTrueColorPixel(big_.get(), x * kScale + dx, y * kScale + dy);
          // gd's alpha runs from 0, opaque, to 127, transparent; this turns it into coverage from
          // 0 to 1. Weighting by it keeps unpainted black out of the mean: 8 opaque samples of red
          // 200 and 8 clear ones give 1600 / 8 = 200, not 100.
          const double w = double(gdAlphaTransparent - gdTrueColorGetAlpha(c)) / gdAlphaTransparent;
          weight += w;
          red += w * gdTrueColorGetRed(c);
          green += w * gdTrueColorGetGreen(c);
          blue += w * gdTrueColorGetBlue(c);
        }
      }
      // Of 16 samples, a total coverage of exactly 8 still counts as painted; this also keeps the
      // divisions below away from zero.
      if (weight < kScale * kScale / 2.0) continue;
      const Rgb mean{static_cast<int>(std::lround(red / weight)), static_cast<int>(std::lround(green / weight)),
                     static_cast<int>(std::lround(blue / weight))};
      const Rgb nearest = *std::min_element(usable.begin(), usable.end(), [&](Rgb a, Rgb b) {
        return distance2(a, mean) < distance2(b, mean);
      });
      // Reusing an existing entry keeps the picture's palette to the colours it really uses.
      int index = gdImageColorExact(out.get(), nearest.red, nearest.green, nearest.blue);
      if (index < 0) index = gdImageColorAllocate(out.get(), nearest.red, nearest.green, nearest.blue);
      gdImageSetPixel(out.get(), x, y, index);
    }
  }
  return out;
}

}  // namespace tks::pixgen
