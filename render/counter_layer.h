#pragma once
// The counter layer: the display string drawn from the Graphics, between head
// and tail, with group separators, kerning and alignment, on a transparent
// picture that the output picture then takes in.

#include "render/display_string.h"
#include "render/picture.h"
#include "render/picture_set.h"

namespace tks {

/// Draws `ds` (reversed in place first when the script reverses digits) and
/// releases the pictures of Graphics 0..20 afterwards. The layer's first
/// colour is the invisible colour, which is also its transparent colour. Null
/// when the layer is too large for a GIF or gd cannot get the memory.
Picture compose_counter_layer(RunContext& ctx, PictureSet& pictures, DisplayString& ds);

}  // namespace tks
