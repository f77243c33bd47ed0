#pragma once
// Draws a display string as the finished output picture: the counter layer
// from the Graphics, then frame, padding, background, tile and transparency.

#include "render/display_string.h"
#include "render/picture_set.h"

namespace tks {

class CounterPainter {
 public:
  explicit CounterPainter(RunContext& ctx);
  ~CounterPainter();
  CounterPainter(const CounterPainter&) = delete;
  CounterPainter& operator=(const CounterPainter&) = delete;

  /// The output picture for `ds` (which may be reversed in place), or null
  /// when it could not be made. Owned by the painter until finish().
  gdImagePtr paint(DisplayString& ds);
  /// Destroys the output picture ("Output image destroyed") and releases the
  /// pictures of every Graphic, paths included.
  void finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  ///< pictures and the output picture
};

}  // namespace tks
