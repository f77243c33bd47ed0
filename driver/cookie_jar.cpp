#include "driver/cookie_jar.h"

#include <algorithm>
#include <new>

namespace tks {

namespace {

/// The piece of `text` that starts at `start` and runs to the next cut.
std::string piece_from(const std::string& text, size_t start) {
  const size_t end = text.find_first_of(";=", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool matches(const std::string& text, const std::string& value, RuleOp op) {
  if (op == RuleOp::kExact) return text == value;
  return text.compare(0, value.size(), value) == 0;
}

bool cookie_condition_holds(const CookieJar& jar, const InhibitRule& rule) {
  if (!jar.has_table) return false;
  return std::any_of(jar.table.begin(), jar.table.end(), [&rule](const CookiePair& pair) {
    return pair.name == rule.name && pair.value && matches(*pair.value, rule.value, rule.op);
  });
}

bool variable_condition_holds(const Environment& env, const InhibitRule& rule) {
  const std::optional<std::string> text = env.get(rule.is_from ? std::string(kFromEnvName) : rule.name);
  return text && matches(*text, rule.value, rule.op);
}

}  // namespace

std::vector<CookiePair> cut_cookie_text(const std::string& text) {
  const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '='));
  std::vector<CookiePair> table(count);
  size_t index = 0;
  if (count > 0) table[0].name = piece_from(text, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ';') {
      size_t next = i + 1;
      while (next < text.size() && text[next] == ' ') ++next;
      if (index < count) table[index].name = piece_from(text, next);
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
    ctx.cookies = CookieJar{};
    ctx.state.rule_flags = 0;
    ctx.printer.report_warning("Not enough memory to analyze HTTP cookies");
  }
}

void evaluate_inhibitors(RunContext& ctx) {
  for (const InhibitRule& rule : ctx.state.inhibit_list) {
    const bool holds =
        rule.is_cookie ? cookie_condition_holds(ctx.cookies, rule) : variable_condition_holds(ctx.env, rule);
    if ((rule.condition == 1 && holds) || (rule.condition == -1 && !holds)) ctx.inhibited = rule.action;
  }
}

}  // namespace tks
