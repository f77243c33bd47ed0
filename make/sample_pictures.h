#pragma once
// Small gd pictures that the make-mode tests write out and read back.

#include "render/picture.h"

namespace tks::sample_pictures {

/// A 2x3 picture of white (0) and red (1), red transparent:
///   0 1 / 1 0 / 1 1
inline Picture two_by_three() {
  Picture picture(gdImageCreate(2, 3));
  gdImageColorAllocate(picture.get(), 255, 255, 255);
  const int red = gdImageColorAllocate(picture.get(), 255, 0, 0);
  gdImageSetPixel(picture.get(), 1, 0, red);
  gdImageSetPixel(picture.get(), 0, 1, red);
  gdImageSetPixel(picture.get(), 0, 2, red);
  gdImageSetPixel(picture.get(), 1, 2, red);
  gdImageColorTransparent(picture.get(), red);
  return picture;
}

/// A 16x8 picture of five greys whose pixel (x, y) has palette index (x + y) % 5.
inline Picture array_picture() {
  Picture picture(gdImageCreate(16, 8));
  for (int i = 0; i < 5; ++i) gdImageColorAllocate(picture.get(), i * 10, i * 20, i * 30);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) gdImageSetPixel(picture.get(), x, y, (x + y) % 5);
  }
  return picture;
}

}  // namespace tks::sample_pictures
