/*
 * Reads a bounded count of seconds from a whole string.
 */
#include "script/whole_seconds.h"

#include <charconv>

namespace tks {

std::optional<std::int64_t> read_whole_seconds(std::string_view text, std::int64_t most) {
  std::int64_t seconds = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // Comparing stop with end refuses trailing text: "12s" parses as 12 but gives nullopt.
  if (text.empty() || error != std::errc() || stop != end || seconds < 0 || seconds > most) return std::nullopt;
  return seconds;
}

}  // namespace tks
