// The built countdown program: a bare number for the unit asked, no line end.

#include <gtest/gtest.h>

#include <ctime>

#include "tests/e2e_case.h"
#include "tests/program_run.h"

namespace tks::e2e {
namespace {

/// The value for the first letter of `unit` at `now`, low 32 bits, as countdown prints it.
long long expected(const std::string& unit, long long now) {
  const long long seconds = 946684800LL - now;
  const char letter = unit.empty() ? '\0' : unit[0];
  const long long value = letter == 'm'   ? seconds / 60
                          : letter == 'h' ? seconds / 3600
                          : letter == 'd' ? seconds / 86400 + 1
                                          : seconds;
  return static_cast<int>(value);
}

/// Runs `program` with `args` (countdown, or a shell that starts it for the
/// unit `unit`) and checks that it printed a
/// value it could have read from the clock while it ran: one between the
/// values at the start and at the end of the run, however long that took.
void expect_value_of_the_run(const std::string& program, const std::vector<std::string>& args,
                             const std::string& unit) {
  RunSetup setup;
  setup.program = program;
  setup.args = args;
  setup.env = base_environment({});
  setup.work_dir = "/";
  const long long before = std::time(nullptr);
  const ProgramRun run = run_program(setup);
  const long long after = std::time(nullptr);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The value falls as time goes on.
  const long long latest = expected(unit, after);
  const long long earliest = expected(unit, before);
  ASSERT_FALSE(run.out.empty());
  std::size_t used = 0;
  const long long printed = std::stoll(run.out, &used);
  EXPECT_EQ(used, run.out.size()) << run.out;
  EXPECT_LE(latest, printed) << run.out;
  EXPECT_LE(printed, earliest) << run.out;
}

TEST(CountdownProgram, PrintsTheValueForTheUnit) {
  const std::vector<std::vector<std::string>> arg_lists = {
      {}, {"seconds"}, {"minutes"}, {"Minutes"}, {"hours", "ignored"}, {"days"}, {"x"}};
  for (const std::vector<std::string>& args : arg_lists) {
    const std::string unit = args.empty() ? "" : args[0];
    SCOPED_TRACE("unit " + unit);
    expect_value_of_the_run(COUNTDOWN_PATH, args, unit);
  }
}

TEST(CountdownProgram, ARunLongerThanASecondPrintsAValueFromWithinIt) {
  // As on a loaded machine: the clock is read a second after the start, and
  // the run ends a second after that.
  expect_value_of_the_run("/bin/sh",
                          {"-c", "sleep 1; \"$0\" seconds; status=$?; sleep 1; exit $status", COUNTDOWN_PATH},
                          "seconds");
}

}  // namespace
}  // namespace tks::e2e
