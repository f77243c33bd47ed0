#pragma once
// One visit, from the command line to the exit status.

#include <string>
#include <vector>

#include "script/byte_sink.h"
#include "script/clock.h"
#include "script/command_substitution.h"
#include "script/environment.h"

namespace tks {

class PictureCache;

/// Runs tickard with `args` (args[0] is the program name), answering into
/// `out` with diagnostics in `err`; returns the exit status. A script named
/// by no file is read from the file descriptor `standard_input`.
int run_tickard(const std::vector<std::string>& args, int standard_input, ByteSink& out, ByteSink& err,
                const Environment& env, const Clock& clock);

/// One visit of the script `script_name` as the interpreter form makes it:
/// the options of the script's "#!" line, then those of `args` (args[0] is the
/// program name; the admin's, every word read in full), then the visitor's
/// query. The script is named apart from `args`, so that a name starting with
/// a dash or a digit is still the script's. Answers into `out` with
/// diagnostics in `err`; returns the exit status. Standard input is never read.
/// `resident` is what the serving process keeps for its visits.
struct ResidentProcess;
int run_script_visit(const std::vector<std::string>& args, const std::string& script_name, ByteSink& out,
                     ByteSink& err, const Environment& env, const Clock& clock, const ResidentProcess& resident);

/// What a process that serves many visits keeps for them.
struct ResidentProcess {
  PictureCache* pictures = nullptr;  ///< decoded pictures kept for the next visits
  /// SIGXFSZ makes a write beyond the file size limit fail, for the process's whole life.
  bool file_size_signal_caught = false;
  /// The time limit of commands, from the process's own environment.
  int command_time_limit = kDefaultCommandSeconds;
};

}  // namespace tks
