/*
 * Checks the inhibit, concede, relay and serve statements by comparing the rules the parser stores
 * with rules built by hand. Two helpers fill in the expected rules, which the cases add through
 * the same ScriptState calls the parser uses. Whole scripts cover what is accepted, including the
 * `none` forms that empty a list, and single statements cover what is refused, where the state has
 * to stay at its defaults.
 */
#include <gtest/gtest.h>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::StateChange;
using testing::syntax_error;

// For a `from` condition pass kFromEnvName as the name, RO_EXACT as the operator and true for
// is_from, since read_condition sets exactly those and leaves is_cookie alone.
InhibitRule inhibit_rule(RuleOp op, RuleCondition condition, InhibitAction action, std::string name,
                         std::string value, bool is_cookie, bool is_from = false) {
  InhibitRule rule;
  rule.op = op;
  rule.condition = condition;
  rule.action = action;
  rule.name = std::move(name);
  rule.value = std::move(value);
  rule.is_cookie = is_cookie;
  rule.is_from = is_from;
  return rule;
}

RelayRule relay_rule(Text url, RuleOp op, RuleCondition condition, std::string name, std::string value,
                     bool is_cookie, bool is_from = false) {
  RelayRule rule;
  rule.op = op;
  rule.condition = condition;
  // The action follows from the URL, because serve rules carry none. Even an empty string counts
  // as a URL here; only std::nullopt tests false.
  rule.action = url ? RA_RELAY : RA_SERVE;
  rule.name = std::move(name);
  rule.value = std::move(value);
  rule.is_cookie = is_cookie;
  rule.is_from = is_from;
  rule.url = std::move(url);
  return rule;
}

// `inhibit none` also removes concede rules, and `serve none` removes relay rules, because each
// pair of statements shares one list and `none` clears it whatever the action.
TEST(ParserRules, AcceptedForms) {
  run_script_cases({
      {"inhibit when cookie", "inhibit when cookie \"c\" = \"v\"",
       [](ScriptState& s) {
         s.add_inhibit_rule(inhibit_rule(RO_EXACT, RC_WHEN, IA_INHIBIT, "c", "v", true));
       }},
      {"concede unless variable prefix", "concede unless \"REMOTE_ADDR\" := \"10.\"",
       [](ScriptState& s) {
         // The `:=` is what selects RO_PREFIX; a plain `=` would give RO_EXACT.
         s.add_inhibit_rule(inhibit_rule(RO_PREFIX, RC_UNLESS, IA_CONCEDE, "REMOTE_ADDR", "10.", false));
       }},
      {"inhibit when from", "inhibit when from \"a@b\"",
       [](ScriptState& s) {
         s.add_inhibit_rule(inhibit_rule(RO_EXACT, RC_WHEN, IA_INHIBIT, kFromEnvName, "a@b", false, true));
       }},
      {"rules keep script order", "inhibit when \"A\" = \"1\" concede when \"B\" = \"2\"",
       [](ScriptState& s) {
         // One list holds both kinds of rule, so the expected order is that of the script, first A
         // and then B.
         s.add_inhibit_rule(inhibit_rule(RO_EXACT, RC_WHEN, IA_INHIBIT, "A", "1", false));
         s.add_inhibit_rule(inhibit_rule(RO_EXACT, RC_WHEN, IA_CONCEDE, "B", "2", false));
       }},
      {"inhibit none", "inhibit when cookie \"c\" = \"v\" concede when \"X\" = \"y\" inhibit none", nullptr},
      {"relay when cookie", "relay \"u\" when cookie \"c\" = \"v\"",
       [](ScriptState& s) { s.add_relay_rule(relay_rule("u", RO_EXACT, RC_WHEN, "c", "v", true)); }},
      {"serve unless variable", "serve unless \"X\" := \"y\"",
       [](ScriptState& s) {
         s.add_relay_rule(relay_rule(std::nullopt, RO_PREFIX, RC_UNLESS, "X", "y", false));
       }},
      {"relay from",
       "relay $TARGET when from \"a@b\"",
       [](ScriptState& s) {
         // The URL is written as $TARGET and comes from the environment given in the last field of
         // this case, so the stored rule holds the replaced text.
         s.add_relay_rule(relay_rule("http://x/", RO_EXACT, RC_WHEN, kFromEnvName, "a@b", false, true));
       },
       "",
       0,
       false,
       {{"TARGET", "http://x/"}}},
      {"relay none removes serve rules too",
       "serve when \"X\" = \"y\" relay \"u\" when \"X\" = \"z\" relay none", nullptr},
      {"serve none", "relay \"u\" when cookie \"c\" = \"v\" serve none", nullptr},
  });
}

// No case gives an expected change, so a statement refused halfway must add nothing: `relay "u"
// when cookie "c" = 5` has read its URL, name and operator before the number fails, and relay_list
// still stays empty. The refused token is left for the next read, hence TK_NUMBER.
TEST(ParserRules, Messages) {
  run_statement_cases({
      {"inhibit", "inhibit default", PR_DONE, syntax_error("default", "Expected `none', `unless', or `when'"),
       TK_DEFAULT},
      {"inhibit cut off", "concede", PR_ABORT, syntax_error("concede", "Unexpected end of file"), TK_EOF},
      {"subject", "inhibit when trans", PR_DONE, syntax_error("trans", "Expected environment variable name"),
       TK_TRANS},
      {"subject cut off", "inhibit unless", PR_ABORT, syntax_error("unless", "Unexpected end of file"),
       TK_EOF},
      {"cookie name", "inhibit when cookie trans", PR_DONE, syntax_error("trans", "Expected cookie name"),
       TK_TRANS},
      {"operator", "inhibit when cookie \"c\" trans", PR_DONE, syntax_error("trans", "Expected `='"),
       TK_TRANS},
      {"cookie value", "inhibit when cookie \"c\" = 5", PR_DONE,
       syntax_error("5", "Expected cookie value (text string)"), TK_NUMBER},
      {"variable value", "inhibit when \"X\" := 5", PR_DONE,
       syntax_error("5", "Expected environment variable value"), TK_NUMBER},
      {"value cut off", "inhibit when \"X\" =", PR_ABORT, syntax_error("=", "Unexpected end of file"),
       TK_EOF},
      {"email address", "inhibit when from 5", PR_DONE, syntax_error("5", "Expected email address"),
       TK_NUMBER},
      {"relay adds nothing on a bad value", "relay \"u\" when cookie \"c\" = 5", PR_DONE,
       syntax_error("5", "Expected cookie value (text string)"), TK_NUMBER},
      {"relay condition word", "relay \"u\" trans", PR_DONE,
       syntax_error("trans", "Expected `unless' or `when'"), TK_TRANS},
      {"relay cut off after the URL", "relay \"u\"", PR_ABORT, syntax_error("u", "Unexpected end of file"),
       TK_EOF},
      {"relay URL", "relay trans", PR_DONE, syntax_error("trans", "Expected URL or `none'"), TK_TRANS},
      {"relay cut off", "relay", PR_ABORT, syntax_error("relay", "Unexpected end of file"), TK_EOF},
      {"serve with a URL", "serve \"u\" when", PR_DONE,
       syntax_error("u", "Expected `none', `unless', or `when'"), TK_STRING},
      {"serve subject", "serve when 5", PR_DONE, syntax_error("5", "Expected environment variable name"),
       TK_NUMBER},
  });
}

}  // namespace
}  // namespace tks
