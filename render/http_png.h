#pragma once
// The PNG body of a picture answer: a counter drawn from PNG pictures keeps
// its alpha, which a GIF cannot carry.

#include <gd.h>

#include <string>

namespace tks {

/// `picture` (a true-colour picture) encoded as an RGBA PNG, not interlaced,
/// alpha kept; empty when it cannot be encoded (no memory).
std::string encode_png(gdImagePtr picture);

}  // namespace tks
