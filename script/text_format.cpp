#include "script/text_format.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace tks {

namespace {

// A width or precision written in a format larger than this is left to the C library.
constexpr int kMostWritten = 10000;

// One conversion as written after its '%'.
struct Conversion {
  bool plus = false;           ///< '+': a sign on non-negative signed numbers too
  bool zeros = false;          ///< '0': a number is padded to its width with zeros after the sign
  bool width_star = false;     ///< '*': the width comes from the arguments
  int width = 0;               ///< least characters of a number, padded on the left
  bool star = false;           ///< ".*": the precision comes from the arguments
  int precision = -1;          ///< least digits, or most characters of a string; -1 when not given
  int longs = 0;               ///< 'l' letters: 0 int, 1 long, 2 long long
  char kind = 0;               ///< one of "%cdisu"
  const char* next = nullptr;  ///< the format right after the conversion
};

// Reads the conversion at `p` (just after the '%'); false when it uses
// anything this file does not do (other flags and letters, a width for a
// character or a string, sizes beyond any line of ours).
bool read_conversion(const char* p, Conversion& c) {
  if (*p == '%') {
    c.kind = '%';
    c.next = p + 1;
    return true;
  }
  for (; *p == '+' || *p == '0'; ++p) (*p == '+' ? c.plus : c.zeros) = true;
  if (*p == '*') {
    c.width_star = true;
    ++p;
  } else {
    for (; *p >= '0' && *p <= '9' && c.width < kMostWritten; ++p) c.width = c.width * 10 + (*p - '0');
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      c.star = true;
      ++p;
    } else {
      c.precision = 0;
      for (; *p >= '0' && *p <= '9' && c.precision < kMostWritten; ++p)
        c.precision = c.precision * 10 + (*p - '0');
    }
  }
  if (c.width >= kMostWritten || c.precision >= kMostWritten) return false;
  for (; *p == 'l' && c.longs < 2; ++p) ++c.longs;
  if (*p == 0 || std::strchr("cdisu", *p) == nullptr) return false;
  if ((*p == 'c' || *p == 's') && c.longs != 0) return false;  // wide characters
  const bool sized = c.width_star || c.width != 0 || c.zeros;
  if (sized && (*p == 'c' || *p == 's')) return false;  // widths are done for numbers only
  c.kind = *p;
  c.next = p + 1;
  return true;
}

bool all_conversions_known(const char* format) {
  for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(p, '%')) {
    Conversion c;
    if (!read_conversion(p + 1, c)) return false;
    p = c.next;
  }
  return true;
}

// Digits of `magnitude` with at least `precision` of them (none at all for
// zero with precision 0, as printf has it).
std::string digits_of(unsigned long long magnitude, int precision) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const int count = static_cast<int>(end - digits);
  std::string text;
  if (precision == 0 && magnitude == 0) return text;
  if (precision > count) text.append(static_cast<std::size_t>(precision - count), '0');
  text.append(digits, end);
  return text;
}

// A number's sign and digits, padded to `width`: on the right for a negative
// width, with zeros between sign and digits for '0' without a precision, else
// with spaces on the left.
void append_number(std::string& out, std::string_view sign, const std::string& digits, const Conversion& c,
                   int width, int precision) {
  const bool left = width < 0;
  const std::size_t wanted = static_cast<std::size_t>(left ? -static_cast<long>(width) : width);
  const std::size_t length = sign.size() + digits.size();
  const std::size_t padding = wanted > length ? wanted - length : 0;
  if (!left && !(c.zeros && precision < 0)) out.append(padding, ' ');
  out += sign;
  if (!left && c.zeros && precision < 0) out.append(padding, '0');
  out += digits;
  if (left) out.append(padding, ' ');
}

void append_string(std::string& out, const char* text, int precision) {
  if (text == nullptr) text = "(null)";  // as glibc prints it
  out.append(text, precision < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(precision)));
}

// Formats one conversion, taking its arguments.
void append_conversion(std::string& out, const Conversion& c, va_list& args) {
  const int width = c.width_star ? va_arg(args, int) : c.width;
  int precision = c.precision;
  if (c.star) {
    precision = va_arg(args, int);
    if (precision < 0) precision = -1;  // a negative precision counts as none
  }
  switch (c.kind) {
    case '%':
      out += '%';
      break;
    case 'c':
      out += static_cast<char>(va_arg(args, int));
      break;
    case 's':
      append_string(out, va_arg(args, const char*), precision);
      break;
    case 'u': {
      const unsigned long long value = c.longs == 0   ? va_arg(args, unsigned)
                                       : c.longs == 1 ? va_arg(args, unsigned long)
                                                      : va_arg(args, unsigned long long);
      append_number(out, "", digits_of(value, precision), c, width, precision);
      break;
    }
    default: {  // d, i
      const long long value = c.longs == 0   ? va_arg(args, int)
                              : c.longs == 1 ? va_arg(args, long)
                                             : va_arg(args, long long);
      const unsigned long long magnitude =
          value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
      append_number(out,
                    value < 0 ? "-"
                    : c.plus  ? "+"
                              : "",
                    digits_of(magnitude, precision), c, width, precision);
      break;
    }
  }
}

void append_with_c_library(std::string& out, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return;
  std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  out.append(buffer.data(), static_cast<std::size_t>(needed));
}

}  // namespace

void append_format(std::string& out, const char* format, va_list args) {
  if (!all_conversions_known(format)) {
    append_with_c_library(out, format, args);
    return;
  }
  va_list rest;
  va_copy(rest, args);
  const char* p = format;
  for (const char* percent = std::strchr(p, '%'); percent != nullptr; percent = std::strchr(p, '%')) {
    out.append(p, percent);
    Conversion c;
    read_conversion(percent + 1, c);
    append_conversion(out, c, rest);
    p = c.next;
  }
  out.append(p);
  va_end(rest);
}

}  // namespace tks
