/*
 * Checks the cookie code with three tables of cases: how a text is cut into pairs, what reading
 * the jar reports and stores, and which action a list of rules ends in. The first calls
 * cut_cookie_text alone; the others build a RunContext from string sinks and a MapEnvironment
 * filled by the case. The last adds the rules, reads the jar if they ask for it and then evaluates
 * them, as each step uses what the one before left in the context.
 */
#include "driver/cookie_jar.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

using Pairs = std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>;

// Copies the entries into std::pair, whose == compares both halves. The optionals keep a missing
// name apart from an empty one: the second entry of "x=ab=c" has none, the entry of "=v" has "".
Pairs as_pairs(const std::vector<CookiePair>& table) {
  Pairs pairs;
  for (const CookiePair& p : table) pairs.emplace_back(p.name, p.value);
  return pairs;
}

struct CutCase {
  std::string text;
  Pairs expected;
};

TEST(CookieJar, CutsTheText) {
  const std::optional<std::string> none;
  // In "a=1;\tb=2" the tab stays in the name, because only spaces are skipped after ";". In "a;
  // b=1" both names go to entry 0, where "b" overwrites "a" before the "=" moves the index on.
  const std::vector<CutCase> cases = {
      {"a=1; b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1;b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1;    b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1;\tb=2", {{"a", "1"}, {"\tb", "2"}}},
      {"x=ab=c", {{"x", "ab"}, {none, "c"}}},
      {"a; b=1", {{"b", "1"}}},
      {"a=1;", {{"a", "1"}}},
      {"a=1; trailing", {{"a", "1"}}},
      {"no cookies here", {}},
      {"", {}},
      {"=v", {{"", "v"}}},
      {"a=", {{"a", ""}}},
      {"a=1; ; b=2", {{"a", "1"}, {"b", "2"}}},
  };
  for (const CutCase& c : cases) {
    // Puts the input into a failure's message; EXPECT_EQ does not stop the loop, so several cases
    // may fail in one run.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(as_pairs(cut_cookie_text(c.text)), c.expected);
  }
}

// Members are built in the order they are declared, so the sinks and the environment must stand
// above ctx, which is built from them.
struct Context {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
};

TEST(CookieJar, LooksIntoTheJar) {
  struct JarCase {
    // No value leaves the variable unset, which gives "Jar empty"; "plain" is set but holds no
    // "=", so it is reported as 0 cookies.
    std::optional<std::string> cookie;
    std::string debug;
    size_t entries;
    bool has_table;
  };
  const std::vector<JarCase> cases = {
      {std::nullopt, "TKS Debug: Looking into cookie jar.\nTKS Debug: Jar empty.\n", 0, false},
      {"a=1", "TKS Debug: Looking into cookie jar.\nTKS Debug: Found 1 cookie.\n", 1, true},
      {"a=1; b=2", "TKS Debug: Looking into cookie jar.\nTKS Debug: Found 2 cookies.\n", 2, true},
      {"plain", "TKS Debug: Looking into cookie jar.\nTKS Debug: Found 0 cookies.\n", 0, false},
  };
  for (const JarCase& c : cases) {
    SCOPED_TRACE(c.cookie.value_or("(unset)"));
    Context t;
    // The expected messages reach err only with this on; the inhibitor cases leave it off and
    // expect err to stay empty.
    t.ctx.options.debug = 1;
    if (c.cookie) t.env.set("HTTP_COOKIE", *c.cookie);
    look_into_cookie_jar(t.ctx);
    EXPECT_EQ(t.err.str(), c.debug);
    EXPECT_EQ(t.ctx.cookies.table.size(), c.entries);
    EXPECT_EQ(t.ctx.cookies.has_table, c.has_table);
  }
}

InhibitRule cookie_rule(const std::string& name, const std::string& value, RuleOp op = RO_EXACT,
                        RuleCondition condition = RC_WHEN, InhibitAction action = IA_INHIBIT) {
  // The two flags at the end tell the kinds of rule apart: true, false here, false, false for a
  // variable and false, true for a From rule.
  return InhibitRule{{op, condition, name, value, true, false}, action};
}

InhibitRule variable_rule(const std::string& name, const std::string& value, RuleOp op = RO_EXACT,
                          RuleCondition condition = RC_WHEN, InhibitAction action = IA_INHIBIT) {
  return InhibitRule{{op, condition, name, value, false, false}, action};
}

InhibitRule from_rule(const std::string& value, RuleOp op = RO_EXACT, RuleCondition condition = RC_WHEN,
                      InhibitAction action = IA_INHIBIT) {
  // The name is fixed, so a case gives only the value; its environment supplies the text under
  // HTTP_FROM.
  return InhibitRule{{op, condition, kFromEnvName, value, false, true}, action};
}

