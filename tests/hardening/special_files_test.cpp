// What a script names may be anything: a FIFO, an endless device, a directory,
// a path longer than a string holds, a picture or a padding no counter needs.
// A visit must answer at once, and the script it stores must read back the
// same. Every run is guarded: a visit that hangs is killed and fails its test.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

namespace fs = std::filesystem;

e2e::ProgramRun run_tickard(const fs::path& dir, const std::vector<std::string>& args,
                            std::map<std::string, std::string> env = visit_environment()) {
  e2e::RunSetup visit;
  visit.program = TICKARD_PATH;
  visit.args = args;
  visit.env = std::move(env);
  visit.work_dir = dir.string();
  return e2e::run_program(visit);
}

struct SpecialFile {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  ///< makes it in the scratch directory
  int reason;                                         ///< the errno it is refused with
};

const std::vector<SpecialFile>& special_files() {
  static const std::vector<SpecialFile> files = {
      {"FIFO with no writer",
       [](const fs::path& dir) {
         const fs::path fifo = dir / "fifo";
         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
       },
       ENXIO},
      {"endless device", [](const fs::path&) { return fs::path("/dev/zero"); }, ENXIO},
      {"directory",
       [](const fs::path& dir) {
         fs::create_directory(dir / "folder");
         return dir / "folder";
       },
       EISDIR},
  };
  return files;
}

TEST(SpecialFiles, PicturesThatAreNoRegularFileAreRefusedLikeMissingOnes) {
  for (const SpecialFile& special : special_files()) {
    for (const std::string format : {"gif", "xbm", "gd"}) {
      SCOPED_TRACE(std::string(special.name) + " as " + format);
      const ScopedTempDir dir;
      const fs::path picture = special.make(dir.path());
      write_file(dir.path() / "script.tks", "#0 \"" + picture.string() + "\" " + format + "\ncount = 10\n");
      const e2e::ProgramRun run = run_tickard(dir.path(), {"-l", "-w", "script.tks"});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out.starts_with("GIF8"));
      EXPECT_NE(run.err.find("picture file `" + picture.string() + "'"), std::string::npos) << run.err;
      EXPECT_EQ(stored_count(read_file(dir.path() / "script.tks")), 11);
    }
  }
}

TEST(SpecialFiles, IncludesThatAreNoRegularFileAreRefusedLikeMissingOnes) {
  for (const SpecialFile& special : special_files()) {
    SCOPED_TRACE(special.name);
    const ScopedTempDir dir;
    const fs::path included = special.make(dir.path());
    write_file(dir.path() / "script.tks", "include \"" + included.string() + "\"\ncount = 10\n");
    const e2e::ProgramRun run = run_tickard(dir.path(), {"-l", "script.tks"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, included.string() + ": " + std::strerror(special.reason) + "\n");
    EXPECT_EQ(stored_count(read_file(dir.path() / "script.tks")), 11);
  }
}

TEST(SpecialFiles, AnEmptyScriptNameIsReportedByItsReasonAlone) {
  const ScopedTempDir dir;
  const e2e::ProgramRun run = run_tickard(dir.path(), {"-l", ""});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string(std::strerror(ENOENT)) + "\n");
}

// Two visits: the first stores a value it got from outside the script, the
// second must read it back and store the very same text.
struct StoredValue {
  const char* name;
  std::string script;
  std::map<std::string, std::string> env;
  std::string stored;  ///< must appear in the script after the first visit
};

TEST(OverLongValues, AreStoredSoThatTheyReadBackTheSame) {
  std::map<std::string, std::string> with_tab = visit_environment();
  with_tab["V"] = "a\tb";
  const StoredValue cases[] = {
      {"command output longer than a string holds", "redirect `printf '%1024s' | tr ' ' x` !\n",
       visit_environment(), "redirect \"" + std::string(1023, 'x') + "\"!"},
      {"a tab in a variable", "redirect $(V)\n", with_tab, "redirect \"a b\""},
  };
  for (const StoredValue& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir;
    write_file(dir.path() / "script.tks", c.script + "count = 10\n");
    // Run as the web server runs it: with -l the redirect would be dropped.
    const e2e::ProgramRun first = run_tickard(dir.path(), {"script.tks"}, c.env);
    EXPECT_EQ(first.status, 0) << first.err;
    const std::string stored = read_file(dir.path() / "script.tks");
    EXPECT_NE(stored.find(c.stored), std::string::npos) << stored;
    const e2e::ProgramRun second = run_tickard(dir.path(), {"script.tks"}, c.env);
    EXPECT_EQ(second.err, "");
    const std::string again = read_file(dir.path() / "script.tks");
    EXPECT_EQ(without_count_and_stamp(again), without_count_and_stamp(stored));
    EXPECT_EQ(stored_count(again), 12);
  }
}

TEST(OverLongValues, APictureWhoseAbsolutePathIsTooLongKeepsTheScriptsForm) {
  const ScopedTempDir dir;
  fs::path deep = dir.path();
  for (int level = 0; level < 6; ++level) deep /= std::string(200, static_cast<char>('a' + level));
  fs::create_directories(deep);
  fs::copy_file(TKS_PIX_DIR "/0.gif", deep / "zero.gif");
  write_file(deep / "script.tks", "#0 \"zero.gif\" gif\ncount = 10\n");
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    const e2e::ProgramRun run = run_tickard(deep, {"-l", "-w", "script.tks"});
    // Only the digit 1 has no picture of its own; the digit 0's is read.
    EXPECT_EQ(run.err.find("zero.gif"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No picture for digit `1'"), std::string::npos) << run.err;
    const std::string stored = read_file(deep / "script.tks");
    EXPECT_NE(stored.find("#0 \"zero.gif\" gif"), std::string::npos) << stored;
    EXPECT_EQ(stored_count(stored), 10 + visit);
  }
}

// Width and height of a GIF, from its logical screen.
std::pair<int, int> gif_size(const std::string& gif) {
  if (gif.size() < 10) return {0, 0};
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(gif[at]); };
  return {byte(6) | byte(7) << 8, byte(8) | byte(9) << 8};
}

TEST(OversizedPictures, AnswerTheOnePixelPictureWithAWarning) {
  struct Case {
    const char* name;
    std::string script;
    std::string warning;
  };
  const Case cases[] = {
      {"padding beyond the area any counter needs", "pad 11023\n", "Output image too large"},
      {"a counter wider than a GIF holds", "kern digits 20000\nmindigits 10\n", "Counter image too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir;
    write_file(dir.path() / "script.tks", "#/ \"" TKS_PIX_DIR "\" gif\n" + c.script + "count = 10\n");
    const e2e::ProgramRun run = run_tickard(dir.path(), {"-l", "-w", "script.tks"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("GIF8"));
    EXPECT_EQ(gif_size(run.out), std::make_pair(1, 1));
    EXPECT_NE(run.err.find("): " + c.warning + " (width = "), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace tks::hardening
