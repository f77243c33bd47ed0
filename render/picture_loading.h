#pragma once
// The steps of getting one picture into memory: composing a file name in the
// picture directory, reading a picture file through gd, and colorizing.

#include <string_view>

#include "render/picture.h"
#include "render/picture_cache.h"
#include "script/run_context.h"

namespace tks {

/// Longest file name a composed picture path may have, terminating zero included.
inline constexpr std::size_t kPicturePathBufferSize = 1024;

/// "<directory>/<base>.<extension of format>", without a second "/" when
/// `ends_in_slash`; none when the name would not fit the path buffer.
Text compose_picture_path(std::string_view directory, bool ends_in_slash, std::string_view base, int format);

/// One look at the picture file `path` read as `format`: in a resident
/// process through its cache, which may answer from a recent look and keys
/// regular files; otherwise a plain look, unkeyed, as nothing is kept.
PictureFileLook look_at_picture(RunContext& ctx, const std::string& path, int format);

/// Reads the file at `graphic.path` by `graphic.format`, reporting as it goes,
/// and consumes the path whatever the outcome. Null when no picture came out.
/// In a resident process the picture may come from, and goes to, its cache:
/// then it is shared, and the caller never changes it (see copy_picture).
SharedPicture read_picture_file(RunContext& ctx, GraphicDef& graphic, std::string_view description);
/// The same for a file the caller has just looked at (look_at_picture_file of
/// `graphic.path` read as `graphic.format`): `key` is what that look found
/// (none: not a regular file), and the file is not looked at again.
SharedPicture read_picture_file(RunContext& ctx, GraphicDef& graphic, std::string_view description,
                                const std::optional<PictureFileKey>& key);

/// A copy that behaves as the original in every drawing and encoding (gd's
/// own clone leaves out the transparent colour and the line thickness); null
/// when there is no memory for it.
Picture copy_picture(gdImagePtr picture);

/// Paints the palette entry of black (the lowest exact match, else the entry
/// closest to black) in the given colour, unless that entry is the transparent
/// one. A true-colour picture (a PNG's) has its ink recoloured instead, as
/// colorize_true_colour describes.
void colorize_picture(gdImagePtr picture, int red, int green, int blue);

}  // namespace tks
