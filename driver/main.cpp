// tickard: one visit of a TKS counter script, run by a web server or by hand.

#include <unistd.h>

#include <string>
#include <vector>

#include "driver/prefault.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  tks::prefault_visit_memory();
  const std::vector<std::string> args(argv, argv + argc);
  const tks::ProcessEnvironment env;
  const tks::SystemClock clock;
  // The answer is buffered and leaves in as few writes as it can; messages
  // go out one by one, so they keep their order.
  tks::FileDescriptorSink out(STDOUT_FILENO, true);
  tks::FileDescriptorSink err(STDERR_FILENO, false);
  const int status = tks::run_tickard(args, STDIN_FILENO, out, err, env, clock);
  out.flush();
  return status;
}
