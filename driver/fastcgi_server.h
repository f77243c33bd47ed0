#pragma once
// Resident mode: tickard as a FastCGI application, answering one request
// after another in one process, each request one visit.

#include <string>
#include <vector>

#include "script/clock.h"

namespace tks {

/// Exit statuses of serve_fastcgi.
enum FastCgiExit { kServedUntilAsked = 0, kCannotServe = 1 };

/// True when `fd` is a listening socket: how a web server or spawn-fcgi
/// starts a FastCGI application (the socket on standard input), as opposed
/// to a CGI visit or a run by hand.
bool is_listening_socket(int fd);

/// Serves the FastCGI requests arriving on the listening socket `listen_fd`
/// until SIGTERM or SIGUSR1 asks the process to end, which it does once the
/// request in hand is answered. Each request is the visit the interpreter
/// form would make of the request's SCRIPT_FILENAME, with the request's
/// parameters as its whole environment, its answer sent byte for byte as
/// that visit's. The options of the process's own command line `args` (the
/// admin's) apply to every request, after those of the script's "#!" line and
/// before the visitor's query. `listen_fd`
/// is moved off standard input, which then reads nothing; no socket reaches a
/// command a visit starts. Returns kServedUntilAsked, or kCannotServe when the
/// FastCGI library cannot start.
int serve_fastcgi(int listen_fd, const std::vector<std::string>& args, const Clock& clock);

}  // namespace tks
