#pragma once
// The GIF body of a picture answer.

#include <gd.h>

#include <string_view>

#include "script/byte_sink.h"

namespace tks {

/// A complete 1 by 1 GIF87a with one white pixel: the answer when no picture
/// could be made or encoded, so that the browser still gets an image.
std::string_view fallback_gif();

/// Writes `picture` not interlaced, as gd encodes it (GIF87a, or GIF89a when
/// it has a transparent colour), and flushes `out`. A null picture, or one
/// that cannot be encoded, is answered with fallback_gif().
void write_gif(ByteSink& out, gdImagePtr picture);

}  // namespace tks
