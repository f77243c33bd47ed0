// Rules: inhibit/concede decide whether a visit counts, relay/serve where the visitor goes.

#include <utility>

#include "script/parser_internal.h"

namespace tks {

// cookie name =|:= value | name =|:= value | from address
bool Parser::read_condition(RuleSubject& subject, ParseResult& failure) {
  const int first = next();
  if (first == TK_FROM) {
    const int address = next();
    if (!is_text(address)) {
      failure = reject(address, "Expected email address");
      return false;
    }
    // A `from` condition always compares exactly.
    subject.name = kFromEnvName;
    subject.is_from = true;
    subject.op = RO_EXACT;
    subject.value = copy_token_text();
    return true;
  }
  if (first == TK_COOKIE) {
    const int name = next();
    if (!is_text(name)) {
      failure = reject(name, "Expected cookie name");
      return false;
    }
    subject.is_cookie = true;
  } else if (!is_text(first)) {
    failure = reject(first, "Expected environment variable name");
    return false;
  }
  subject.name = copy_token_text();
  const int op = next();
  if (op != '=' && op != TK_ASSIGN) {
    failure = reject(op, "Expected `='");
    return false;
  }
  subject.op = op == '=' ? RO_EXACT : RO_PREFIX;
  const int value = next();
  if (!is_text(value)) {
    failure = reject(value, subject.is_cookie ? "Expected cookie value (text string)"
                                              : "Expected environment variable value");
    return false;
  }
  subject.value = copy_token_text();
  return true;
}

namespace {

// The fields inhibit and relay rules share, from a condition read in full.
RuleTest make_rule_test(RuleSubject&& subject, RuleCondition when) {
  RuleTest test;
  test.op = subject.op;
  test.condition = when;
  test.name = std::move(*subject.name);
  test.value = std::move(*subject.value);
  test.is_cookie = subject.is_cookie;
  test.is_from = subject.is_from;
  return test;
}

}  // namespace

// inhibit|concede when|unless condition | inhibit|concede none
ParseResult Parser::parse_inhibit(InhibitAction action) {
  const int token = next();
  if (token == TK_NONE) {
    if (storing()) state_.free_inhibit_list();
    return PR_DONE;
  }
  if (token != TK_WHEN) return reject(token, "Expected `none', `unless', or `when'");
  const auto when = static_cast<RuleCondition>(lexer_.token_value);
  RuleSubject subject;
  ParseResult failure = PR_DONE;
  if (!read_condition(subject, failure)) return failure;
  // A text whose copy ran out of memory has been reported; the rule is dropped.
  if (!storing() || !subject.name || !subject.value) return PR_DONE;
  state_.add_inhibit_rule(InhibitRule{make_rule_test(std::move(subject), when), action});
  return PR_DONE;
}

// relay url when|unless condition | serve when|unless condition | relay|serve none
ParseResult Parser::parse_relay(RelayAction action) {
  const int token = next();
  if (token == TK_NONE) {
    if (storing()) state_.free_relay_list();
    return PR_DONE;
  }
  if (action == RA_SERVE) {
    if (token != TK_WHEN) return reject(token, "Expected `none', `unless', or `when'");
    return parse_relay_condition(RA_SERVE, std::nullopt, static_cast<RuleCondition>(lexer_.token_value));
  }
  if (!is_text(token)) return reject(token, "Expected URL or `none'");
  Text url = storing() ? copy_token_text() : std::nullopt;
  const int when = next();
  if (when != TK_WHEN) return reject(when, "Expected `unless' or `when'");
  return parse_relay_condition(RA_RELAY, std::move(url), static_cast<RuleCondition>(lexer_.token_value));
}

// (after when|unless) condition, for a relay rule to `url` or a serve rule
ParseResult Parser::parse_relay_condition(RelayAction action, Text url, RuleCondition when) {
  RuleSubject subject;
  ParseResult failure = PR_DONE;
  if (!read_condition(subject, failure)) return failure;
  if (!storing() || !subject.name || !subject.value) return PR_DONE;
  state_.add_relay_rule(RelayRule{make_rule_test(std::move(subject), when), action, std::move(url)});
  return PR_DONE;
}

}  // namespace tks
