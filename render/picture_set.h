#pragma once
// The pictures of one run's Graphics: read from their own files, from the
// picture directory, cut from the array picture, or built in.

#include <array>

#include "render/builtin_pictures.h"
#include "render/picture.h"
#include "script/run_context.h"

namespace tks {

/// Where a run's built-in pictures come from: the picture of a Graphic (0..22)
/// or null, owned by whoever made it and never changed by a run.
using BuiltinPictures = gdImagePtr (*)(int graphic_id);

class PictureSet {
 public:
  /// `builtins` is this build's own table unless a test brings one.
  explicit PictureSet(RunContext& ctx, BuiltinPictures builtins = builtin_picture);
  /// Lets go of every picture still held (built-in pictures are never destroyed).
  ~PictureSet();
  PictureSet(const PictureSet&) = delete;
  PictureSet& operator=(const PictureSet&) = delete;

  /// Finds and reads the array picture (colorizing it when asked) and settles
  /// the array-form flags. Runs before any load_graphic. Colorizing changes
  /// this run's own copies only: never a picture a resident process's cache
  /// or another visit holds, never a built-in one.
  void prepare_array_picture(bool colorize);
  /// Makes Graphic `id` (0..22) available if it can: afterwards the available
  /// flag of ctx.state.graphics[id] tells, and its rectangle is valid.
  void load_graphic(int id);
  /// Whether load_graphic found no file at all for Graphic `id`: no path of its
  /// own (a path that failed has been reported) and none in the picture directory.
  bool found_no_file(int id) const;
  /// The Graphic's own picture, or null (then it is drawn from the array picture).
  /// Only read from it: it may be shared with a cache, other visits or the build.
  gdImagePtr image(int id) const;
  /// Frees paths (when asked) and lets go of the pictures of Graphics 0..last_id.
  void release_graphic_pictures(int last_id, bool free_paths);
  /// Lets go of Graphic `id`'s own picture at once and leaves none (used for the
  /// background and the tile as soon as they are drawn); it is destroyed unless
  /// a cache still holds it. A built-in picture is never destroyed. True when
  /// the Graphic had a picture of its own.
  bool destroy_own_image(int id);
  /// Whether Graphic `id`'s own picture (image(id), not a built-in one) was
  /// read from a PNG file.
  bool from_png(int id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  ///< loaded pictures and loader state
};

}  // namespace tks
