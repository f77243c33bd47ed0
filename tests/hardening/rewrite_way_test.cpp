// Which way a visit rewrites its script, and what the script is afterwards:
// replaced by a new file only where it can be started as a program and a new
// file keeps everything the old file had (its name, its other names, its
// owner, group and mode), else in place.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

namespace fs = std::filesystem;

/// Ids nobody on the machine uses, for a script of another owner or group.
constexpr uid_t kStranger = 4321;
constexpr gid_t kStrangerGroup = 4321;

const std::string kReplaced = "Replaced the script by a new file";
const std::string kInPlace = "Rewriting the script in place: ";

struct WayCase {
  std::string name;
  /// Prepares script.tks (already written) in `dir`; false when this machine cannot.
  std::function<bool(const fs::path& dir)> prepare;
  std::string debug;           ///< the debug message that says which way the rewrite went
  bool same_file;              ///< the path still names the file it named before
  bool as_other_user = false;  ///< the visit runs with the ids of nobody
};

std::string debug_line(const std::string& message) { return "script.tks: TKS Debug: " + message + ".\n"; }

TEST(RewriteWay, ReplacedOnlyWhereNothingAboutTheFileChanges) {
  const bool root = geteuid() == 0;
  const std::vector<WayCase> cases = {
      {"a script of the visit's own", [](const fs::path&) { return true; }, debug_line(kReplaced), false},
      {"set-group-id and group kept",
       [root](const fs::path& dir) {
         if (!root) return false;
         return chown((dir / "script.tks").c_str(), static_cast<uid_t>(-1), kStrangerGroup) == 0 &&
                chmod((dir / "script.tks").c_str(), 02750) == 0;
       },
       debug_line(kReplaced), false},
      {"not executable (the interpreter form)",
       [](const fs::path& dir) {
         fs::permissions(dir / "script.tks", fs::perms(0644));
         return true;
       },
       debug_line(kInPlace + "it cannot be started as a program"), true},
      {"a symbolic link",
       [](const fs::path& dir) {
         fs::rename(dir / "script.tks", dir / "target.tks");
         fs::create_symlink("target.tks", dir / "script.tks");
         return true;
       },
       debug_line(kInPlace + "its name is a symbolic link"), true},
      {"a second hard link",
       [](const fs::path& dir) {
         fs::create_hard_link(dir / "script.tks", dir / "second-name");
         return true;
       },
       debug_line(kInPlace + "it has other hard links"), true},
      {"another owner",
       [root](const fs::path& dir) { return root && chown((dir / "script.tks").c_str(), kStranger, 0) == 0; },
       debug_line(kInPlace + "it belongs to another user"), true},
      // Permission bits do not stop root: the visit runs as nobody, in a directory of root's.
      {"a directory the visitor cannot write",
       [root](const fs::path& dir) {
         if (root) return chown((dir / "script.tks").c_str(), e2e::kNobody, e2e::kNobody) == 0;
         fs::permissions(dir, fs::perms(0555));
         return true;
       },
       debug_line(kInPlace + "the directory takes no new file: Permission denied"), true, true},
      // Another user's link at the replacement's usual name in a folder everyone
      // may write in: it stays, never followed, and the new file takes a fresh name.
      {"the usual name of the new file taken",
       [](const fs::path& dir) {
         fs::permissions(dir, fs::perms(01777));
         fs::create_symlink("/nonexistent/target", dir / ".script.tks.tickard~");
         return geteuid() != 0 || lchown((dir / ".script.tks.tickard~").c_str(), kStranger, kStranger) == 0;
       },
       debug_line(kReplaced), false},
  };
  for (const WayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir scratch;
    const fs::path dir = scratch.path() / "counter";
    fs::create_directory(dir);
    fs::permissions(scratch.path(), fs::perms(0755));
    fs::permissions(dir, fs::perms(0755));
    write_file(dir / "script.tks", "count = 41\n");
    fs::permissions(dir / "script.tks", fs::perms(0755));  // started by the web server itself
    if (!c.prepare(dir)) {
      std::printf("[ SKIPPED  ] %s: needs root\n", c.name.c_str());
      continue;
    }
    struct stat before;
    ASSERT_EQ(stat((dir / "script.tks").c_str(), &before), 0);
    const bool was_link = fs::is_symlink(dir / "script.tks");

    e2e::RunSetup visit;
    visit.program = TICKARD_PATH;
    visit.args = {"-d", "-c", "script.tks"};
    visit.env = visit_environment();
    visit.work_dir = dir.string();
    visit.as_other_user = c.as_other_user;
    const e2e::ProgramRun run = e2e::run_program(visit);
    fs::permissions(dir, fs::perms(0755));

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(c.debug), std::string::npos) << run.err;
    EXPECT_EQ(stored_count(read_file(dir / "script.tks")), 42);
    struct stat after;
    ASSERT_EQ(stat((dir / "script.tks").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.same_file);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(fs::is_symlink(dir / "script.tks"), was_link);
    if (fs::exists(dir / "second-name")) {
      EXPECT_EQ(read_file(dir / "second-name"), read_file(dir / "script.tks"));
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    for (const std::string& name : names) {
      EXPECT_TRUE(name == "script.tks" || name == "target.tks" || name == "second-name" ||
                  (name == ".script.tks.tickard~" &&
                   fs::read_symlink(dir / name) == fs::path("/nonexistent/target")))
          << name;
    }
  }
}

}  // namespace
}  // namespace tks::hardening
