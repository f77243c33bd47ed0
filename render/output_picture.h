#pragma once
// The output picture: the counter layer inside padding and a frame, over the
// background colour, the tile and the background picture.

#include "render/picture.h"
#include "render/picture_set.h"

namespace tks {

/// Where the counter layer and the background picture go inside the frame and
/// padding, after centring and the whole-counter shifts.
struct InnerLayout {
  std::int64_t width = 0;         ///< Wt: inner area width
  std::int64_t height = 0;        ///< Ht: inner area height
  std::int64_t background_x = 0;  ///< bx
  std::int64_t background_y = 0;  ///< by
  std::int64_t layer_x = 0;       ///< cx
  std::int64_t layer_y = 0;       ///< cy
};

/// Centres layer and background (when `background` is given) on each other
/// and applies the script's shifts.
InnerLayout place_inner(const ScriptState& state, std::int64_t layer_width, std::int64_t layer_height,
                        const GraphicDef* background);

/// Builds the output picture around `layer` (which it destroys), loading the
/// background and the tile and destroying their pictures once drawn. Null
/// when the picture would be too large for a GIF or have more than
/// kMostPicturePixels pixels (with a warning), or gd cannot get the memory.
Picture compose_output_picture(RunContext& ctx, PictureSet& pictures, Picture layer);

}  // namespace tks
