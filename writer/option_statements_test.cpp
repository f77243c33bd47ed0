#include <gtest/gtest.h>

#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using testing::Mode;
using testing::no_setup;

TEST(PortableStatement, WrittenOnlyWhenPortableAndNotPublishing) {
  expect_statements({{"default", Mode::kNormal, no_setup, ""},
                     {"portable", Mode::kPortable, no_setup, "portable\n"},
                     {"publish", Mode::kPublish, no_setup, ""}},
                    write_portable);
}

TEST(SecureStatement, NoneWhenOffOrBothFormsWhenPortable) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"secure none", Mode::kNormal, [](RunContext& c) { c.state.secure = 0; }, "secure none\n"},
       {"portable secure", Mode::kPortable, no_setup, "secure\n"},
       {"portable secure none", Mode::kPortable, [](RunContext& c) { c.state.secure = 0; }, "secure none\n"},
       {"publish", Mode::kPublish, [](RunContext& c) { c.state.secure = 0; }, ""}},
      write_secure);
}

TEST(OptimizeStatement, OnWhenSetBothFormsWhenPortable) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"on", Mode::kNormal, [](RunContext& c) { c.state.optimize = 1; }, "optimize\n"},
       {"portable off", Mode::kPortable, no_setup, "optimize none\n"},
       {"portable on", Mode::kPortable, [](RunContext& c) { c.state.optimize = 1; }, "optimize\n"},
       {"publish", Mode::kPublish, [](RunContext& c) { c.state.optimize = 1; }, ""}},
      write_optimize);
}

TEST(ExpiresStatement, WrittenWhenNotZeroOrPortable) {
  expect_statements(
      {{"default", Mode::kNormal, no_setup, ""},
       {"negative", Mode::kNormal, [](RunContext& c) { c.state.expires = -5; }, "expires -5\n"},
       {"a year", Mode::kNormal, [](RunContext& c) { c.state.expires = 31536000; }, "expires 31536000\n"},
       {"portable", Mode::kPortable, no_setup, "expires 0\n"},
       {"publish", Mode::kPublish, [](RunContext& c) { c.state.expires = 60; }, ""}},
      write_expires);
}

}  // namespace
}  // namespace tks
