#pragma once
// printf-style formatting into a std::string. The program's own messages and
// script lines use a handful of conversions, which are done here; the C
// library's printf is a large piece of code that a visit would otherwise
// bring in for a few numbers, and it still formats anything else.

#include <cstdarg>
#include <string>

namespace tks {

/// Appends `format` with `args` to `out`, exactly as vsnprintf would write it.
/// Done here: %%, %c, %s with a precision (.N or .*), and %d %i %u with the
/// flags + and 0, a width (N or *), a precision and the lengths l and ll; any
/// other conversion sends the whole format to the C library.
void append_format(std::string& out, const char* format, va_list args);

}  // namespace tks
