// A command a visit waits for that runs past the admin's time limit: it is
// stopped, the visit goes on without its output and counts, and the server's
// log says what happened and where the limit is set.

#include <gtest/gtest.h>

#include <string>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

namespace fs = std::filesystem;

TEST(SlowCommand, IsStoppedAtTheAdminsLimitAndTheVisitGoesOn) {
  const ScopedTempDir dir;
  // The substitution's value becomes the count: 5 when the command ended in
  // time, nothing (so 0) when it was stopped.
  write_file(dir.path() / "slow.tks", "count = `sleep 60; echo 5`\n");
  e2e::RunSetup visit;
  visit.program = TICKARD_PATH;
  visit.args = {"-t", "slow.tks"};
  visit.env = visit_environment();
  visit.env["GATEWAY_INTERFACE"] = "CGI/1.1";
  visit.env["TICKARD_COMMAND_SECONDS"] = "1";
  visit.work_dir = dir.path().string();
  const e2e::ProgramRun run = e2e::run_program(visit);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "TKS Error: The command in line 1 of slow.tks ran longer than 1 seconds and was stopped; the visit "
            "goes on without its output (TICKARD_COMMAND_SECONDS in the program's environment sets the limit).\n");
  EXPECT_TRUE(run.out.ends_with("\n\n0")) << run.out;
  EXPECT_EQ(stored_count(read_file(dir.path() / "slow.tks")), 1);
}

}  // namespace
}  // namespace tks::hardening
