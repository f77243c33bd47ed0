// Rules: inhibit/concede decide whether a visit counts, relay/serve where the visitor goes.

#include <utility>

#include "script/parser_internal.h"

namespace tks {

// cookie name =|:= value | name =|:= value | from address
bool Parser::read_condition(RuleCondition& condition, ParseResult& failure) {
  const int subject = next();
  if (subject == TK_FROM) {
    const int address = next();
    if (!is_text(address)) {
      failure = reject(address, "Expected email address");
      return false;
    }
    // A `from` condition always compares exactly.
    condition.name = kFromEnvName;
    condition.is_from = true;
    condition.op = RuleOp::kExact;
    condition.value = copy_token_text();
    return true;
  }
  if (subject == TK_COOKIE) {
    const int name = next();
    if (!is_text(name)) {
      failure = reject(name, "Expected cookie name");
      return false;
    }
    condition.is_cookie = true;
  } else if (!is_text(subject)) {
    failure = reject(subject, "Expected environment variable name");
    return false;
  }
  condition.name = copy_token_text();
  const int op = next();
  if (op != '=' && op != TK_ASSIGN) {
    failure = reject(op, "Expected `='");
    return false;
  }
  condition.op = op == '=' ? RuleOp::kExact : RuleOp::kPrefix;
  const int value = next();
  if (!is_text(value)) {
    failure = reject(value, condition.is_cookie ? "Expected cookie value (text string)"
                                                : "Expected environment variable value");
    return false;
  }
  condition.value = copy_token_text();
  return true;
}

namespace {

// The fields inhibit and relay rules share, from a condition read in full.
template <typename Rule>
Rule make_rule(RuleCondition&& condition, int when, int action) {
  Rule rule;
  rule.op = condition.op;
  rule.condition = when;
  rule.action = action;
  rule.name = std::move(*condition.name);
  rule.value = std::move(*condition.value);
  rule.is_cookie = condition.is_cookie;
  rule.is_from = condition.is_from;
  return rule;
}

}  // namespace

// inhibit|concede when|unless condition | inhibit|concede none
ParseResult Parser::parse_inhibit(int action) {
  const int token = next();
  if (token == TK_NONE) {
    if (storing()) state_.free_inhibit_list();
    return PR_DONE;
  }
  if (token != TK_WHEN) return reject(token, "Expected `none', `unless', or `when'");
  const int when = static_cast<int>(lexer_.token_value);
  RuleCondition condition;
  ParseResult failure = PR_DONE;
  if (!read_condition(condition, failure)) return failure;
  // A text whose copy ran out of memory has been reported; the rule is dropped.
  if (!storing() || !condition.name || !condition.value) return PR_DONE;
  state_.add_inhibit_rule(make_rule<InhibitRule>(std::move(condition), when, action));
  return PR_DONE;
}

// relay url when|unless condition | serve when|unless condition | relay|serve none
ParseResult Parser::parse_relay(int action) {
  const int token = next();
  if (token == TK_NONE) {
    if (storing()) state_.free_relay_list();
    return PR_DONE;
  }
  if (action == 0) {
    if (token != TK_WHEN) return reject(token, "Expected `none', `unless', or `when'");
    return parse_relay_condition(0, std::nullopt, static_cast<int>(lexer_.token_value));
  }
  if (!is_text(token)) return reject(token, "Expected URL or `none'");
  Text url = storing() ? copy_token_text() : std::nullopt;
  const int when = next();
  if (when != TK_WHEN) return reject(when, "Expected `unless' or `when'");
  return parse_relay_condition(1, std::move(url), static_cast<int>(lexer_.token_value));
}

// (after when|unless) condition, for a relay rule to `url` or a serve rule
ParseResult Parser::parse_relay_condition(int action, Text url, int when) {
  RuleCondition condition;
  ParseResult failure = PR_DONE;
  if (!read_condition(condition, failure)) return failure;
  if (!storing() || !condition.name || !condition.value) return PR_DONE;
  RelayRule rule = make_rule<RelayRule>(std::move(condition), when, action);
  rule.url = std::move(url);
  state_.add_relay_rule(std::move(rule));
  return PR_DONE;
}

}  // namespace tks
