// countdown [unit]: prints the time left until 2000-01-01 00:00:00 UTC.

#include <cstdio>
#include <ctime>

#include "countdown/countdown.h"

int main(int argc, char** argv) {
  const char* unit = argc > 1 ? argv[1] : nullptr;
  const std::string text = tks::countdown_output(unit, static_cast<std::int64_t>(std::time(nullptr)));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
