#include "driver/script_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

namespace fs = std::filesystem;

using testing::ScopedTempDir;

// Scratch directories stay reachable after privileges are dropped.
constexpr fs::perms kReachable = fs::perms::all;

void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms(0644)) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, perms);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Dates the file's last write a minute back: left so, not in the middle of a save.
void written_a_minute_ago(const fs::path& path) {
  const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

/// Runs `body` in a child process and returns its exit status (or -1).
template <typename Body>
int in_child(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/// Whether another descriptor could take the exclusive lock right now.
bool lock_is_free(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST(ScriptFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  const ScopedTempDir dir("tks-file", kReachable);
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo.tks").c_str(), 0666), 0);
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {(dir / "missing.tks").string(), ENOENT},
      {(dir / "missing.tks" / "x").string(), ENOENT},
      {(dir / "folder").string(), EISDIR},
      {(dir / "fifo.tks").string(), ENXIO},  // an open that waited for a writer would hang here
      {"/dev/zero", ENXIO},                  // a read to its end would never end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In a child with an alarm, so that a hang fails the case instead of the suite.
    EXPECT_EQ(in_child([&c] {
                alarm(20);
                ScriptFile file;
                const int error = file.open(c.name);
                return error == c.error && !file.is_open() ? 0 : 100 + error;
              }),
              0);
  }
}

TEST(ScriptFile, RefusesAScriptWithoutWritePermission) {
  const ScopedTempDir dir("tks-file", kReachable);
  write_file(dir / "readonly.tks", "count = 1\n", fs::perms(0444));
  write_file(dir / "writeonly.tks", "count = 1\n", fs::perms(0222));
  // Root may write anything, so the check runs with the ids of nobody.
  const auto open_as_nobody = [&dir](const char* name) {
    return in_child([&dir, name] {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
      ScriptFile file;
      return file.open((dir / name).string());
    });
  };
  EXPECT_EQ(open_as_nobody("readonly.tks"), EACCES);
  EXPECT_EQ(open_as_nobody("writeonly.tks"), EACCES);
  EXPECT_EQ(read_file(dir / "readonly.tks"), "count = 1\n");
}

TEST(ScriptFile, ReadsTheWholeFileUnderTheLock) {
  const ScopedTempDir dir("tks-file", kReachable);
  const fs::path path = dir / "a.tks";
  std::string big(200000, 'x');
  big += "\ncount = 7\n";
  write_file(path, big);
  ScriptFile file;
  ASSERT_EQ(file.open(path.string()), 0);
  ASSERT_EQ(file.lock(), 0);
  EXPECT_FALSE(lock_is_free(path));
  std::string text;
  ASSERT_EQ(file.read_all(text), 0);
  EXPECT_EQ(text, big);
  file.close();
  EXPECT_TRUE(lock_is_free(path));
}

TEST(ScriptFile, TheScriptCanBeStartedWhileItIsHeld) {
  // The web server starts the script itself for the next visit meanwhile.
  const ScopedTempDir dir("tks-file", kReachable);
  const fs::path path = dir / "run.tks";
  write_file(path, "#!/bin/sh\nexit 7\n", fs::perms(0755));
  ScriptFile file;
  ASSERT_EQ(file.open(path.string()), 0);
  ASSERT_EQ(file.lock(), 0);
  std::string text;
  ASSERT_EQ(file.read_all(text), 0);
  EXPECT_EQ(in_child([&path] {
              execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
              return errno == ETXTBSY ? 101 : 102;
            }),
            7);
}

struct RewriteCase {
  std::string name;
  std::string old_text;
  std::string new_text;
};

/// The names in `dir` besides the script and its second name.
std::vector<std::string> strays(const ScopedTempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "")) {
    const std::string name = entry.path().filename().string();
    if (name != "a.tks" && name != "link.tks") names.push_back(name);
  }
  return names;
}

