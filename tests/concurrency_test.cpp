// Many visits of one counter at once: the lock held from the open of the
// script to the close after its rewrite makes every visit count exactly once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e_case.h"
#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace tks::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kProcesses = 8;
constexpr int kVisitsEach = 100;
constexpr long kStartCount = 1000;

/// One visitor after another, `kVisitsEach` times; exits with the number of
/// visits that did not end with status 0 and silent standard error.
[[noreturn]] void visit_repeatedly(const RunSetup& setup) {
  int failures = 0;
  for (int i = 0; i < kVisitsEach; ++i) {
    const ProgramRun run = run_program(setup);
    if (run.status != 0 || !run.err.empty()) ++failures;
  }
  _exit(failures > 100 ? 100 : failures);
}

TEST(Concurrency, EveryVisitCountsExactlyOnce) {
  const testing::ScopedTempDir scratch("tks-busy");
  const fs::path& dir = scratch.path();
  const fs::path script = dir / kScriptName;
  { std::ofstream(script) << "#!" << TICKARD_PATH << "\ncount = " << kStartCount << "\n"; }

  RunSetup setup;
  setup.program = TICKARD_PATH;
  setup.args = {"-t", kScriptName};
  setup.env = base_environment({});
  setup.work_dir = dir.string();

  std::vector<pid_t> visitors;
  for (int p = 0; p < kProcesses; ++p) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) visit_repeatedly(setup);
    visitors.push_back(child);
  }
  for (const pid_t child : visitors) {
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "visits that failed in one visitor";
  }

  const std::string text = read_file(script);
  const std::string count_line = "\ncount = " + std::to_string(kStartCount + kProcesses * kVisitsEach) + "\n";
  EXPECT_TRUE(text.size() >= count_line.size() &&
              text.compare(text.size() - count_line.size(), count_line.size(), count_line) == 0)
      << text;
  // The script still parses: -n -c reads it without rewriting or drawing.
  RunSetup check = setup;
  check.args = {"-n", "-c", kScriptName};
  const ProgramRun parsed = run_program(check);
  EXPECT_EQ(parsed.status, 0);
  EXPECT_EQ(parsed.err, "");
  EXPECT_EQ(read_file(script), text);
}

}  // namespace
}  // namespace tks::e2e
