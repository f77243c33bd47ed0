/*
 * Draws shapes and text on an enlarged pair of layers and reduces them to pictures of the wanted
 * density. One layer holds true colours, the other only marks where ink lies, and both have the
 * same size, so one coordinate means the same sample in each. Canvas draws on them in call order,
 * later shapes covering earlier ones, and its finish hands copies to a Master. The Master then
 * averages square blocks of samples, either to palette entries or to true colour with alpha.
 */
#include "themes/canvas.h"

#include <algorithm>
#include <cmath>

namespace tks::themes {

namespace {

// Drawn at this many times the final size in each direction; reducing the big
// picture gives every edge its share of the colours on either side.
constexpr int kScale = kMasterScale;

// The two entries of the ink layer.
constexpr int kNoInkIndex = 0, kInkIndex = 1;

int opaque(Rgb c) { return gdTrueColorAlpha(c.red, c.green, c.blue, gdAlphaOpaque); }

}  // namespace

// gd's own clone is not used: 2.3.3's copies the polygon buffer of a picture
// that filled polygons wrongly and crashes.
Picture duplicate(gdImagePtr source) {
  const int width = gdImageSX(source), height = gdImageSY(source);
  Picture copy(gdImageTrueColor(source) ? gdImageCreateTrueColor(width, height) : gdImageCreate(width, height));
  if (!copy) return nullptr;
  if (gdImageTrueColor(source)) {
    // With blending on, a transparent pixel would leave the new picture's black ground showing
    // instead of replacing it.
    gdImageAlphaBlending(copy.get(), 0);
    gdImageSaveAlpha(copy.get(), 1);
  } else {
    // The entries are allocated in their old order, so the raw indices copied below keep their
    // colours.
    for (int i = 0; i < gdImageColorsTotal(source); ++i) {
      gdImageColorAllocate(copy.get(), gdImageRed(source, i), gdImageGreen(source, i), gdImageBlue(source, i));
    }
    gdImageColorTransparent(copy.get(), gdImageGetTransparent(source));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) gdImageSetPixel(copy.get(), x, y, gdImageGetPixel(source, x, y));
  }
  return copy;
}

// Both end colours are included, hence at least two steps. Integer division drops fractions: from
// 0 to 10 in 4 steps gives 0, 3, 6, 10.
std::vector<Rgb> ramp(Rgb from, Rgb to, int steps) {
  std::vector<Rgb> colours;
  steps = std::max(steps, 2);
  for (int i = 0; i < steps; ++i) {
    auto mix = [&](int a, int b) { return a + (b - a) * i / (steps - 1); };
    colours.push_back({mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)});
  }
  return colours;
}

