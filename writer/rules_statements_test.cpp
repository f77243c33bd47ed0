/*
 * Checks the exact text that write_inhibit_rules and write_relay_rules give for a table of rule
 * lists. Each row adds its rules to a fresh context, and expect_statements runs the writer in the
 * row's mode and compares the whole output, newlines included. Comment blocks are switched off by
 * the support code, so the expected strings hold statements alone.
 */
#include <gtest/gtest.h>

#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using enum testing::Mode;
using testing::no_setup;

// Builds a rule from loose arguments so that a table row stays short; `from` defaults to false
// because few rows need it.
InhibitRule inhibit_rule(InhibitAction action, RuleCondition condition, std::string name, RuleOp op,
                         std::string value, bool cookie, bool from = false) {
  InhibitRule rule;
  rule.action = action;
  rule.condition = condition;
  rule.name = std::move(name);
  rule.op = op;
  rule.value = std::move(value);
  rule.is_cookie = cookie;
  rule.is_from = from;
  return rule;
}

RelayRule relay_rule(Text url, RuleCondition condition, std::string name, RuleOp op, std::string value,
                     bool cookie, bool from = false) {
  RelayRule rule;
  // The action follows from the URL: a given one makes a relay rule, std::nullopt a serve rule, so
  // a row can't pair `serve` with an address.
  rule.action = url ? RA_RELAY : RA_SERVE;
  rule.url = std::move(url);
  rule.condition = condition;
  rule.name = std::move(name);
  rule.op = op;
  rule.value = std::move(value);
  rule.is_cookie = cookie;
  rule.is_from = from;
  return rule;
}

// An empty list shows the difference between the modes: nothing in a normal script, an explicit
// `inhibit none` in a portable one.
TEST(InhibitRules, OneLinePerRuleInListOrder) {
  expect_statements(
      {{"none", WM_NORMAL, no_setup, ""},
       {"none portable", WM_PORTABLE, no_setup, "inhibit none\n"},
       {"cookie", WM_NORMAL,
        [](RunContext& c) {
          c.state.add_inhibit_rule(inhibit_rule(IA_INHIBIT, RC_WHEN, "visited", RO_EXACT, "yes", true));
        },
        "inhibit when cookie \"visited\" = \"yes\"\n"},
       {"environment prefix", WM_NORMAL,
        [](RunContext& c) {
          c.state.add_inhibit_rule(
              inhibit_rule(IA_CONCEDE, RC_UNLESS, "REMOTE_ADDR", RO_PREFIX, "10.", false));
        },
        "concede unless \"REMOTE_ADDR\" := \"10.\"\n"},
       {"from, then environment", WM_PORTABLE,
        [](RunContext& c) {
          // The rule carries a name and an operator, but the expected line has neither, because
          // is_from makes the writer put only the value.
          c.state.add_inhibit_rule(
              inhibit_rule(IA_INHIBIT, RC_WHEN, kFromEnvName, RO_EXACT, "me@example.org", false, true));
          // The quote inside the value must come out with a backslash before it, and this second
          // rule must stay on the second line.
          c.state.add_inhibit_rule(inhibit_rule(IA_INHIBIT, RC_WHEN, "X", RO_EXACT, "a\"b", false));
        },
        "inhibit when from \"me@example.org\"\ninhibit when \"X\" = \"a\\\"b\"\n"},
       {"publish", WM_PUBLISH,
        [](RunContext& c) {
          // The list is not empty here, so the empty result comes from publish mode and not from a
          // lack of rules.
          c.state.add_inhibit_rule(inhibit_rule(IA_INHIBIT, RC_WHEN, "v", RO_EXACT, "y", true));
        },
        ""}},
      write_inhibit_rules);
}

TEST(RelayRules, RelayWithUrlOrServe) {
  expect_statements(
      {{"none", WM_NORMAL, no_setup, ""},
       {"none portable", WM_PORTABLE, no_setup, "relay none\n"},
       {"relay on environment", WM_NORMAL,
        [](RunContext& c) {
          // RO_PREFIX is what turns the operator into `:=`; the address after `relay` and the
          // tested value are quoted separately.
          c.state.add_relay_rule(
              relay_rule("http://elsewhere/", RC_WHEN, "HTTP_REFERER", RO_PREFIX, "http://bad", false));
        },
        "relay \"http://elsewhere/\" when \"HTTP_REFERER\" := \"http://bad\"\n"},
       {"serve on cookie", WM_NORMAL,
        [](RunContext& c) {
          // Without a URL the line starts with `serve` and goes straight on to the condition.
          c.state.add_relay_rule(relay_rule(std::nullopt, RC_UNLESS, "c", RO_EXACT, "v", true));
        },
        "serve unless cookie \"c\" = \"v\"\n"},
       {"relay on from", WM_NORMAL,
        [](RunContext& c) {
          c.state.add_relay_rule(relay_rule("u", RC_WHEN, kFromEnvName, RO_EXACT, "a@b", false, true));
        },
        "relay \"u\" when from \"a@b\"\n"},
       {"publish", WM_PUBLISH,
        [](RunContext& c) { c.state.add_relay_rule(relay_rule("u", RC_WHEN, "c", RO_EXACT, "v", true)); },
        ""}},
      write_relay_rules);
}

}  // namespace
}  // namespace tks
