/*
 * Decides whether one rule's test holds by fetching the visitor's text from the cookie jar or the
 * environment and passing it to one comparison shared by both sources.
 */
#include "script/rule_match.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tks {

namespace {

bool compares(const std::string& text, const RuleTest& test, PrefixDirection direction) {
  if (test.op == RO_EXACT) return text == test.value;
  // An empty visitor's text passes the second form for any value, since every string starts with
  // the empty one.
  return direction == PD_TEXT_BEGINS_WITH_VALUE ? text.starts_with(test.value) : test.value.starts_with(text);
}

}  // namespace

bool rule_test_holds(const RuleTest& test, const CookieJar& jar, const Environment& env,
                     PrefixDirection direction) {
  if (test.is_cookie) {
    if (!jar.has_table) return false;
    return std::any_of(jar.table.begin(), jar.table.end(), [&](const CookiePair& pair) {
      return pair.name == test.name && pair.value && compares(*pair.value, test, direction);
    });
  }
  const std::optional<std::string> text = env.get(test.is_from ? std::string(kFromEnvName) : test.name);
  return text && compares(*text, test, direction);
}

}  // namespace tks
