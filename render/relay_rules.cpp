#include "render/relay_rules.h"

namespace tks {

namespace {

bool value_matches(const RelayRule& rule, const std::string& text) {
  if (rule.op == RuleOp::kExact) return rule.value == text;
  return rule.value.starts_with(text);
}

bool cookie_test_holds(const CookieJar& jar, const RelayRule& rule) {
  if (!jar.has_table) return false;
  for (const CookiePair& cookie : jar.table) {
    if (cookie.name && *cookie.name == rule.name && cookie.value && value_matches(rule, *cookie.value)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool relay_test_holds(const RunContext& ctx, const RelayRule& rule) {
  if (rule.is_cookie) return cookie_test_holds(ctx.cookies, rule);
  const Text text = ctx.env.get(rule.is_from ? std::string(kFromEnvName) : rule.name);
  return text && value_matches(rule, *text);
}

Text choose_relay_url(const RunContext& ctx) {
  Text outcome;
  for (const RelayRule& rule : ctx.state.relay_list) {
    const bool holds = relay_test_holds(ctx, rule);
    const bool fires = rule.condition > 0 ? holds : !holds;
    if (fires) outcome = rule.action != 0 ? rule.url : Text();
  }
  return outcome;
}

}  // namespace tks
