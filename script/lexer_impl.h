#pragma once
// The lexer's engine: the streams, the include frames and the readers of each
// kind of token. Private to the lexer's own sources.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/char_stream.h"
#include "script/lexer.h"
#include "script/run_context.h"

namespace tks {

/// Longest text a token keeps; strings keep one character more.
inline constexpr std::size_t kTokenTextLimit = 1023;

/// One included file being read: what to return to when it ends.
struct IncludeFrame {
  std::unique_ptr<CharStream> outer;  ///< the stream that included this file
  unsigned outer_line = 1;            ///< the outer stream's line, restored on return
  std::string name;                   ///< the included file's path as the script wrote it
};

struct Lexer::Impl {
  Impl(RunContext& run, Lexer& owner_lexer, std::unique_ptr<CharStream> script)
      : ctx(run), owner(owner_lexer), input(std::move(script)) {}

  RunContext& ctx;                    ///< state, environment, position for messages
  Lexer& owner;                       ///< receives token_value; supplies expression_depth
  std::unique_ptr<CharStream> input;  ///< the innermost stream being read
  std::vector<IncludeFrame> frames;   ///< open includes, innermost last

  // --- characters ---
  /// The next byte of the innermost stream, or -1 at its end (no include ends here).
  int get() { return input->get(); }
  /// Puts a byte back onto the innermost stream.
  void unget(int c) { input->unget(c); }
  /// Counts a newline that has just been consumed.
  void count_newline() { ++ctx.position.line_number; }
  /// The next byte above code 32; ends included files with `}`; -1 at the script's end.
  int next_nonblank_char();
  /// Returns to the stream that included the innermost file.
  void pop_include();

  // --- tokens (each starts after its first character c has been read) ---
  /// Lexes from character c; returns a token code, or kDropped to go on lexing.
  int lex_from(int c);
  int read_hash_form();
  int read_shebang();
  int read_number(int c);
  int read_string();
  int read_environment_value();
  int read_command();
  int read_word(int c);
  int read_operator(int c);

  /// Reads a bracketed environment name up to `close`, a newline or the end.
  void read_bracketed_name(int close, std::string& name);
  /// Makes `text` the token's text and its numeric reading the token's value.
  int yield_value(const std::string& text);
  /// Tells the server's log that a command ran out of time.
  void report_stopped_command();
  /// The token of a finished word, or kDropped.
  int classify_word();
  /// Keeps a dropped word for the watch and, with -w, warns of it.
  void note_dropped_word();
  /// Computes `now`, `random`, `srandom`, `pop` and `tos`.
  std::int64_t computed_value(int which);

  std::string& text() { return ctx.position.token_text; }

  /// The first unknown word dropped since watch_next_token armed the watch.
  std::optional<Lexer::DroppedWord> dropped_since_watch;
  bool watching = false;  ///< the next token read is watched
};

/// A NUL byte ends a text: the bytes after it up to the token's end are read but
/// not kept, so a stored text never holds one and is written back the same way.
inline void cut_at_nul(std::string& text) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
}

/// lex_from's answer for a word or character that yields no token.
inline constexpr int kDropped = -2;

}  // namespace tks
