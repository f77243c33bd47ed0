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

/// The form of a picture path to store: `preferred` when a closed quoted
/// string can hold it, else the path as the script gave it.
std::string storable_path(std::string preferred, std::string_view given);

/// The path moved into the default picture directory: the directory followed by
/// the path's last "/" and what follows it ("/" and the whole path when it has none).
std::string published_path(std::string_view path);

/// A picture directory as a published script names it: a theme of an installed
/// tickard (a path through share/tickard/pix) as the same theme under the
/// default picture directory, any other directory as the default directory itself.
std::string published_directory(std::string_view path);

/// Appends the text between double quotes, a backslash before every quote and
/// backslash; returns the bytes appended. It is written as it will read back:
/// a newline (which would end the string) and a tab as a blank, nothing from
/// a zero byte on, and no more than a closed string holds.
size_t append_quoted(std::string& out, std::string_view text);

}  // namespace tks
