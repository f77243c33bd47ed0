/*
 * Checks the statements about the script itself and how long its output lives: portable, secure,
 * optimize and expires. Each table runs one writer under several modes and compares the exact
 * text. The shared pattern is that normal mode writes changes only, portable mode writes defaults
 * too, and publishing writes none of the four.
 */
#include <gtest/gtest.h>

#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using enum testing::Mode;
using testing::no_setup;

TEST(PortableStatement, WrittenOnlyWhenPortableAndNotPublishing) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"portable", WM_PORTABLE, no_setup, "portable\n"},
                     {"publish", WM_PUBLISH, no_setup, ""}},
                    write_portable);
}

// Secure is on by default, so the normal-mode change worth writing is turning it off, and portable
// mode without any setup gives `secure`.
TEST(SecureStatement, NoneWhenOffOrBothFormsWhenPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"secure none", WM_NORMAL, [](RunContext& c) { c.state.secure = 0; }, "secure none\n"},
       {"portable secure", WM_PORTABLE, no_setup, "secure\n"},
       {"portable secure none", WM_PORTABLE, [](RunContext& c) { c.state.secure = 0; }, "secure none\n"},
       {"publish", WM_PUBLISH, [](RunContext& c) { c.state.secure = 0; }, ""}},
      write_secure);
}

// Here the default is off, so normal mode never needs `optimize none`; that form appears in
// portable mode.
TEST(OptimizeStatement, OnWhenSetBothFormsWhenPortable) {
  expect_statements({{"default", WM_NORMAL, no_setup, ""},
                     {"on", WM_NORMAL, [](RunContext& c) { c.state.optimize = 1; }, "optimize\n"},
                     {"portable off", WM_PORTABLE, no_setup, "optimize none\n"},
                     {"portable on", WM_PORTABLE, [](RunContext& c) { c.state.optimize = 1; }, "optimize\n"},
                     {"publish", WM_PUBLISH, [](RunContext& c) { c.state.optimize = 1; }, ""}},
                    write_optimize);
}

// Negative values are kept as they are. The year is 365 days of 86400 seconds, which makes
// 31536000.
TEST(ExpiresStatement, WrittenWhenNotZeroOrPortable) {
  expect_statements(
      {{"default", WM_NORMAL, no_setup, ""},
       {"negative", WM_NORMAL, [](RunContext& c) { c.state.expires = -5; }, "expires -5\n"},
       {"a year", WM_NORMAL, [](RunContext& c) { c.state.expires = 31536000; }, "expires 31536000\n"},
       {"portable", WM_PORTABLE, no_setup, "expires 0\n"},
       {"publish", WM_PUBLISH, [](RunContext& c) { c.state.expires = 60; }, ""}},
      write_expires);
}

}  // namespace
}  // namespace tks