TEST(ScriptFile, RewritesByReplacementOrInPlace) {
  const std::vector<RewriteCase> cases = {
      {"grows", "count = 1\n", "#!/usr/local/bin/tickard\ngroup commas\ncount = 2\n"},
      {"shrinks and is cut", "#!/usr/local/bin/tickard\nkern 3\ncount = 999\n", "count = 1000\n"},
      {"same length", "count = 1\n", "count = 2\n"},
      {"to nothing", "count = 1\n", ""},
      {"from nothing", "", "count = 1\n"},
  };
  const struct {
    const char* name;
    unsigned mode;
    bool second_link;  ///< the other name would keep the old text if the file were replaced
    const char* why_in_place;
  } ways[] = {
      {"replaced", 0750, false, ""},
      {"in place: a second hard link", 0750, true, "it has other hard links"},
      {"in place: not executable", 0640, false, "it cannot be started as a program"},
  };
  for (const auto& way : ways) {
    for (const RewriteCase& c : cases) {
      SCOPED_TRACE(c.name + ", " + way.name);
      const bool in_place = *way.why_in_place != '\0';
      const ScopedTempDir dir("tks-file", kReachable);
      const fs::path path = dir / "a.tks";
      write_file(path, c.old_text, fs::perms(way.mode));
      if (c.old_text.empty()) written_a_minute_ago(path);
      if (way.second_link) fs::create_hard_link(path, dir / "link.tks");
      struct stat before;
      ASSERT_EQ(stat(path.c_str(), &before), 0);
      ScriptFile file;
      ASSERT_EQ(file.open(path.string()), 0);
      ASSERT_EQ(file.lock(), 0);
      std::string text;
      ASSERT_EQ(file.read_all(text), 0);
      const RewriteResult result = file.rewrite(c.new_text);
      EXPECT_EQ(result.failure, std::nullopt);
      EXPECT_EQ(result.way, in_place ? RewriteWay::kInPlace : RewriteWay::kReplaced);
      EXPECT_EQ(result.why_in_place, way.why_in_place);
      file.close();
      EXPECT_EQ(read_file(path), c.new_text);
      if (way.second_link) {
        EXPECT_EQ(read_file(dir / "link.tks"), c.new_text);
      }
      struct stat after;
      ASSERT_EQ(stat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino == before.st_ino, in_place);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(strays(dir), std::vector<std::string>{});
    }
  }
}

TEST(ScriptFile, AVisitWaitingForTheLockReadsTheTextTheLastRewriteLeft) {
  // A visit that opened the script before another rewrote it reads all of the
  // new text once it has the lock, and nothing of the old: when the script was
  // replaced (the lock follows it to the new file), and when a script that
  // cannot be started was rewritten in place through its held descriptor,
  // grown or shrunk.
  const struct {
    const char* name;
    unsigned mode;
    std::string old_text;
    std::string after_first;
    RewriteWay way;
  } cases[] = {
      {"replaced", 0755, "count = 1\n", "count = 2\n", RewriteWay::kReplaced},
      {"in place, shrunk", 0644, "group commas\nkern 3\ncount = 1\n", "count = 2\n", RewriteWay::kInPlace},
      {"in place, grown", 0644, "group commas\nkern 3\ncount = 1\n", std::string(70000, '#') + "\ncount = 2\n",
       RewriteWay::kInPlace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir("tks-file", kReachable);
    const fs::path path = dir / "a.tks";
    write_file(path, c.old_text, fs::perms(c.mode));
    ScriptFile first, waiting;
    ASSERT_EQ(first.open(path.string()), 0);
    ASSERT_EQ(waiting.open(path.string()), 0);
    ASSERT_EQ(first.lock(), 0);
    std::string text;
    ASSERT_EQ(first.read_all(text), 0);
    const RewriteResult first_result = first.rewrite(c.after_first);
    ASSERT_EQ(first_result.failure, std::nullopt);
    ASSERT_EQ(first_result.way, c.way);
    first.close();
    ASSERT_EQ(waiting.lock(), 0);
    ASSERT_EQ(waiting.read_all(text), 0);
    EXPECT_EQ(text, c.after_first);
    EXPECT_FALSE(lock_is_free(path));
    const RewriteResult result = waiting.rewrite("count = 3\n");
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.way, c.way);
    waiting.close();
    EXPECT_EQ(read_file(path), "count = 3\n");
  }
}

TEST(ScriptFile, ALeftOverReplacementIsRemovedAndNothingElse) {
  // What is not ours at the usual name stays, and the replacement takes a
  // fresh name: someone sharing a folder everyone may write in cannot turn
  // replacement off.
  const std::string stray = ScriptFile::replacement_name("a.tks");
  EXPECT_EQ(stray, ".a.tks.tickard~");
  const bool root = geteuid() == 0;
  const struct {
    std::string name;
    std::function<void(const fs::path&)> leave;
    bool removed;
  } cases[] = {
      {"a visit killed halfway", [](const fs::path& at) { write_file(at, "count = "); }, true},
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }, false},
      {"a symbolic link", [](const fs::path& at) { fs::create_symlink("a.tks", at); }, false},
      {"a file with another name",
       [](const fs::path& at) {
         write_file(at, "kept\n");
         fs::create_hard_link(at, at.parent_path() / "kept");
       },
       false},
      {"another user's file (when run by root) or a symbolic link",
       [root](const fs::path& at) {
         if (!root) {
           fs::create_symlink("elsewhere", at);
           return;
         }
         write_file(at, "kept\n");
         ASSERT_EQ(chown(at.c_str(), 4321, 4321), 0);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir("tks-file", kReachable);
    fs::permissions(dir / "", fs::perms(01777));
    const fs::path path = dir / "a.tks";
    write_file(path, "count = 1\n", fs::perms(0755));
    c.leave(dir / stray);
    std::vector<std::string> before = strays(dir);
    ScriptFile file;
    std::string text;
    ASSERT_EQ(file.open(path.string()), 0);
    ASSERT_EQ(file.lock(), 0);
    ASSERT_EQ(file.read_all(text), 0);
    const RewriteResult result = file.rewrite("count = 2\n");
    file.close();
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.way, RewriteWay::kReplaced) << result.why_in_place;
    EXPECT_EQ(read_file(path), "count = 2\n");
    if (c.removed) std::erase(before, stray);
    EXPECT_EQ(strays(dir), before);
  }
}