struct InhibitCase {
  std::string name;
  std::vector<InhibitRule> rules;
  std::map<std::string, std::string> env;
  // The action left in ctx.inhibited at the end; IA_CONCEDE is also what remains when no rule
  // fires.
  InhibitAction inhibited;
};

TEST(Inhibitors, LastApplyingRuleDecides) {
  // With "v=1; v=2" a rule asking for v to be 2 fires, so the search goes on past the first entry
  // of that name. In "x=ab=c" the second entry has the value "c" but no name, which a rule's empty
  // name does not match. An unless rule fires when its test fails, whether the variable differs or
  // is unset.
  const std::vector<InhibitCase> cases = {
      {"no rules", {}, {{"HTTP_COOKIE", "visited=yes"}}, IA_CONCEDE},
      {"cookie matches exactly",
       {cookie_rule("visited", "yes")},
       {{"HTTP_COOKIE", "visited=yes"}},
       IA_INHIBIT},
      {"cookie unset, when", {cookie_rule("visited", "yes")}, {}, IA_CONCEDE},
      {"cookie unset, unless", {cookie_rule("visited", "yes", RO_EXACT, RC_UNLESS)}, {}, IA_INHIBIT},
      {"prefix matches",
       {cookie_rule("visited", "yes", RO_PREFIX)},
       {{"HTTP_COOKIE", "a=1; visited=yes2"}},
       IA_INHIBIT},
      {"exact does not match longer",
       {cookie_rule("visited", "yes")},
       {{"HTTP_COOKIE", "a=1; visited=yes2"}},
       IA_CONCEDE},
      {"empty prefix matches anything",
       {cookie_rule("visited", "", RO_PREFIX)},
       {{"HTTP_COOKIE", "visited=x"}},
       IA_INHIBIT},
      {"first entry of that name is searched on",
       {cookie_rule("v", "2")},
       {{"HTTP_COOKIE", "v=1; v=2"}},
       IA_INHIBIT},
      {"nameless entry matches nothing", {cookie_rule("", "c")}, {{"HTTP_COOKIE", "x=ab=c"}}, IA_CONCEDE},
      {"inhibit then concede",
       {cookie_rule("a", "1"), cookie_rule("a", "1", RO_EXACT, RC_WHEN, IA_CONCEDE)},
       {{"HTTP_COOKIE", "a=1"}},
       IA_CONCEDE},
      {"concede that does not apply changes nothing",
       {cookie_rule("a", "1"), cookie_rule("a", "2", RO_EXACT, RC_WHEN, IA_CONCEDE)},
       {{"HTTP_COOKIE", "a=1"}},
       IA_INHIBIT},
      {"variable matches",
       {variable_rule("REMOTE_ADDR", "127.0.0.1")},
       {{"REMOTE_ADDR", "127.0.0.1"}},
       IA_INHIBIT},
      {"variable prefix",
       {variable_rule("REMOTE_ADDR", "10.", RO_PREFIX)},
       {{"REMOTE_ADDR", "10.1.2.3"}},
       IA_INHIBIT},
      {"variable unset, when", {variable_rule("REMOTE_ADDR", "127.0.0.1")}, {}, IA_CONCEDE},
      {"variable unset, unless",
       {variable_rule("REMOTE_ADDR", "127.0.0.1", RO_EXACT, RC_UNLESS)},
       {},
       IA_INHIBIT},
      {"variable set but different, unless",
       {variable_rule("X", "a", RO_EXACT, RC_UNLESS)},
       {{"X", "b"}},
       IA_INHIBIT},
      {"from matches", {from_rule("me@example.org")}, {{"HTTP_FROM", "me@example.org"}}, IA_INHIBIT},
      {"from unset", {from_rule("me@example.org")}, {}, IA_CONCEDE},
      {"a cookie named like a variable is no variable", {cookie_rule("X", "1")}, {{"X", "1"}}, IA_CONCEDE},
  };
  for (const InhibitCase& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out, err;
    MapEnvironment env(c.env);
    RunContext ctx(out, err, env);
    // The rules go in first, in the order of the case, because the next line reads the jar only if
    // rule_flags is nonzero by then.
    for (const InhibitRule& rule : c.rules) ctx.state.add_inhibit_rule(rule);
    if (ctx.state.rule_flags != 0) look_into_cookie_jar(ctx);
    evaluate_inhibitors(ctx);
    EXPECT_EQ(ctx.inhibited, c.inhibited);
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace tks
