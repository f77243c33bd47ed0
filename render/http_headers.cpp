/*
 * Builds header text as plain strings, with lines ending in a bare line feed. picture_headers
 * passes its times through http_date, and location_header passes its URL through header_safe_url.
 */
#include "render/http_headers.h"

#include <array>
#include <ctime>

#include "script/printer.h"

namespace tks {

namespace {

// Indexed by tm_wday, where Sunday is 0; HTTP dates use English names whatever the locale.
constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string http_date(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time beyond the broken-down range cannot occur for a visit; the epoch stands in for it.
  if (gmtime_r(&time, &tm) == nullptr) {
    const std::time_t epoch = 0;
    gmtime_r(&epoch, &tm);
  }
  // tm_year counts from 1900, so 99 prints as 1999; the day is not padded, the time fields have
  // two digits.
  return format_text("%s, %i %s %i %.2i:%.2i:%.2i GMT", kDayNames[tm.tm_wday], tm.tm_mday,
                     kMonthNames[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string picture_headers(int expires, std::int64_t now, std::string_view content_type) {
  std::string headers;
  // Zero meets both conditions and gets both lines; a negative time gets only the first, a
  // positive one only the second.
  if (expires <= 0) headers += "Cache-Control: no-cache\n";
  if (expires >= 0) headers += "Last-Modified: " + http_date(now) + "\n";
  headers += "Expires: " + http_date(now + expires) + "\nContent-Type: ";
  headers += content_type;
  headers += "\n\n";
  return headers;
}

std::string header_safe_url(std::string_view url) {
  std::string safe;
  for (char c : url) {
    if (c != '\r' && c != '\n') safe += c;
  }
  return safe;
}

std::string location_header(std::string_view url) { return "Location: " + header_safe_url(url) + "\n"; }

}  // namespace tks
