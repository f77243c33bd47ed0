#pragma once
// Command substitution: the output of a shell command as script text.

#include <cstddef>
#include <string>

#include "script/environment.h"

namespace tks {

/// Bytes of a command's output that a substitution keeps.
inline constexpr std::size_t kCommandOutputLimit = 1024;

/// Runs `command` through the system shell with the visit's variables `env`
/// as its whole environment, and waits for it. Returns the first kCommandOutputLimit bytes of its standard
/// output with every control byte (below 32) turned into a space and one
/// trailing space removed; empty when the command cannot be started. The exit
/// status is not looked at. A build with TICKARD_NO_SHELL runs nothing and
/// always returns an empty text.
std::string command_output(const std::string& command, const Environment& env);

/// The cleaning step of command_output on its own: control bytes become
/// spaces, then one trailing space is dropped.
std::string clean_command_output(std::string raw);

}  // namespace tks
