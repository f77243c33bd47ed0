#pragma once
// The pictures of one run's Graphics: read from their own files, from the
// picture directory, cut from the array picture, or built in.

#include <array>

#include "render/picture.h"
#include "script/run_context.h"

namespace tks {

class PictureSet {
 public:
  explicit PictureSet(RunContext& ctx);
  /// Destroys every picture still held (built-in pictures never).
  ~PictureSet();
  PictureSet(const PictureSet&) = delete;
  PictureSet& operator=(const PictureSet&) = delete;

  /// Finds and reads the array picture (colorizing it when asked) and settles
  /// the array-form flags. Runs before any load_graphic.
  void prepare_array_picture(bool colorize);
  /// Makes Graphic `id` (0..22) available if it can: afterwards the available
  /// flag of ctx.state.graphics[id] tells, and its rectangle is valid.
  void load_graphic(int id);
  /// The Graphic's own picture, or null (then it is drawn from the array picture).
  gdImagePtr image(int id) const;
  /// Frees paths (when asked) and destroys the pictures of Graphics 0..last_id.
  void release_graphic_pictures(int last_id, bool free_paths);
  /// Destroys Graphic `id`'s own picture at once and leaves none (used for the
  /// background and the tile as soon as they are drawn). A built-in picture is
  /// never destroyed. True when a picture was destroyed.
  bool destroy_own_image(int id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  ///< loaded pictures and loader state
};

}  // namespace tks
