#pragma once
// The HTTP header lines of the visit's answer.

#include <cstdint>
#include <string>
#include <string_view>

namespace tks {

/// The Content-Type of a GIF answer.
inline constexpr std::string_view kGifType = "image/gif";
/// The Content-Type of a PNG answer.
inline constexpr std::string_view kPngType = "image/png";

/// `seconds` since the epoch as an HTTP date in UTC: "Sun, 5 Dec 1999 08:03:09 GMT".
std::string http_date(std::int64_t seconds);

/// The headers before a picture, ending in the empty line: Cache-Control when
/// `expires` <= 0, Last-Modified (now) when `expires` >= 0, then Expires
/// (now + expires) and the Content-Type.
std::string picture_headers(int expires, std::int64_t now, std::string_view content_type = kGifType);

/// The URL as it may stand in a header. A URL may come from the environment
/// or a command, so carriage returns and line feeds are left out of it (as URL
/// parsers do): nothing in it can end the line and start a header of its own.
std::string header_safe_url(std::string_view url);

/// "Location: <url>\n" with the header-safe URL.
std::string location_header(std::string_view url);

}  // namespace tks
