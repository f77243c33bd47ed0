#pragma once
// The pictures built into this build of tickard. A normal build has none; a
// customized build carries a site's own defaults.

#include <gd.h>

namespace tks {

/// The built-in picture of a Graphic (0..22), or null. Owned by the build:
/// callers never destroy it.
gdImagePtr builtin_picture(int graphic_id);

}  // namespace tks
