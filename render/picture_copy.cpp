/*
 * Cuts a rectangle in 64-bit arithmetic to what both pictures hold, then passes the rest to the
 * true-colour blender or the palette blitter, as the target's kind demands. A palette target has
 * its transparent colour lifted for the length of the blit. Drawing a Graphic only chooses the
 * source picture and then takes the same path.
 */
#include "render/picture_copy.h"

#include <algorithm>

#include "render/palette_blit.h"
#include "render/true_colour.h"

namespace tks {

namespace {

// Narrows [start, start + length) to [0, limit), moving `other` (the matching
// position in the other picture) along with the start.
void clip_span(std::int64_t& start, std::int64_t& length, std::int64_t& other, std::int64_t limit) {
  // With start -2, length 4 and other 0, two columns fall away: length 2, other 2, start 0. Both
  // sums need the old start, so it is zeroed last.
  if (start < 0) {
    length += start;
    other -= start;
    start = 0;
  }
  // Turns negative when start lies beyond limit; copy_rectangle takes that as nothing to copy.
  length = std::min(length, limit - start);
}

}  // namespace

TransparencyLifted::TransparencyLifted(gdImagePtr picture)
    : picture_(picture), transparent_(gdImageGetTransparent(picture)) {
  if (transparent_ < 0 || gdImageTrueColor(picture_)) return;
  // gd offers no way back to "no transparent colour", so the fields are set here.
  picture_->transparent = -1;
  // gd's exact match compares alpha too, so a transparent entry would never equal an opaque pixel
  // of its colour.
  picture_->alpha[transparent_] = gdAlphaOpaque;
}

TransparencyLifted::~TransparencyLifted() {
  // This call makes the entry's alpha transparent again as well; the index comes from the member
  // because the picture itself now says -1.
  if (transparent_ >= 0 && !gdImageTrueColor(picture_)) gdImageColorTransparent(picture_, transparent_);
}

void copy_rectangle(gdImagePtr target, gdImagePtr source, const Rectangle& from, std::int64_t to_x,
                    std::int64_t to_y) {
  if (target == nullptr || source == nullptr) return;
  Rectangle r = from;
  clip_span(r.x, r.width, to_x, gdImageSX(source));
  clip_span(r.y, r.height, to_y, gdImageSY(source));
  // Runs after the source clipping, which may have moved to_x. A to_x of -1 makes r.x one larger
  // and the width one smaller.
  clip_span(to_x, r.width, r.x, gdImageSX(target));
  clip_span(to_y, r.height, r.y, gdImageSY(target));
  // Past this check every position and size lies within a picture, so narrowing to int loses
  // nothing.
  if (r.width <= 0 || r.height <= 0) return;
  if (gdImageTrueColor(target)) {
    blend_rectangle(target, source, static_cast<int>(to_x), static_cast<int>(to_y), static_cast<int>(r.x),
                    static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height),
                    gdImageGetTransparent(target));
    return;
  }
  TransparencyLifted lifted(target);
  blit_pixels(target, source, static_cast<int>(to_x), static_cast<int>(to_y), static_cast<int>(r.x),
              static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height), lifted.entry());
}

void draw_graphic(gdImagePtr target, const PictureSet& pictures, const GraphicDef& graphic, int id,
                  std::int64_t x, std::int64_t y) {
  gdImagePtr source = pictures.image(id);
  // This may be null too; copy_rectangle then draws nothing.
  if (source == nullptr) source = pictures.image(GR_ARRAY);
  copy_rectangle(target, source, {graphic.x, graphic.y, graphic.width, graphic.height}, x, y);
}

bool draws_from_png(const PictureSet& pictures, int id) {
  // Must make the same choice as draw_graphic, or the answer describes a picture that is not
  // drawn.
  if (pictures.image(id) != nullptr) return pictures.from_png(id);
  return pictures.image(GR_ARRAY) != nullptr && pictures.from_png(GR_ARRAY);
}

bool picture_size_allowed(std::int64_t width, std::int64_t height) {
  // The sides are checked first, so the product is at most 65535 x 65535 and cannot overflow 64
  // bits.
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMostPicturePixels;
}

Picture create_picture(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
  return Picture(gdImageCreate(static_cast<int>(width), static_cast<int>(height)));
}

int allocate_colour(gdImagePtr picture, int red, int green, int blue) {
  const int index = gdImageColorAllocate(picture, red, green, blue);
  // gd returns -1 once all 256 entries are taken.
  return index >= 0 ? index : gdImageColorClosest(picture, red, green, blue);
}

}  // namespace tks
