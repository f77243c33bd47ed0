#pragma once
// Reading pictures in gd's own file format. Builds of gd since 2.3 leave that
// format out unless asked, so tickard reads it itself.

#include <cstdio>

#include "render/picture.h"

namespace tks {

/// Reads a picture in the gd format from `file`: the 1.x palette form, or
/// the 2.x form with its palette (with alpha) or true colour. Null when the
/// file is not such a picture or ends early.
Picture read_gd_file(std::FILE* file);

}  // namespace tks
