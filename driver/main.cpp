// tickard: one visit of a TKS counter script, run by a web server or by hand.

#include <iostream>
#include <string>
#include <vector>

#include "driver/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const tks::ProcessEnvironment env;
  const tks::SystemClock clock;
  // std::cout writes bytes unchanged (the GIF goes through it); std::cerr is
  // unbuffered, so messages keep their order.
  const int status = tks::run_tickard(args, std::cin, std::cout, std::cerr, env, clock);
  std::cout.flush();
  return status;
}
