#pragma once
// Whether a rule's test holds for this visit. The inhibit and the relay rules
// compare in the same way but for the direction of the prefix comparison.

#include "script/cookie_jar.h"
#include "script/environment.h"
#include "script/rules.h"

namespace tks {

/// Which of the two texts a prefix (`:=`) comparison asks to begin with the other.
enum PrefixDirection : int {
  PD_TEXT_BEGINS_WITH_VALUE,  ///< the visitor's text begins with the rule's value (inhibit rules)
  PD_VALUE_BEGINS_WITH_TEXT,  ///< the rule's value begins with the visitor's text (relay rules)
};

/// Whether `test` holds: some cookie of `jar` of the tested name (none when no
/// table was built), or the environment variable, compares with the value.
bool rule_test_holds(const RuleTest& test, const CookieJar& jar, const Environment& env,
                     PrefixDirection direction);

/// Whether a rule whose test came out `holds` fires, by its condition.
inline bool rule_fires(const RuleTest& test, bool holds) {
  return test.condition == RC_WHEN ? holds : !holds;
}

}  // namespace tks
