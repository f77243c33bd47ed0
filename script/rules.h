#pragma once
// The rule lists: inhibit/concede rules decide whether a visit counts,
// relay/serve rules whether the visitor is sent elsewhere.

#include <string>
#include <vector>

#include "script/text.h"

namespace tks {

/// How a rule compares the tested text with its value.
enum class RuleOp {
  kExact,   ///< written " = ": the texts are equal
  kPrefix,  ///< written " := ": one text begins with the other
};

/// The environment variable that `from` conditions test.
inline constexpr const char* kFromEnvName = "HTTP_FROM";
/// The environment variable the cookie jar is read from.
inline constexpr const char* kCookieEnvName = "HTTP_COOKIE";

/// One `inhibit`/`concede` rule.
struct InhibitRule {
  RuleOp op = RuleOp::kExact;  ///< exact or prefix comparison
  int condition = 1;           ///< 1 `when`, -1 `unless`
  int action = 1;              ///< 1 `inhibit`, 0 `concede`
  std::string name;            ///< cookie or environment variable name
  std::string value;           ///< the text compared with
  bool is_cookie = false;      ///< `name` names a cookie, not a variable
  bool is_from = false;        ///< a `from` rule: `name` is kFromEnvName
};

/// One `relay`/`serve` rule: an inhibit rule's fields plus the target.
struct RelayRule {
  RuleOp op = RuleOp::kExact;  ///< exact or (reversed) prefix comparison
  int condition = 1;           ///< 1 `when`, -1 `unless`
  int action = 1;              ///< 1 `relay`, 0 `serve`
  std::string name;            ///< cookie or environment variable name
  std::string value;           ///< the text compared with
  bool is_cookie = false;      ///< `name` names a cookie, not a variable
  bool is_from = false;        ///< a `from` rule: `name` is kFromEnvName
  Text url;                    ///< target of a relay rule; none for serve
};

/// Bits of `ScriptState::rule_flags`.
inline constexpr int kInhibitTestsCookie = 1;
inline constexpr int kRelayTestsCookie = 2;

}  // namespace tks