// The squared distance, which spares the root; compare it with squared limits only.
int distance2(Rgb a, Rgb b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

Fonts Fonts::in(const std::string& directory) {
  // An empty directory gets no slash, which would turn the names into paths from the root.
  const std::string d = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  return {d + "DejaVuSans-Bold.ttf", d + "DejaVuSansCondensed-Bold.ttf", d + "DejaVuSerif-Bold.ttf"};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      big_(gdImageCreateTrueColor(width * kScale, height * kScale)),
      ink_(gdImageCreate(width * kScale, height * kScale)) {
  if (!big_ || !ink_) return;
  // Blending is off while the ground is laid, since a transparent fill would otherwise leave the
  // new picture black; shapes and text need it on again.
  gdImageAlphaBlending(big_.get(), 0);
  gdImageFilledRectangle(big_.get(), 0, 0, width * kScale - 1, height * kScale - 1,
                         gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
  gdImageAlphaBlending(big_.get(), 1);
  // The ink layer: index 0 (what a new picture is filled with) is no ink, 1 is ink.
  gdImageColorAllocate(ink_.get(), 0, 0, 0);
  gdImageColorAllocate(ink_.get(), 255, 255, 255);
}

int Canvas::scaled(double v) const { return static_cast<int>(std::lround(v * kScale)); }

// Ink marks only the ink layer and keeps the colours beneath it for cover to read. Any other
// colour is drawn on the colour layer, and the same shape then wipes the ink there, so it covers
// earlier ink. The callback may therefore run twice and must draw the same shape both times.
template <typename Draw>
void Canvas::paint(Rgb colour, Draw draw) {
  if (!big_ || !ink_) return;
  if (colour == kInk) {
    draw(ink_.get(), kInkIndex);
    return;
  }
  draw(big_.get(), opaque(colour));
  draw(ink_.get(), kNoInkIndex);
}

void Canvas::rect(double x0, double y0, double x1, double y1, Rgb colour) {
  // An empty span must stop here: taking one off its far edge would hand gd reversed corners.
  if (scaled(x1) <= scaled(x0) || scaled(y1) <= scaled(y0)) return;
  paint(colour, [&](gdImagePtr p, int c) {
    // gd fills both corners inclusively, so the far edge is one less. Rectangles that share an
    // edge then meet without gap or overlap: at a scale of 4, 0 to 1 fills 0 to 3 and 1 to 2 fills
    // 4 to 7.
    gdImageFilledRectangle(p, scaled(x0), scaled(y0), scaled(x1) - 1, scaled(y1) - 1, c);
  });
}

void Canvas::rounded_rect(double x0, double y0, double x1, double y1, double radius, Rgb colour) {
  // The radius is held to half the shorter side. A 10 by 4 shape with radius 3 gets 2; the second
  // rectangle below is then empty and rect skips it.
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
    // Dividing by one less than the line count gives the last line exactly the bottom colour:
    // three lines get 0, 0.5 and 1. A single line takes the top colour.
    const double t = last - first > 1 ? double(y - first) / (last - first - 1) : 0.0;
    auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    const Rgb c{mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)};
    // Here y already counts enlarged lines, so only the x values are scaled.
    paint(c, [&](gdImagePtr p, int colour) { gdImageLine(p, scaled(x0), y, scaled(x1) - 1, y, colour); });
  }
}

void Canvas::disc(double cx, double cy, double radius, Rgb colour) {
  const int d = scaled(2 * radius);
  if (d <= 0) return;
  paint(colour, [&](gdImagePtr p, int c) { gdImageFilledEllipse(p, scaled(cx), scaled(cy), d, d, c); });
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& corners, Rgb colour) {
  std::vector<gdPoint> points;
  for (const auto& [x, y] : corners) points.push_back({scaled(x), scaled(y)});
  paint(colour, [&](gdImagePtr p, int c) {
    gdImageFilledPolygon(p, points.data(), static_cast<int>(points.size()), c);
  });
}

void Canvas::erase(double x0, double y0, double x1, double y1) {
  if (!big_ || !ink_ || scaled(x1) <= scaled(x0) || scaled(y1) <= scaled(y0)) return;
  // Erasing bypasses paint, which makes every colour opaque. Blending must be off for the
  // transparent fill to replace what is there, and on again for later shapes.
  gdImageAlphaBlending(big_.get(), 0);
  gdImageFilledRectangle(big_.get(), scaled(x0), scaled(y0), scaled(x1) - 1, scaled(y1) - 1,
                         gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
  gdImageAlphaBlending(big_.get(), 1);
  gdImageFilledRectangle(ink_.get(), scaled(x0), scaled(y0), scaled(x1) - 1, scaled(y1) - 1, kNoInkIndex);
}

bool Canvas::text(const std::string& font, double digit_height, const std::string& text, double centre_x,
                  double baseline, Rgb colour) {
  constexpr double kProbe = 100.0;
  int box[8];
  // Without a picture gd only measures. The height of "0" at a probe size gives the size that
  // makes digits as tall as asked: if it measures 80 at 100 points, a height of 10 at a scale of 4
  // needs 100 * 40 / 80 = 50 points.
  if (gdImageStringFT(nullptr, box, 0, font.c_str(), kProbe, 0.0, 0, 0, "0") != nullptr) return false;
  const double probe_height = box[1] - box[7];
  if (probe_height <= 0) return false;
  const double points = kProbe * digit_height * kScale / probe_height;
  if (gdImageStringFT(nullptr, box, 0, font.c_str(), points, 0.0, 0, 0, text.c_str()) != nullptr) return false;
  // The box is relative to the pen's start and need not begin at 0. A box from 2 to 42 has its
  // middle at 22, so the pen starts 22 left of the centre.
  const int x = scaled(centre_x) - (box[0] + box[2]) / 2;
  bool drawn = true;
  paint(colour, [&](gdImagePtr p, int c) {
    // A negative colour draws without smoothing: the ink layer holds only
    // ink or no ink, and the reduction smooths the colours anyway.
    const int pen = p == ink_.get() ? -c : c;
    drawn = drawn && gdImageStringFT(p, box, pen, font.c_str(), points, 0.0, x, scaled(baseline), text.c_str()) ==
                         nullptr;
  });
  return drawn;
}

Master Canvas::finish(const std::vector<Rgb>& palette) const {
  if (!big_ || !ink_) return nullptr;
  // Copies keep the master unchanged when drawing on this canvas goes on.
  SharedPicture colours(duplicate(big_.get()));
  SharedPicture ink(duplicate(ink_.get()));
  if (!colours || !ink) return nullptr;
  return Master(std::move(colours), std::move(ink), width_, height_, palette);
}

// Sums one block of step by step samples. Colours are weighted by opacity, so dividing a sum by
// the weight gives the mean, to which clear samples add nothing. With beneath_ink false, inked
// samples count only as ink.
Master::Coverage Master::cover(int x, int y, int step, bool beneath_ink) const {
  Coverage cover;
  for (int dy = 0; dy < step; ++dy) {
    for (int dx = 0; dx < step; ++dx) {
      const bool inked = gdImageGetPixel(ink_.get(), x * step + dx, y * step + dy) == kInkIndex;
      cover.inked += inked;
      if (inked && !beneath_ink) continue;
      const int c = gdImageGetTrueColorPixel(colours_.get(), x * step + dx, y * step + dy);
      const double w = double(gdAlphaTransparent - gdTrueColorGetAlpha(c)) / gdAlphaTransparent;
      cover.weight += w;
      cover.red += w * gdTrueColorGetRed(c);
      cover.green += w * gdTrueColorGetGreen(c);
      cover.blue += w * gdTrueColorGetBlue(c);
    }
  }
  return cover;
}

Picture Master::picture(int density) const {
  // The density must divide the scale, so that each pixel covers whole samples: at a scale of 8,
  // density 2 gives blocks of 4 by 4, 16 samples.
  if (!colours_ || !ink_ || density <= 0 || kScale % density != 0) return nullptr;
  const int step = kScale / density, samples = step * step;
  Picture out(gdImageCreate(width_ * density, height_ * density));
  // A blend on a ramp may come out near the invisible colour; those are left
  // out, and so is the ink's own entry, which only ink may take.
  std::vector<Rgb> usable;
  for (Rgb c : palette_) {
    if (distance2(c, kClear) >= kClearDistance * kClearDistance && c != kInkEntry && c != kInk) usable.push_back(c);
  }
  if (!out) return nullptr;
  // Allocated first, the invisible colour is index 0, which fills the new picture; pixels skipped
  // below stay clear.
  gdImageColorTransparent(out.get(), gdImageColorAllocate(out.get(), kClear.red, kClear.green, kClear.blue));
  auto entry = [&](Rgb c) {
    const int index = gdImageColorExact(out.get(), c.red, c.green, c.blue);
    return index >= 0 ? index : gdImageColorAllocate(out.get(), c.red, c.green, c.blue);
  };
  for (int y = 0; y < height_ * density; ++y) {
    for (int x = 0; x < width_ * density; ++x) {
      const auto [inked, weight, red, green, blue] = cover(x, y, step, true);
      // Half the samples are enough for ink: 8 of 16 make an ink pixel. With 7 the pixel takes the
      // colours alone, those beneath the ink included.
      if (2 * inked >= samples) {
        gdImageSetPixel(out.get(), x, y, entry(kInkEntry));
        continue;
      }
      // Less than half covered stays clear. Past this line the weight is above zero and there is
      // an entry to choose, as the division and the search below require.
      if (weight < samples / 2.0 || usable.empty()) continue;
      const Rgb mean{static_cast<int>(std::lround(red / weight)), static_cast<int>(std::lround(green / weight)),
                     static_cast<int>(std::lround(blue / weight))};
      // On a tie the earlier palette entry wins.
      const Rgb nearest = *std::min_element(usable.begin(), usable.end(), [&](Rgb a, Rgb b) {
        return distance2(a, mean) < distance2(b, mean);
      });
      gdImageSetPixel(out.get(), x, y, entry(nearest));
    }
  }
  return out;
}

Picture Master::smooth_picture(int density, std::optional<Rgb> ink) const {
  if (!colours_ || !ink_ || density <= 0 || kScale % density != 0) return nullptr;
  const int step = kScale / density, samples = step * step;
  Picture out(gdImageCreateTrueColor(width_ * density, height_ * density));
  if (!out) return nullptr;
  gdImageAlphaBlending(out.get(), 0);
  gdImageSaveAlpha(out.get(), 1);
  const Rgb ink_colour = ink.value_or(kInkEntry);
  for (int y = 0; y < height_ * density; ++y) {
    for (int x = 0; x < width_ * density; ++x) {
      // Ink lies over the colours it was drawn on, so only the uninked samples show them.
      const auto [inked, weight, red, green, blue] = cover(x, y, step, false);
      // Each sample counts once, as ink or by its opacity, so this never exceeds the sample count.
      // With 4 inked and 4 opaque of 16 it is 8, and the alpha is 63.5, rounded to 64.
      const double covered = inked + weight;
      const int alpha = static_cast<int>(std::lround(gdAlphaTransparent * (1.0 - covered / samples)));
      // This also catches a block with nothing in it, which would divide by zero below.
      if (alpha >= gdAlphaTransparent) {
        gdImageSetPixel(out.get(), x, y, gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
        continue;
      }
      double ink_share = inked / covered;
      // Without a given ink colour, ink and ground are not mixed: the pixel becomes wholly one or
      // the other, while its alpha still counts both.
      if (!ink && inked > 0 && weight > 0) ink_share = 2 * inked >= samples ? 1.0 : 0.0;
      auto mix = [&](int ink_part, double ground_sum) {
        // The weight is zero only where ink is the whole share, so the 0 used then has no effect.
        const double ground = weight > 0 ? ground_sum / weight : 0.0;
        return static_cast<int>(std::lround(ink_share * ink_part + (1.0 - ink_share) * ground));
      };
      Rgb colour{mix(ink_colour.red, red), mix(ink_colour.green, green), mix(ink_colour.blue, blue)};
      const bool is_ink = ink_share == 1.0;
      // A pixel that is not pure ink must not come out as the ink entry or the invisible colour,
      // so its blue moves by one.
      if (!is_ink && (colour == kInkEntry || colour == kClear)) ++colour.blue;
      if (is_ink && !ink) colour = kInkEntry;
      gdImageSetPixel(out.get(), x, y, gdTrueColorAlpha(colour.red, colour.green, colour.blue, alpha));
    }
  }
  return out;
}

}  // namespace tks::themes
