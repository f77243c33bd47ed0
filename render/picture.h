#pragma once
// An owned gd picture: destroyed exactly once, when its last handle goes.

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

/// A decoded picture that others may hold too (a resident process's cache,
/// other visits): destroyed when the last holder lets go. Nobody changes one
/// that is shared; a visit that must change it changes a copy of its own.
using SharedPicture = std::shared_ptr<gdImage>;

}  // namespace tks
