#pragma once
// The HTTP header lines of the visit's answer.

#include <cstdint>
#include <string>
#include <string_view>

namespace tks {

/// `seconds` since the epoch as an HTTP date in UTC: "Sun, 5 Dec 1999 08:03:09 GMT".
std::string http_date(std::int64_t seconds);

/// The headers before a GIF, ending in the empty line: Cache-Control when
/// `expires` <= 0, Last-Modified (now) when `expires` >= 0, then Expires
/// (now + expires) and the Content-Type.
std::string picture_headers(int expires, std::int64_t now);

/// The URL as it may stand in a header. A URL may come from the environment
/// or a command, so carriage returns and line feeds are left out of it (as URL
/// parsers do): nothing in it can end the line and start a header of its own.
std::string header_safe_url(std::string_view url);

/// "Location: <url>\n" with the header-safe URL.
std::string location_header(std::string_view url);

}  // namespace tks
