#pragma once
// What every piece of the writer shares while one script text is composed:
// the run, the text so far and the mode the script is written in.

#include <string>
#include <string_view>

#include "script/run_context.h"
#include "writer/comment_blocks.h"

namespace tks {

/// One composition of the script text. Statement writers append to `out`.
struct WriteSession {
  /// Takes the mode from the run's options; publishing always spells out
  /// every setting, whatever the script said about `portable`.
  WriteSession(const RunContext& run, std::string& text);

  const RunContext& ctx;     ///< the run: options, clock, environment
  const ScriptState& state;  ///< the settings being written
  std::string& out;    ///< the script text composed so far
  bool publish;        ///< -p: a sample script without the site's own data
  bool elaborate;      ///< -e (or -p): a comment block before each statement
  bool portable;       ///< every setting spelled out, defaults included
  /// The values a script starts from in this build (a customized build has a
  /// site's own): a setting equal to its default need not be written. Tests
  /// change it to stand for a customized build.
  ScriptState defaults;

  /// Appends text as it stands.
  void put(std::string_view text) { out += text; }
  /// Appends printf-formatted text.
  void putf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// Appends `text` as a quoted script string (see write_quoted).
  void put_quoted(std::string_view text, bool as_path = false);
  /// Appends the block `make_block()` builds when elaborating. Otherwise the
  /// block is not even built: a visit never shows it.
  template <typename MakeBlock>
  void explain(MakeBlock make_block) {
    if (elaborate) append_comment_block(out, make_block());
  }
};

}  // namespace tks
