#pragma once
// Test harness for the statement parser: a fresh run over an in-memory script,
// and the table shapes the parser tests share.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/char_stream.h"
#include "script/environment.h"
#include "script/lexer.h"
#include "script/parser_internal.h"
#include "script/run_context.h"

namespace tks::testing {

/// One run's context, lexer and parser over `script`, with -w on.
struct ParserHarness {
  explicit ParserHarness(const std::string& script, const std::map<std::string, std::string>& vars = {});

  tks::StringSink out;
  tks::StringSink err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
  Lexer lexer;
  Parser parser{ctx, lexer};
};

/// Every field of a ScriptState, one per line, so that a mismatch shows which.
std::string describe(const ScriptState& state);

/// Applies the changes a case expects to a default state.
using StateChange = std::function<void(ScriptState&)>;

/// A whole script through parse_script, with -w (and -d when asked).
struct ScriptCase {
  const char* name;
  std::string script;
  StateChange expect = nullptr;  ///< fields set; every other one stays at its default
  std::string err = "";          ///< exact standard error
  int status = 0;                ///< parse_script's result
  bool debug = false;            ///< run with -d as well
  std::map<std::string, std::string> env = {};
};
void run_script_cases(const std::vector<ScriptCase>& cases);

/// Statements one at a time: `statements` calls of parse_statement (the earlier
/// ones must give PR_DONE), then the result, standard error, fields and the
/// token that the lexer yields next.
struct StatementCase {
  const char* name;
  std::string script;
  ParseResult result;
  std::string err;
  int next_token;
  StateChange expect = nullptr;
  int statements = 1;
};
void run_statement_cases(const std::vector<StatementCase>& cases);

/// "TKS Syntax error in line 1 (`token'): message.\n"
std::string syntax_error(const std::string& token, const std::string& message, unsigned line = 1);
/// "TKS Syntax error in line 1: `token'.\n"
std::string token_error(const std::string& token, unsigned line = 1);
/// "TKS Warning (line 1): text.\n"
std::string warning(const std::string& text, unsigned line = 1);

}  // namespace tks::testing
