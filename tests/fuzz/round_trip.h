#pragma once
// The script front end and writer checked against each other: a script that
// parses is written, the written text parsed and written again, and both
// writes must agree. Shared by the fuzzer and the test that replays its corpus.

#include <optional>
#include <string>

namespace tks::fuzz {

/// Parses `script`, writes it, parses and writes the written text again.
/// Returns nullopt when the round trip holds (or the script does not parse),
/// else a description of how the two writes differ.
std::optional<std::string> check_round_trip(const std::string& script);

}  // namespace tks::fuzz
