#pragma once
// Runs a visit through a resident tickard: the program started as a FastCGI
// application, the visit handed to it by libfcgi's own client (cgi-fcgi), as
// a web server would hand it over.

#include <string>

#include "tests/program_run.h"

namespace tks::e2e {

/// Starts setup.program as a FastCGI application (a listening Unix socket as
/// its standard input, in setup.work_dir, with setup.env as the process's
/// environment and the arguments of setup.args before the last one as its
/// options), has cgi-fcgi pass it one request with the variables of setup.env
/// and SCRIPT_FILENAME set to `script`, then asks the program to
/// stop with SIGTERM and waits for it. Returns what cgi-fcgi wrote and its
/// status, which is the visit's; a server that does not end with status 0
/// adds a line saying so to the run's standard error.
ProgramRun run_through_fastcgi(const RunSetup& setup, const std::string& script);

}  // namespace tks::e2e
