/*
 * Checks append_format against vsnprintf, so no expected text is written by hand. expect_as_printf
 * formats the same arguments both ways and compares the two strings. The first test keeps to
 * conversions append_format does itself; in the second, each format holds one it does not, so the
 * whole format goes to the C library.
 */
#include "script/text_format.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace tks {
namespace {

// Formats with append_format (after some text already there) and with the C
// library, and compares.
void expect_as_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void expect_as_printf(const char* format, ...) {
  SCOPED_TRACE(format);
  va_list args, copy;
  va_start(args, format);
  // Each formatter needs its own list, since vsnprintf leaves the one it reads indeterminate.
  va_copy(copy, args);
  char expected[512];
  std::vsnprintf(expected, sizeof expected, format, copy);
  va_end(copy);
  std::string actual = "before|";
  append_format(actual, format, args);
  va_end(args);
  EXPECT_EQ(actual, std::string("before|") + expected);
}

TEST(AppendFormat, WritesWhatPrintfWrites) {
  expect_as_printf("no conversions at all");
  expect_as_printf("100%% sure, %s%s", "", "end");
  expect_as_printf("#%c [%i, %i, %i, %i]\n", 'a', -3, 0, INT_MAX, INT_MIN);
  expect_as_printf("%d %u %u", 42, 0u, UINT_MAX);
  expect_as_printf(" %+i %+i %+i\n", 5, 0, -5);
  expect_as_printf("%+" PRId64 " %" PRId64 " %" PRIu64, INT64_MIN, INT64_MAX, UINT64_MAX);
  expect_as_printf("%lld %llu %+lli", LLONG_MIN, ULLONG_MAX, 7LL);
  expect_as_printf("%.2i:%.2i:%.2i GMT", 7, 45, 0);
  // Zero with precision 0 has no digits, so this gives "[] [] [-005] [123]".
  expect_as_printf("[%.0i] [%.0u] [%.3i] [%.1i]", 0, 0u, -5, 123);
  expect_as_printf("frame %.*s|%.*s|%.*s", 3, "button", 0, "x", -1, "negative means all");
  expect_as_printf("%.2s|%.10s", "abc", "short");
  expect_as_printf("%s%s## Define `#%c' (%s)", "\n", "", 'h', "head");
  expect_as_printf("[%05i] [%05i] [%0*" PRIu64 "] [%0*" PRId64 "] [%0*i]", -42, 42, 7, UINT64_C(123), 4,
                   INT64_C(-5), 1, 0);
  // A negative width from the arguments pads on the right and overrides the 0 flag: 31 in -6 is
  // "31" and four spaces.
  expect_as_printf("[%5i] [%3u] [%*i] [%0*i] [%*u]", -7, 12345u, 4, 9, -6, 31, -3, 2u);
  expect_as_printf("[%+06i] [%+.2i%%%02i]", 5, -3, 7);
  // printf drops the 0 flag when a precision is given (GCC warns of it in a literal).
  const char* zeros_and_precision = "[%08.3i]";
  expect_as_printf(zeros_and_precision, -5);
}

TEST(AppendFormat, LeavesOtherConversionsToTheCLibrary) {
  expect_as_printf("%-5i|%4s|%x|%08.3f|%p", 12, "ab", 255, 3.14159, static_cast<void*>(nullptr));
  // The format is scanned to its end before any argument is taken, so the late %3s also decides
  // how %i is done.
  expect_as_printf("known %i then unknown %3s", 1, "z");
  expect_as_printf("%hhu %zu", 300, static_cast<std::size_t>(9));
}

}  // namespace
}  // namespace tks
