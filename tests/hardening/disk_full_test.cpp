// A visit on a full file system: the script cannot grow, so the visit says so
// on standard error, leaves the script byte for byte as it was and still
// answers the visitor; whether it would have replaced the script or, with a
// second hard link to it, rewritten it in place.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

namespace fs = std::filesystem;

/// A 64 KiB tmpfs mounted on a scratch directory for the scope; `error` tells
/// why when it could not be mounted.
class SmallFileSystem {
 public:
  SmallFileSystem() {
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~SmallFileSystem() {
    if (error_.empty()) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  const fs::path& path() const { return dir_.path(); }
  const std::string& error() const { return error_; }

  /// Writes a filler file until nothing more fits.
  void fill() const {
    std::FILE* filler = std::fopen((path() / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
  }

 private:
  ScopedTempDir dir_;     ///< the mount point
  std::string error_;  ///< why mounting failed; empty when mounted
};

TEST(DiskFull, VisitReportsLeavesScriptAndAnswers) {
  for (const bool second_link : {false, true}) {
    SCOPED_TRACE(second_link ? "in place" : "replaced");
    const SmallFileSystem disk;
    if (!disk.error().empty()) {
      GTEST_SKIP() << "A full disk is not tested here: mounting a small tmpfs failed (" << disk.error()
                   << "); it needs root (CAP_SYS_ADMIN).";
    }
    // Most of a page, so that the larger rewritten text needs a page the disk does not have.
    std::string script;
    for (int rule = 10; rule < 42; ++rule) {
      script += "inhibit when cookie \"c" + std::to_string(rule) + "\" = \"" + std::string(90, 'y') + "\"\n";
    }
    script += "count = 41\n";
    write_file(disk.path() / "script.tks", script);
    fs::permissions(disk.path() / "script.tks", fs::perms(0755));  // a script that could be replaced
    if (second_link) fs::create_hard_link(disk.path() / "script.tks", disk.path() / "second-name");
    disk.fill();

    e2e::RunSetup visit;
    visit.program = TICKARD_PATH;
    // -e makes the rewritten script far larger than the old one: it needs room the disk does not have.
    visit.args = {"-t", "-e", "script.tks"};
    visit.env = visit_environment();
    visit.work_dir = disk.path().string();
    const e2e::ProgramRun run = e2e::run_program(visit);

    EXPECT_EQ(run.err,
              "TKS Error: Could not rewrite script.tks (no room for the new text: No space left on device); "
              "the script is unchanged and this visit was not counted.\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Content-Type: text/html\n\n41");
    EXPECT_EQ(read_file(disk.path() / "script.tks"), script);
    // Nothing of the new text is left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        second_link ? std::vector<std::string>{"filler", "script.tks", "second-name"}
                    : std::vector<std::string>{"filler", "script.tks"};
    EXPECT_EQ(names, expected);
  }
}

}  // namespace
}  // namespace tks::hardening
