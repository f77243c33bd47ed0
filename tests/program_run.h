#pragma once
// Runs a built program the way a web server or a shell would: a fixed
// environment, a working directory, standard input from a text, and its
// standard output and standard error caught whole.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tks::e2e {

struct ProgramRun {
  int status = -1;  ///< exit status; -1 when the program did not end normally
  std::string out;  ///< everything written to standard output
  std::string err;  ///< everything written to standard error
};

struct RunSetup {
  std::string program;                     ///< path of the program (or of a script with a "#!" line)
  std::vector<std::string> args;           ///< arguments after the program name
  std::map<std::string, std::string> env;  ///< the whole environment
  std::string input;                       ///< standard input
  std::string work_dir;                    ///< working directory
  std::optional<off_t> file_size_limit;    ///< largest file the program may write
  bool as_other_user = false;              ///< when run as root: run with the ids of nobody
};

/// Runs the program to its end and returns what it did. A run that does not
/// end within a generous bound is killed (status -1), so a hang fails a test
/// instead of stopping the suite.
ProgramRun run_program(const RunSetup& setup);

/// The ids that `as_other_user` switches to.
inline constexpr uid_t kNobody = 65534;

}  // namespace tks::e2e
