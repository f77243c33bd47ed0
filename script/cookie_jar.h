#pragma once
// The visitor's cookies, cut into name and value pairs. Filled once per run
// by the driver and read by the inhibit rules and the relay rules.

#include <optional>
#include <string>
#include <vector>

namespace tks {

/// One cookie; a piece of text that was never named or valued stays none.
struct CookiePair {
  std::optional<std::string> name;   ///< cookie name, or none
  std::optional<std::string> value;  ///< cookie value, or none
};

struct CookieJar {
  std::vector<CookiePair> table;  ///< the cookies in the order they came
  bool has_table = false;         ///< false: no table was built (unset or out of memory)
};

}  // namespace tks
