// The inhibit/concede and relay/serve rules, one line per rule in list order.

#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

namespace {

// The two words decide how a rule reads: any condition other than RC_WHEN comes out as `unless`.
const char* condition_word(RuleCondition condition) { return condition == RC_WHEN ? "when" : "unless"; }

const char* op_text(RuleOp op) { return op == RO_EXACT ? " = " : " := "; }

/// The part of a rule after its action words: what is tested and against what.
template <typename Rule>
void write_rule_subject(WriteSession& w, const Rule& rule) {
  // The cookie flag is tested first, so a rule with both flags set would be written as a cookie
  // test.
  if (rule.is_cookie) {
    w.put("cookie ");
    w.put_quoted(rule.name);
    w.put(op_text(rule.op));
  } else if (rule.is_from) {
    // Neither the name nor the operator is written here; the value follows `from` directly,
    // whatever rule.op holds.
    w.put("from ");
  } else {
    w.put_quoted(rule.name);
    w.put(op_text(rule.op));
  }
  w.put_quoted(rule.value);
  w.put("\n");
}

}  // namespace

void write_inhibit_rules(WriteSession& w) {
  const auto& rules = w.state.inhibit_list;
  // The publish test stands alone because a published script may also be portable, and would
  // otherwise go on to write its rules or `inhibit none`.
  if (w.publish || (!w.portable && rules.empty())) return;
  w.explain(inhibitors_block);
  if (rules.empty()) {
    w.put("inhibit none\n");
    return;
  }
  for (const InhibitRule& rule : rules) {
    w.putf("%s %s ", rule.action == IA_INHIBIT ? "inhibit" : "concede", condition_word(rule.condition));
    write_rule_subject(w, rule);
  }
}

void write_relay_rules(WriteSession& w) {
  const auto& rules = w.state.relay_list;
  if (w.publish || (!w.portable && rules.empty())) return;
  w.explain(relays_block);
  if (rules.empty()) {
    w.put("relay none\n");
    return;
  }
  for (const RelayRule& rule : rules) {
    if (rule.action == RA_RELAY) {
      w.put("relay ");
      // A relay rule without a URL passes an empty string on, instead of reading an empty
      // optional.
      w.put_quoted(rule.url.value_or(""));
    } else {
      // No blank follows the word, since the condition's format string starts with one for both
      // actions.
      w.put("serve");
    }
    w.putf(" %s ", condition_word(rule.condition));
    write_rule_subject(w, rule);
  }
}

}  // namespace tks
