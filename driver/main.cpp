// tickard: one visit of a TKS counter script, run by a web server or by hand;
// or, started with a listening socket as standard input, a FastCGI
// application answering visit after visit.

#include <unistd.h>

#include <string>
#include <vector>

#include "driver/fastcgi_server.h"
#include "driver/prefault.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  const tks::SystemClock clock;
  const std::vector<std::string> args(argv, argv + argc);
  if (tks::is_listening_socket(STDIN_FILENO)) return tks::serve_fastcgi(STDIN_FILENO, args, clock);
  tks::prefault_visit_memory();
  const tks::ProcessEnvironment env;
  // The answer is buffered and leaves in as few writes as it can; messages
  // go out one by one, so they keep their order.
  tks::FileDescriptorSink out(STDOUT_FILENO, true);
  tks::FileDescriptorSink err(STDERR_FILENO, false);
  const int status = tks::run_tickard(args, STDIN_FILENO, out, err, env, clock);
  out.flush();
  return status;
}
