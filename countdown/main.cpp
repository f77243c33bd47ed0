#include <cstdio>
#include <ctime>

#include "countdown/countdown.h"

int main(int argc, char** argv) {
  const char* unit = argc > 1 ? argv[1] : nullptr;
  std::printf("%i", static_cast<int>(tks::countdown_value(unit, std::time(nullptr))));
  return 0;
}
