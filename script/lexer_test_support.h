#pragma once
// Test helpers: a lexer over text in memory, and the tokens it yields.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "script/environment.h"
#include "script/lexer.h"
#include "script/run_context.h"

namespace tks::testing {

/// A fresh run with a lexer reading `text`.
struct LexerRun {
  explicit LexerRun(const std::string& text, MapEnvironment environment = MapEnvironment())
      : env(std::move(environment)), lexer(ctx, std::make_unique<StringCharStream>(text)) {}

  tks::StringSink out;  ///< standard output (unused by the lexer)
  tks::StringSink err;  ///< captured diagnostics
  MapEnvironment env;   ///< the variables `$NAME` sees
  RunContext ctx{out, err, env};
  Lexer lexer;
};

/// One token as the parsers see it. `value` is compared only when expected.
struct Seen {
  int token;
  std::string text;
  std::optional<std::int64_t> value;
  unsigned line;
};

inline bool operator==(const Seen& expected, const Seen& actual) {
  return expected.token == actual.token && expected.text == actual.text && expected.line == actual.line &&
         (!expected.value || !actual.value || *expected.value == *actual.value);
}

inline void PrintTo(const Seen& seen, std::ostream* os) {
  *os << "{" << seen.token << ", \"" << seen.text << "\", ";
  if (seen.value) {
    *os << *seen.value;
  } else {
    *os << "-";
  }
  *os << ", line " << seen.line << "}";
}

/// Reads one token and records it with the lexer's fields.
inline Seen read_one(LexerRun& run) {
  const int token = run.lexer.next_token();
  return Seen{token, run.lexer.token_text(), run.lexer.token_value, run.lexer.line_number()};
}

/// Every token up to and including TK_EOF (at most `limit`, against runaways).
inline std::vector<Seen> read_all(LexerRun& run, std::size_t limit = 10000) {
  std::vector<Seen> seen;
  while (seen.size() < limit) {
    seen.push_back(read_one(run));
    if (seen.back().token == TK_EOF) break;
  }
  return seen;
}

/// Only the token codes of `tokens`.
inline std::vector<int> codes_of(const std::vector<Seen>& tokens) {
  std::vector<int> codes;
  for (const Seen& seen : tokens) codes.push_back(seen.token);
  return codes;
}

}  // namespace tks::testing
