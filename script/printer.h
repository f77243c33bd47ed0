#pragma once
// The diagnostics printers. Every message of the program goes to standard
// error through one Printer, so a test can capture it by handing in a StringSink.
// A message is one line: whatever it names is written with its control
// characters made visible.

#include <optional>
#include <string>
#include <string_view>

#include "script/byte_sink.h"
#include "script/run_options.h"

namespace tks {

/// Where the reader stands, kept up to date by the lexer and shown in messages.
struct SourcePosition {
  unsigned line_number = 1;                 ///< current line of the file being read
  std::string token_text;                   ///< text of the last token read
  std::optional<std::string> include_name;  ///< innermost included file, while one is read
};

/// printf into a std::string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// `text` with every control character (and DEL) in a visible form: "\n",
/// "\r", "\t", or "\x" and two hex digits ("\x1b"), so that a name or a
/// visitor's text can neither end a log line nor start a forged one, nor
/// steer a terminal. Everything else is left as it is.
std::string visible_text(std::string_view text);

class Printer {
 public:
  /// `options` supplies -w, -d, the script name and the no-compile flag that an
  /// out-of-memory report sets; `position` the line and token of messages.
  Printer(ByteSink& err, RunOptions& options, const SourcePosition& position)
      : err_(err), options_(options), position_(position) {}

  /// With -w: prefix, "TKS Warning (line N): ", then the text and ".\n".
  /// A null format stops after the head so the caller can append.
  void report_warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// With -d: prefix, "TKS Debug: ", then the text and ".\n"; null format as above.
  void report_debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// Always: the token itself is the complaint. Returns 1.
  int report_syntax_error_token();
  /// Always: the long form with the token and `message`. Returns 1.
  int report_syntax_error(const char* message);
  /// Always: "TKS Error: Parser out of memory in line N." and, the first time,
  /// " Compilation aborted." (which also stops the rewrite).
  void report_parser_out_of_memory();

  /// Writes one message straight to standard error, for the messages that
  /// bypass the printers: control characters made visible, but for the
  /// newline that ends it.
  void write_straight(const std::string& text);
  /// Writes the program's own text (its version and usage, several lines)
  /// to standard error as it is; never anything a name or a visitor gave.
  void write_program_text(std::string_view text);
  /// Always: the system's text for `error` in perror's form: `name`, ": ", the
  /// reason and a newline; the reason alone when the name is empty, as perror
  /// prints it for an empty name.
  void write_system_error(const std::string& name, int error);
  /// The sink behind the printer (for appending after a null-format head).
  ByteSink& sink() { return err_; }

  bool warnings_on() const { return options_.warnings != 0; }
  bool debug_on() const { return options_.debug != 0; }

 private:
  void print_message_prefix();
  void finish(const char* format, va_list args);

  ByteSink& err_;                   ///< standard error, or a test's capture
  RunOptions& options_;             ///< flags read; no_compile set by OOM reports
  const SourcePosition& position_;  ///< line number, token text, include name
};

}  // namespace tks
