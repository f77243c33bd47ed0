#include <iostream>

#include "driver/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  tks::ProcessEnvironment env;
  tks::SystemClock clock;
  return tks::run_tickard(args, std::cout, std::cerr, env, clock);
}
