// The built countdown program: a bare number for the unit asked, no line end.

#include <gtest/gtest.h>

#include <ctime>

#include "tests/e2e_case.h"
#include "tests/program_run.h"

namespace tks::e2e {
namespace {

/// The value for the first letter of `unit` at `now`, low 32 bits, as countdown prints it.
std::string expected(const std::string& unit, long long now) {
  const long long seconds = 946684800LL - now;
  const char letter = unit.empty() ? '\0' : unit[0];
  const long long value = letter == 'm'   ? seconds / 60
                          : letter == 'h' ? seconds / 3600
                          : letter == 'd' ? seconds / 86400 + 1
                                          : seconds;
  return std::to_string(static_cast<int>(value));
}

TEST(CountdownProgram, PrintsTheValueForTheUnit) {
  const std::vector<std::vector<std::string>> arg_lists = {
      {}, {"seconds"}, {"minutes"}, {"Minutes"}, {"hours", "ignored"}, {"days"}, {"x"}};
  for (const std::vector<std::string>& args : arg_lists) {
    const std::string unit = args.empty() ? "" : args[0];
    SCOPED_TRACE("unit " + unit);
    RunSetup setup;
    setup.program = COUNTDOWN_PATH;
    setup.args = args;
    setup.env = base_environment({});
    setup.work_dir = "/";
    const long long before = std::time(nullptr);
    const ProgramRun run = run_program(setup);
    const long long after = std::time(nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    if (run.out != expected(unit, before)) {
      EXPECT_EQ(run.out, expected(unit, after));
    }
  }
}

}  // namespace
}  // namespace tks::e2e
