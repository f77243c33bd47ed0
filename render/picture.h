#pragma once
// An owned gd picture: destroyed exactly once, when its handle goes.

#include <gd.h>

#include <memory>

namespace tks {

struct PictureDeleter {
  void operator()(gdImagePtr image) const {
    if (image != nullptr) gdImageDestroy(image);
  }
};

/// Owns a gd picture. Built-in pictures are never put in one.
using Picture = std::unique_ptr<gdImage, PictureDeleter>;

}  // namespace tks
