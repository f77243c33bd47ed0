/*
 * Checks, character by character, the statements written for inhibit and relay rules. Each table
 * row names a case and gives the writing mode, a setup function that adds rules to the context,
 * and the text expected; expect_statements takes the rows together with the writer to test. The
 * rows show what the mode changes: with no rules, normal mode writes nothing while portable mode
 * writes an explicit "none", and publishing leaves the rules out.
 */
#include <gtest/gtest.h>

#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using testing::Mode;
using testing::no_setup;

// Builds a rule without the parser. The codes pair with words in the expected text: action 1 gives
// "inhibit" and 0 "concede", condition 1 gives "when" and -1 "unless".
InhibitRule inhibit_rule(int action, int condition, std::string name, RuleOp op, std::string value,
                         bool cookie, bool from = false) {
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

RelayRule relay_rule(Text url, int condition, std::string name, RuleOp op, std::string value, bool cookie,
                     bool from = false) {
  RelayRule rule;
  // The action follows from the URL instead of being passed in: with one it is 1, written as
  // "relay"; without one it is 0, written as "serve".
  rule.action = url ? 1 : 0;
  rule.url = std::move(url);
  rule.condition = condition;
  rule.name = std::move(name);
  rule.op = op;
  rule.value = std::move(value);
  rule.is_cookie = cookie;
  rule.is_from = from;
  return rule;
}

TEST(InhibitRules, OneLinePerRuleInListOrder) {
  expect_statements(
      {{"none", Mode::kNormal, no_setup, ""},
       {"none portable", Mode::kPortable, no_setup, "inhibit none\n"},
       {"cookie", Mode::kNormal,
        [](RunContext& c) {
          c.state.add_inhibit_rule(inhibit_rule(1, 1, "visited", RuleOp::kExact, "yes", true));
        },
        "inhibit when cookie \"visited\" = \"yes\"\n"},
       {"environment prefix", Mode::kNormal,
        [](RunContext& c) {
          c.state.add_inhibit_rule(inhibit_rule(0, -1, "REMOTE_ADDR", RuleOp::kPrefix, "10.", false));
        },
        "concede unless \"REMOTE_ADDR\" := \"10.\"\n"},
       {"from, then environment", Mode::kPortable,
        [](RunContext& c) {
          // A from rule carries a variable name and an operator too, but only the address is
          // written after the word "from".
          c.state.add_inhibit_rule(
              inhibit_rule(1, 1, kFromEnvName, RuleOp::kExact, "me@example.org", false, true));
          // Added second and expected second; the quote inside its value comes out with a
          // backslash.
          c.state.add_inhibit_rule(inhibit_rule(1, 1, "X", RuleOp::kExact, "a\"b", false));
        },
        "inhibit when from \"me@example.org\"\ninhibit when \"X\" = \"a\\\"b\"\n"},
       {"publish", Mode::kPublish,
        [](RunContext& c) { c.state.add_inhibit_rule(inhibit_rule(1, 1, "v", RuleOp::kExact, "y", true)); },
        ""}},
      write_inhibit_rules);
}

TEST(RelayRules, RelayWithUrlOrServe) {
  expect_statements(
      {{"none", Mode::kNormal, no_setup, ""},
       {"none portable", Mode::kPortable, no_setup, "relay none\n"},
       {"relay on environment", Mode::kNormal,
        [](RunContext& c) {
          c.state.add_relay_rule(
              relay_rule("http://elsewhere/", 1, "HTTP_REFERER", RuleOp::kPrefix, "http://bad", false));
        },
        "relay \"http://elsewhere/\" when \"HTTP_REFERER\" := \"http://bad\"\n"},
       {"serve on cookie", Mode::kNormal,
        [](RunContext& c) {
          c.state.add_relay_rule(relay_rule(std::nullopt, -1, "c", RuleOp::kExact, "v", true));
        },
        "serve unless cookie \"c\" = \"v\"\n"},
       {"relay on from", Mode::kNormal,
        [](RunContext& c) {
          c.state.add_relay_rule(relay_rule("u", 1, kFromEnvName, RuleOp::kExact, "a@b", false, true));
        },
        "relay \"u\" when from \"a@b\"\n"},
       {"publish", Mode::kPublish,
        [](RunContext& c) { c.state.add_relay_rule(relay_rule("u", 1, "c", RuleOp::kExact, "v", true)); },
        ""}},
      write_relay_rules);
}

}  // namespace
}  // namespace tks
