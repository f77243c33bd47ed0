// Arbitrary bytes as a script: parse, write, parse the written text again and
// write it once more. Both writes must agree: whatever the parser accepts, the
// writer must give back in a form that reads to the same settings.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (const auto mismatch = tks::fuzz::check_round_trip(script)) {
    std::fputs(mismatch->c_str(), stderr);
    std::abort();
  }
  return 0;
}