TEST(ScriptFile, NoRoomLeavesTheOldTextAsItWas) {
  const ScopedTempDir dir("tks-file", kReachable);
  const fs::path path = dir / "a.tks";
  const std::string old_text = "#!/usr/local/bin/tickard\ncount = 41\n";
  write_file(path, old_text);
  const std::string new_text = old_text + "## a longer text than the file may hold\n";
  const int result = in_child([&] {
    // The file may not grow: the reservation fails.
    const rlim_t limit = old_text.size();
    const struct rlimit size_limit = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) return 100;
    ScriptFile file;
    std::string text;
    if (file.open(path.string()) != 0 || file.lock() != 0 || file.read_all(text) != 0) return 101;
    const std::optional<std::string> failure = file.rewrite(new_text).failure;
    if (!failure) return 102;
    return *failure == "no room for the new text: File too large" ? 0 : 103;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_file(path), old_text);
}

TEST(ScriptFile, LeavesAFileSavedSinceTheReadAlone) {
  // An editor's save between the visit's read and its rewrite: by a new file
  // renamed over the script, or in place (cut, then written), finished or
  // with only the cut done. The save stands whole and the visit writes nothing.
  const auto in_place = [](const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  };
  const auto renamed = [](const fs::path& path, const std::string& text) {
    write_file(path.parent_path() / "edited.tks", text, fs::status(path).permissions());
    fs::rename(path.parent_path() / "edited.tks", path);
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&, const std::string&)> save;
    std::string saved;
    const char* why;
  } saves[] = {
      {"renamed over it", renamed, "count = 500\n", "another file took its place while it was read"},
      {"in place, longer", in_place, "group commas\ncount = 500\n", "it was changed while it was read"},
      {"in place, shorter", in_place, "count = 5\n", "it was changed while it was read"},
      {"in place, only cut so far", in_place, "", "it was changed while it was read"},
  };
  for (const unsigned mode : {0644u, 0755u}) {
    for (const auto& save : saves) {
      SCOPED_TRACE(std::string(save.name) + (mode == 0755u ? ", executable" : ", not executable"));
      const ScopedTempDir dir("tks-file", kReachable);
      const fs::path path = dir / "a.tks";
      write_file(path, "#!/usr/local/bin/tickard\ncount = 41\n", fs::perms(mode));
      ScriptFile file;
      ASSERT_EQ(file.open(path.string()), 0);
      ASSERT_EQ(file.lock(), 0);
      std::string text;
      ASSERT_EQ(file.read_all(text), 0);
      save.save(path, save.saved);
      const RewriteResult result = file.rewrite("#!/usr/local/bin/tickard\ncount = 42\n");
      file.close();
      EXPECT_EQ(result.failure, std::nullopt);
      EXPECT_EQ(result.left_alone, std::optional<std::string>(save.why));
      EXPECT_EQ(read_file(path), save.saved);
    }
  }
}

TEST(ScriptFile, AnEmptyScriptBecomesACounterOnlyWhenNoSaveCanBeUnderWay) {
  // A save that has cut the file and not yet written it looks like an empty
  // script; one written a while ago was left empty on purpose.
  for (const bool left_on_purpose : {false, true}) {
    SCOPED_TRACE(left_on_purpose ? "written a minute ago" : "written just now");
    const ScopedTempDir dir("tks-file", kReachable);
    const fs::path path = dir / "a.tks";
    write_file(path, "");
    if (left_on_purpose) written_a_minute_ago(path);
    ScriptFile file;
    ASSERT_EQ(file.open(path.string()), 0);
    ASSERT_EQ(file.lock(), 0);
    std::string text;
    ASSERT_EQ(file.read_all(text), 0);
    const RewriteResult result = file.rewrite("count = 2\n");
    file.close();
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.left_alone.has_value(), !left_on_purpose);
    EXPECT_EQ(read_file(path), left_on_purpose ? "count = 2\n" : "");
  }
}

}  // namespace
}  // namespace tks
