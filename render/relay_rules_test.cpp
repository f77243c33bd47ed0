/*
 * Runs choose_relay_url over a table of small visits, each with its own rules, cookies and
 * environment, and compares the URL it picks. The helpers build rules directly, without parsing a
 * script. The cases cover single tests first (equality, prefix, missing cookies, environment
 * variables) and then how several rules in one list override each other.
 */
#include "render/relay_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tks {
namespace {

RelayRule relay(const char* url, RuleCondition condition, const char* name, RuleOp op, const char* value,
                bool cookie) {
  RelayRule rule;
  rule.op = op;
  rule.condition = condition;
  rule.action = RA_RELAY;
  rule.name = name;
  rule.value = value;
  rule.is_cookie = cookie;
  rule.url.emplace(url);
  return rule;
}

// Starts from a relay rule and then removes the URL, so that it is absent and not merely empty.
RelayRule serve(RuleCondition condition, const char* name, RuleOp op, const char* value, bool cookie) {
  RelayRule rule = relay("", condition, name, op, value, cookie);
  rule.action = RA_SERVE;
  rule.url.reset();
  return rule;
}

// A "from" rule is an exact comparison with an environment variable, not with a cookie; the "from
// address" case supplies it as HTTP_FROM.
RelayRule from(const char* url, RuleCondition condition, const char* address) {
  RelayRule rule = relay(url, condition, kFromEnvName, RO_EXACT, address, false);
  rule.is_from = true;
  return rule;
}

constexpr RuleOp kEq = RO_EXACT;
constexpr RuleOp kPre = RO_PREFIX;

TEST(RelayRules, LastRuleThatFiresDecides) {
  struct Case {
    const char* name;
    std::vector<RelayRule> rules;
    std::vector<CookiePair> cookies;  // empty: no table at all
    std::map<std::string, std::string> env;
    // std::nullopt means the visitor is not sent elsewhere.
    Text url;
  };
  // Besides two ordinary cookies the jar holds one without a name and one with an empty value, the
  // edge cases for name lookup and for prefix tests.
  const std::vector<CookiePair> jar = {{"a", "1"}, {"visited", "yes"}, {std::nullopt, "anon"}, {"empty", ""}};
  // The prefix cases run from rule to visitor: the rule value "yes2" begins with the cookie's
  // "yes" and fires, while "ye" does not begin with "yes" and stays quiet. In "later relay wins"
  // the outcome goes from u to nothing through the serve rule, then to v, because cookie b is
  // missing and its rule is an "unless".
  const Case cases[] = {
      {"no rules", {}, jar, {}, std::nullopt},
      {"cookie equal", {relay("u", RC_WHEN, "visited", kEq, "yes", true)}, jar, {}, "u"},
      {"cookie differs", {relay("u", RC_WHEN, "visited", kEq, "yes2", true)}, jar, {}, std::nullopt},
      {"rule value begins with the cookie",
       {relay("u", RC_WHEN, "visited", kPre, "yes2", true)},
       jar,
       {},
       "u"},
      {"cookie that only begins with the rule value",
       {relay("u", RC_WHEN, "a", kPre, "", true), relay("v", RC_WHEN, "visited", kPre, "ye", true)},
       jar,
       {},
       std::nullopt},
      {"empty cookie value matches any prefix rule",
       {relay("u", RC_WHEN, "empty", kPre, "anything", true)},
       jar,
       {},
       "u"},
      {"nameless cookie matches no rule",
       {relay("u", RC_WHEN, "", kEq, "anon", true)},
       jar,
       {},
       std::nullopt},
      {"unless fires without the cookie", {relay("u", RC_UNLESS, "gone", kEq, "1", true)}, jar, {}, "u"},
      {"no table: when never fires", {relay("u", RC_WHEN, "a", kPre, "1", true)}, {}, {}, std::nullopt},
      {"no table: unless fires", {relay("u", RC_UNLESS, "a", kEq, "1", true)}, {}, {}, "u"},
      {"environment variable",
       {relay("u", RC_WHEN, "REMOTE_ADDR", kPre, "10.0.0.1", false)},
       jar,
       {{"REMOTE_ADDR", "10.0.0"}},
       "u"},
      {"unset variable does not match",
       {relay("u", RC_WHEN, "REMOTE_ADDR", kPre, "", false)},
       jar,
       {},
       std::nullopt},
      {"a cookie rule does not read the environment",
       {relay("u", RC_WHEN, "visited", kEq, "yes", true)},
       {},
       {{"visited", "yes"}},
       std::nullopt},
      {"from address", {from("u", RC_WHEN, "me@example.org")}, jar, {{"HTTP_FROM", "me@example.org"}}, "u"},
      {"serve after relay cancels it",
       {relay("u", RC_WHEN, "a", kEq, "1", true), serve(RC_WHEN, "visited", kEq, "yes", true)},
       jar,
       {},
       std::nullopt},
      {"serve that does not fire changes nothing",
       {relay("u", RC_WHEN, "a", kEq, "1", true), serve(RC_WHEN, "visited", kEq, "no", true)},
       jar,
       {},
       "u"},
      {"later relay wins",
       {relay("u", RC_WHEN, "a", kEq, "1", true), serve(RC_WHEN, "a", kEq, "1", true),
        relay("v", RC_UNLESS, "b", kEq, "1", true)},
       jar,
       {},
       "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh context, so rules and cookies from one case cannot affect the next.
    tks::StringSink out, err;
    MapEnvironment env(c.env);
    RunContext ctx(out, err, env);
    for (const RelayRule& rule : c.rules) ctx.state.relay_list.push_back(rule);
    ctx.cookies.table = c.cookies;
    // The flag is set apart from the list, so an empty list here stands for a visit without a
    // cookie table. A "when" cookie rule then stays quiet and an "unless" rule fires.
    ctx.cookies.has_table = !c.cookies.empty();
    EXPECT_EQ(choose_relay_url(ctx), c.url);
  }
}

}  // namespace
}  // namespace tks
