#pragma once
// The rule lists: inhibit/concede rules decide whether a visit counts,
// relay/serve rules whether the visitor is sent elsewhere.

#include <string>
#include <vector>

#include "script/text.h"

namespace tks {

/// How a rule compares the tested text with its value.
enum RuleOp : int {
  RO_EXACT,   ///< written " = ": the texts are equal
  RO_PREFIX,  ///< written " := ": one text begins with the other
};

/// Whether a rule fires when its test holds or when it fails. The values are
/// those the keyword table gives `when` and `unless`.
enum RuleCondition : int {
  RC_WHEN = 1,     ///< `when`: fires when the test holds
  RC_UNLESS = -1,  ///< `unless`: fires when the test fails
};

/// What an inhibit-family rule does when it fires: the keyword table's values
/// for `inhibit` and `concede`, and what `RunContext::inhibited` holds.
enum InhibitAction : int {
  IA_CONCEDE = 0,  ///< the visit counts after all
  IA_INHIBIT = 1,  ///< the visit does not count
};

/// What a relay-family rule does when it fires: the keyword table's values for
/// `relay` and `serve`.
enum RelayAction : int {
  RA_SERVE = 0,  ///< the visitor is served here after all
  RA_RELAY = 1,  ///< the visitor is sent to the rule's URL
};

/// The environment variable that `from` conditions test.
inline constexpr const char* kFromEnvName = "HTTP_FROM";
/// The environment variable the cookie jar is read from.
inline constexpr const char* kCookieEnvName = "HTTP_COOKIE";

/// What every rule tests: a cookie or an environment variable against a value.
struct RuleTest {
  RuleOp op = RO_EXACT;               ///< exact or prefix comparison
  RuleCondition condition = RC_WHEN;  ///< `when` or `unless`
  std::string name;                   ///< cookie or environment variable name
  std::string value;                  ///< the text compared with
  bool is_cookie = false;             ///< `name` names a cookie, not a variable
  bool is_from = false;               ///< a `from` rule: `name` is kFromEnvName

  bool operator==(const RuleTest&) const = default;
};

/// One `inhibit`/`concede` rule.
struct InhibitRule : RuleTest {
  InhibitAction action = IA_INHIBIT;

  bool operator==(const InhibitRule&) const = default;
};

/// One `relay`/`serve` rule.
struct RelayRule : RuleTest {
  RelayAction action = RA_RELAY;
  Text url;  ///< target of a relay rule; none for serve

  bool operator==(const RelayRule&) const = default;
};

/// Bits of `ScriptState::rule_flags`.
inline constexpr int kInhibitTestsCookie = 1;
inline constexpr int kRelayTestsCookie = 2;

}  // namespace tks
