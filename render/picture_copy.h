#pragma once
// Copying rectangles between pictures without ever touching a pixel outside
// either picture, and drawing a Graphic from its own or the array picture.

#include <cstdint>

#include "render/picture.h"
#include "render/picture_set.h"

namespace tks {

/// GIF stores sizes in 16 bits: no picture of ours is wider or taller.
inline constexpr std::int64_t kMaxPictureSide = 65535;
/// Most pixels of any picture read or made (4096 x 4096): a counter needs
/// far fewer, and a larger one costs a visit seconds and hundreds of megabytes.
inline constexpr std::int64_t kMostPicturePixels = std::int64_t{1} << 24;

/// Whether a picture of that size may be made: each side from 1 to what a GIF
/// holds, and no more than kMostPicturePixels pixels in all.
bool picture_size_allowed(std::int64_t width, std::int64_t height);

/// A rectangle of a picture; positions and sizes may be anything, even negative.
struct Rectangle {
  std::int64_t x = 0;       ///< left
  std::int64_t y = 0;       ///< top
  std::int64_t width = 0;   ///< columns; none at all when not positive
  std::int64_t height = 0;  ///< rows; none at all when not positive
};

/// Lifts a picture's transparent colour while it lives. gd's colour matching
/// passes over the transparent entry (and its alpha), but a pixel of the
/// invisible colour must find it, so that it turns transparent when copied.
class TransparencyLifted {
 public:
  explicit TransparencyLifted(gdImagePtr picture);
  ~TransparencyLifted();
  TransparencyLifted(const TransparencyLifted&) = delete;
  TransparencyLifted& operator=(const TransparencyLifted&) = delete;

  /// The lifted entry: the picture's transparent index, -1 when it had none.
  int entry() const { return transparent_; }

 private:
  gdImagePtr picture_;  ///< the picture whose transparent colour comes back
  int transparent_;     ///< its transparent index, or -1
};

/// Copies `from` of `source` to (`to_x`, `to_y`) of `target` as gd's copy does it
/// (transparent source pixels skipped; colours matched exactly, the target's
/// transparent colour included, else allocated, else approximated by any
/// colour but the transparent one). The rectangle is first clipped to the
/// source, so positions outside it leave the target alone, then to the target.
/// A true-colour target is blended over instead (blend_rectangle), with its
/// transparent colour, when it has one, as the invisible colour.
void copy_rectangle(gdImagePtr target, gdImagePtr source, const Rectangle& from, std::int64_t to_x,
                    std::int64_t to_y);

/// Draws Graphic `id` at (`x`, `y`): its rectangle of its own picture, or of
/// the array picture when it has none. Nothing when neither exists.
void draw_graphic(gdImagePtr target, const PictureSet& pictures, const GraphicDef& graphic, int id,
                  std::int64_t x, std::int64_t y);

/// Whether draw_graphic draws Graphic `id` from a PNG file's picture.
bool draws_from_png(const PictureSet& pictures, int id);

/// Creates a palette picture; null when the size is not positive, beyond what
/// a GIF can hold, or gd cannot get the memory.
Picture create_picture(std::int64_t width, std::int64_t height);

/// Allocates a colour; when the palette is full, takes the closest one instead.
int allocate_colour(gdImagePtr picture, int red, int green, int blue);

}  // namespace tks
