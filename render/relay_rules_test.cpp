#include "render/relay_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tks {
namespace {

RelayRule relay(const char* url, int condition, const char* name, RuleOp op, const char* value, bool cookie) {
  RelayRule rule;
  rule.op = op;
  rule.condition = condition;
  rule.action = 1;
  rule.name = name;
  rule.value = value;
  rule.is_cookie = cookie;
  rule.url = url;
  return rule;
}

RelayRule serve(int condition, const char* name, RuleOp op, const char* value, bool cookie) {
  RelayRule rule = relay("", condition, name, op, value, cookie);
  rule.action = 0;
  rule.url.reset();
  return rule;
}

RelayRule from(const char* url, int condition, const char* address) {
  RelayRule rule = relay(url, condition, kFromEnvName, RuleOp::kExact, address, false);
  rule.is_from = true;
  return rule;
}

constexpr int kWhen = 1;
constexpr int kUnless = -1;
constexpr RuleOp kEq = RuleOp::kExact;
constexpr RuleOp kPre = RuleOp::kPrefix;

TEST(RelayRules, LastRuleThatFiresDecides) {
  struct Case {
    const char* name;
    std::vector<RelayRule> rules;
    std::vector<CookiePair> cookies;  // empty: no table at all
    std::map<std::string, std::string> env;
    Text url;
  };
  const std::vector<CookiePair> jar = {{"a", "1"}, {"visited", "yes"}, {std::nullopt, "anon"}, {"empty", ""}};
  const Case cases[] = {
      {"no rules", {}, jar, {}, std::nullopt},
      {"cookie equal", {relay("u", kWhen, "visited", kEq, "yes", true)}, jar, {}, "u"},
      {"cookie differs", {relay("u", kWhen, "visited", kEq, "yes2", true)}, jar, {}, std::nullopt},
      {"rule value begins with the cookie", {relay("u", kWhen, "visited", kPre, "yes2", true)}, jar, {}, "u"},
      {"cookie that only begins with the rule value",
       {relay("u", kWhen, "a", kPre, "", true), relay("v", kWhen, "visited", kPre, "ye", true)},
       jar,
       {},
       std::nullopt},
      {"empty cookie value matches any prefix rule",
       {relay("u", kWhen, "empty", kPre, "anything", true)},
       jar,
       {},
       "u"},
      {"nameless cookie matches no rule", {relay("u", kWhen, "", kEq, "anon", true)}, jar, {}, std::nullopt},
      {"unless fires without the cookie", {relay("u", kUnless, "gone", kEq, "1", true)}, jar, {}, "u"},
      {"no table: when never fires", {relay("u", kWhen, "a", kPre, "1", true)}, {}, {}, std::nullopt},
      {"no table: unless fires", {relay("u", kUnless, "a", kEq, "1", true)}, {}, {}, "u"},
      {"environment variable",
       {relay("u", kWhen, "REMOTE_ADDR", kPre, "10.0.0.1", false)},
       jar,
       {{"REMOTE_ADDR", "10.0.0"}},
       "u"},
      {"unset variable does not match",
       {relay("u", kWhen, "REMOTE_ADDR", kPre, "", false)},
       jar,
       {},
       std::nullopt},
      {"a cookie rule does not read the environment",
       {relay("u", kWhen, "visited", kEq, "yes", true)},
       {},
       {{"visited", "yes"}},
       std::nullopt},
      {"from address", {from("u", kWhen, "me@example.org")}, jar, {{"HTTP_FROM", "me@example.org"}}, "u"},
      {"serve after relay cancels it",
       {relay("u", kWhen, "a", kEq, "1", true), serve(kWhen, "visited", kEq, "yes", true)},
       jar,
       {},
       std::nullopt},
      {"serve that does not fire changes nothing",
       {relay("u", kWhen, "a", kEq, "1", true), serve(kWhen, "visited", kEq, "no", true)},
       jar,
       {},
       "u"},
      {"later relay wins",
       {relay("u", kWhen, "a", kEq, "1", true), serve(kWhen, "a", kEq, "1", true),
        relay("v", kUnless, "b", kEq, "1", true)},
       jar,
       {},
       "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out, err;
    MapEnvironment env(c.env);
    RunContext ctx(out, err, env);
    for (const RelayRule& rule : c.rules) ctx.state.relay_list.push_back(rule);
    ctx.cookies.table = c.cookies;
    ctx.cookies.has_table = !c.cookies.empty();
    EXPECT_EQ(choose_relay_url(ctx), c.url);
  }
}

}  // namespace
}  // namespace tks
