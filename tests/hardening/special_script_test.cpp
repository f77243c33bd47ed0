// A script path that names no regular file (a FIFO, a device, a directory):
// the visit neither waits nor reads without end; it is answered as a visit to
// a script that cannot be opened is, and the file is left alone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

namespace fs = std::filesystem;

struct KindCase {
  std::string name;
  std::string script;  ///< the path given to the visit
  std::string reason;  ///< the system's text that follows the path
};

TEST(SpecialScript, RefusedAsAScriptThatCannotBeOpened) {
  const ScopedTempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "fifo.tks").c_str(), 0644), 0);
  fs::create_directory(dir.path() / "folder.tks");
  fs::create_symlink("/dev/zero", dir.path() / "zero.tks");
  const std::vector<KindCase> cases = {
      {"a FIFO no one writes to", "fifo.tks", "No such device or address"},
      {"/dev/zero", "/dev/zero", "No such device or address"},
      {"a link to /dev/zero", "zero.tks", "No such device or address"},
      {"a directory", "folder.tks", "Is a directory"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Run by hand (-l) the visit draws nothing; with the default output it draws the defaults.
    for (const bool by_hand : {true, false}) {
      e2e::RunSetup visit;
      visit.program = TICKARD_PATH;
      visit.args = {by_hand ? "-lt" : "-t", c.script};
      visit.env = visit_environment();
      visit.work_dir = dir.path().string();
      // A hang is killed by run_program and fails here with status -1.
      const e2e::ProgramRun run = e2e::run_program(visit);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, c.script + ": " + c.reason + "\n");
      EXPECT_EQ(run.out, by_hand ? "" : "Content-Type: text/html\n\n0");
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.tks"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder.tks"));
}

}  // namespace
}  // namespace tks::hardening
