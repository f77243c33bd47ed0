/*
 * Walks the whole rule list without stopping at the first match: each rule that fires replaces the
 * outcome, and a serve rule empties it.
 */
#include "render/relay_rules.h"

#include "script/rule_match.h"

namespace tks {

bool relay_test_holds(const RunContext& ctx, const RelayRule& rule) {
  return rule_test_holds(rule, ctx.cookies, ctx.env, PD_VALUE_BEGINS_WITH_TEXT);
}

Text choose_relay_url(const RunContext& ctx) {
  Text outcome;
  for (const RelayRule& rule : ctx.state.relay_list) {
    if (rule_fires(rule, relay_test_holds(ctx, rule))) outcome = rule.action == RA_RELAY ? rule.url : Text();
  }
  return outcome;
}

}  // namespace tks
