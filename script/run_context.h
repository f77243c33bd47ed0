#pragma once
// Everything one run owns. The driver builds one per run; every phase takes
// it by reference, and every test builds a fresh one.

#include "script/byte_sink.h"
#include "script/command_substitution.h"
#include "script/cookie_jar.h"
#include "script/environment.h"
#include "script/printer.h"
#include "script/run_options.h"
#include "script/script_state.h"

namespace tks {

class PictureCache;

struct RunContext {
  RunContext(ByteSink& out_stream, ByteSink& err_stream, const Environment& environment)
      : out(out_stream), env(environment), printer(err_stream, options, position) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  ScriptState state;        ///< the script's settings, starting at the built-in defaults
  RunOptions options;       ///< what the command line asked for
  RunClock clock;           ///< the run's clock values
  CookieJar cookies;        ///< the visitor's cookies, when a rule needs them
  InhibitAction inhibited = IA_CONCEDE;  ///< action of the last inhibit rule that applied
  SourcePosition position;  ///< line and token for messages, kept by the lexer
  ByteSink& out;            ///< standard output: the response or the written script
  const Environment& env;   ///< the environment seam
  Printer printer;          ///< every diagnostic goes through here
  /// Decoded pictures a resident process keeps from visit to visit; none for
  /// a visit that is a process of its own.
  PictureCache* picture_cache = nullptr;
  /// The process makes SIGXFSZ a failed write for good (a resident process
  /// does), so a rewrite of the script need not set the signal aside itself.
  bool file_size_signal_caught = false;
  /// Seconds a command the visit waits for may run (kNoCommandTimeLimit: no
  /// limit); the admin's setting, never a visitor's.
  int command_time_limit = kDefaultCommandSeconds;
};

}  // namespace tks
