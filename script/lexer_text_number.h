#pragma once
// Reading a text as a number, as environment values and command output are read.

#include <cstdint>
#include <string>

namespace tks {

/// Leading blanks skipped, then an optional sign, then hexadecimal after "0x"
/// or "0X", octal after another leading 0, decimal otherwise, up to the first
/// character that does not fit. A minus sign negates modulo 2^64; a magnitude
/// above 2^64-1 gives 2^64-1 whatever the sign; no digits give 0.
std::int64_t text_as_number(const std::string& text);

}  // namespace tks
