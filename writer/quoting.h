#pragma once
// Script strings: how a text is quoted, and where a picture path points once
// the script is written back or published.

#include <string>
#include <string_view>

namespace tks {

/// Where published sample scripts expect their pictures.
inline constexpr std::string_view kDefaultPictureDirectory = "/usr/local/share/tickard/pix";

/// The path's canonical absolute form (links, "." and ".." resolved); the path
/// as it stands when it cannot be resolved, so the script keeps what it said.
std::string canonical_path(std::string_view path);

/// The path moved into the default picture directory: the directory followed by
/// the path's last "/" and what follows it ("/" and the whole path when it has none).
std::string published_path(std::string_view path);

/// Appends the text between double quotes, a backslash before every quote and
/// backslash; returns the bytes appended. A newline, which no script string can
/// hold, is written as a blank.
size_t append_quoted(std::string& out, std::string_view text);

}  // namespace tks
