#pragma once
// Command substitution: the output of a shell command as script text.

#include <cstddef>
#include <optional>
#include <string>

#include "script/environment.h"

namespace tks {

/// Bytes of a command's output that a substitution keeps.
inline constexpr std::size_t kCommandOutputLimit = 1024;

/// Seconds a command may run when the admin sets no other limit: far more
/// than a counter's command needs, far less than a visitor waits.
inline constexpr int kDefaultCommandSeconds = 10;
/// The limit that means none: a command may run as long as it likes.
inline constexpr int kNoCommandTimeLimit = 0;
/// The largest limit an admin may set: a day.
inline constexpr int kLongestCommandSeconds = 86400;
/// The variable of the program's own environment in which an admin sets the
/// limit: in the environment the web server gives a CGI visit (which a
/// visitor cannot name: the request's headers arrive as HTTP_ variables), or
/// in the environment a resident process is started with.
inline constexpr const char* kCommandSecondsVariable = "TICKARD_COMMAND_SECONDS";

/// The limit `setting` (the variable's value, if any) asks for: whole seconds
/// from 0 (kNoCommandTimeLimit) to kLongestCommandSeconds; kDefaultCommandSeconds
/// when there is no setting or it is not such a number.
int command_time_limit(const std::optional<std::string>& setting);

struct CommandOutput {
  std::string text;      ///< what the substitution yields
  bool stopped = false;  ///< the command ran out of time and was killed; `text` is then empty
};

/// Runs `command` through the system shell with the visit's variables `env`
/// as its whole environment, and waits for it, `seconds` at most (none with
/// kNoCommandTimeLimit): a command still running then is killed with every
/// process of its own process group, and yields an empty text. Returns the
/// first kCommandOutputLimit bytes of its standard
/// output with every control byte (below 32) turned into a space and one
/// trailing space removed; empty when the command cannot be started. The exit
/// status is not looked at. A build with TICKARD_NO_SHELL runs nothing and
/// always returns an empty text.
CommandOutput command_output(const std::string& command, const Environment& env,
                             int seconds = kDefaultCommandSeconds);

/// The cleaning step of command_output on its own: control bytes become
/// spaces, then one trailing space is dropped.
std::string clean_command_output(std::string raw);

}  // namespace tks
