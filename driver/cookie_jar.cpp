/*
 * Turns the request's cookie text into a table of name and value pairs, then tries the inhibit
 * rules on it. The table is kept in the context, where the rule tests read it, so it has to be
 * filled before the rules are evaluated. A failed allocation while reading or cutting the text
 * ends here, as a warning and cleared rule_flags.
 */
#include "driver/cookie_jar.h"

#include <algorithm>
#include <new>

#include "script/rule_match.h"

namespace tks {

namespace {

/// The piece of `text` that starts at `start` and runs to the next cut.
std::string piece_from(const std::string& text, size_t start) {
  const size_t end = text.find_first_of(";=", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::vector<CookiePair> cut_cookie_text(const std::string& text) {
  const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '='));
  // One entry per "=" is made up front, so index is below count at every "=" and needs no check
  // there.
  std::vector<CookiePair> table(count);
  size_t index = 0;
  if (count > 0) table[0].name = piece_from(text, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ';') {
      size_t next = i + 1;
      while (next < text.size() && text[next] == ' ') ++next;
      // After the last "=" index equals count: the "b" of "a=1;b" has no entry to go to.
      if (index < count) table[index].name = piece_from(text, next);
      // The loop's ++i then lands on next itself, so the second ";" of "a=1; ; b=2" is still seen.
      i = next - 1;
    } else if (text[i] == '=') {
      table[index].value = piece_from(text, i + 1);
      ++index;
    }
  }
  return table;
}

void look_into_cookie_jar(RunContext& ctx) {
  ctx.printer.report_debug("Looking into cookie jar");
  std::optional<std::string> text;
  try {
    text = ctx.env.get(kCookieEnvName);
  } catch (const std::bad_alloc&) {
    ctx.state.rule_flags = 0;
    ctx.printer.report_warning("Not enough memory to read HTTP cookies");
    return;
  }
  if (!text) {
    ctx.printer.report_debug("Jar empty");
    return;
  }
  const long count = std::count(text->begin(), text->end(), '=');
  ctx.printer.report_debug("Found %i cookie%s", static_cast<int>(count), count == 1 ? "" : "s");
  try {
    ctx.cookies.table = cut_cookie_text(*text);
    ctx.cookies.has_table = count > 0;
  } catch (const std::bad_alloc&) {
    // Table and has_table are cleared together, so they cannot disagree.
    ctx.cookies = CookieJar{};
    ctx.state.rule_flags = 0;
    ctx.printer.report_warning("Not enough memory to analyze HTTP cookies");
  }
}

void evaluate_inhibitors(RunContext& ctx) {
  // There is no early exit: a later rule that fires overwrites the action, and when none fires
  // ctx.inhibited keeps its former value.
  for (const InhibitRule& rule : ctx.state.inhibit_list) {
    const bool holds = rule_test_holds(rule, ctx.cookies, ctx.env, PD_TEXT_BEGINS_WITH_VALUE);
    if (rule_fires(rule, holds)) ctx.inhibited = rule.action;
  }
}

}  // namespace tks
