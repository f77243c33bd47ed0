#pragma once
// The TKS lexer: a pull lexer over the script and the files it includes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/char_stream.h"
#include "script/run_context.h"
#include "script/token.h"

namespace tks {

/// Characters a quoted string stores before it is cut. A string that fills
/// up ends there, and its closing quote starts the next token.
inline constexpr std::size_t kStringLimit = 1024;
/// Longest text a quoted string holds and still ends at its closing quote:
/// the most a written string can hold and read back the same.
inline constexpr std::size_t kClosedStringLimit = kStringLimit - 1;

class Lexer {
 public:
  /// Reads `input` (the script, or standard input) for the run `ctx`.
  Lexer(RunContext& ctx, std::unique_ptr<CharStream> input);
  ~Lexer();

  /// The next token code (TK_*, or a character code 0..255).
  int next_token();
  /// The next character above code 32, or -1; ends included files with `}`.
  int next_nonblank_char();

  /// Starts reading an included file: its frame goes on the stack, its line
  /// count starts at 1, and `{` is un-read so it parses as a block.
  void push_include(std::unique_ptr<CharStream> file, const std::string& name);
  /// Number of include frames now open.
  std::size_t include_depth() const;

  const std::string& token_text() const { return ctx_.position.token_text; }
  unsigned line_number() const { return ctx_.position.line_number; }

  /// An unknown word the lexer dropped, where it stood.
  struct DroppedWord {
    std::string word;  ///< in lower case
    unsigned line;     ///< its line in the file being read
  };
  /// Watches the next token read (not one un-read before): when unknown words
  /// were dropped right before it and the token starts on a later line than
  /// the first of them, `value_after_dropped_word` names that word. A statement whose
  /// value is missing then does not take the next line's first word as it.
  void watch_next_token();
  /// Set by the watched token, as above; the parser clears it.
  std::optional<DroppedWord> value_after_dropped_word;

  int pushback_token = -1;          ///< one un-read token; negative = empty
  std::int64_t token_value = 0;     ///< value of the last token that carries one
  int expression_depth = 0;         ///< raised while an expression is parsed

 private:
  friend class ExpressionEvaluator;
  /// Stops reading: every stream and include frame is dropped, the position goes
  /// back to the outermost script, and every later read sees the end of input.
  /// The evaluator's way out of an expression nested too deeply to parse.
  void abandon_input();

  struct Impl;
  RunContext& ctx_;                 ///< state, environment and message position
  std::unique_ptr<Impl> impl_;      ///< streams, include frames, helpers
};

}  // namespace tks
