// A live counter saved by its author while it is visited: in place, as cp, a
// shell's ">" and many editors and upload tools save (the file cut, a pause,
// then the new text, without a lock), and by renaming a new file over it.
// Visits run all the while, as CGI programs and through a pool of two
// resident processes. Every save stands whole and the count never goes back:
// no visit writes a blank or an older script over a save.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

namespace fs = std::filesystem;

/// Saves of each way in each case: hundreds in all.
constexpr int kSavesEachWay = 60;
constexpr int kVisitors = 3;
/// The count each save puts in, times its number: far above what the visits
/// between two saves can add, so an older script written back shows.
constexpr long kCountStep = 100000;

/// libfcgi's client, from the Debian package libfcgi-bin.
constexpr const char* kCgiFcgi = "/usr/bin/cgi-fcgi";

enum class Form { kCgi, kResident };

void pause_ms(int ms) {
  const timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

/// Starts one visit of `script` through the resident pool at `socket_path`.
pid_t start_resident_visit(const fs::path& socket_path, const fs::path& script) {
  return start_program(script.parent_path(), {kCgiFcgi, "-bind", "-connect", socket_path.string()},
                       {"PATH=/usr/bin:/bin", "REQUEST_METHOD=GET", "SCRIPT_FILENAME=" + script.string()});
}

/// Everything the test starts, stopped whatever happens: the visitors (asked
/// to stop after the visit in hand, by the end of the pipe they watch) and
/// the resident processes.
class Load {
 public:
  Load(Form form, const fs::path& dir) : form_(form), dir_(dir) {}
  ~Load() { stop(); }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

  /// Starts two resident processes on one listening socket; false when it cannot.
  bool start_pool() {
    char pattern[] = "/tmp/tks-save-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    socket_dir_ = pattern;
    socket_path_ = socket_dir_ / "tickard.sock";
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path_.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 64) != 0) {
      if (fd >= 0) close(fd);
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      std::fflush(nullptr);
      const pid_t server = fork();
      if (server == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (dup2(fd, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 || chdir(dir_.c_str()) != 0) _exit(120);
        char program[] = TICKARD_PATH;
        char* argv[] = {program, nullptr};
        char path[] = "PATH=/usr/bin:/bin";
        char zone[] = "TZ=UTC";
        char* envp[] = {path, zone, nullptr};
        execve(program, argv, envp);
        _exit(127);
      }
      if (server > 0) servers_.push_back(server);
    }
    close(fd);
    return servers_.size() == 2;
  }

  /// Starts the visitors of `script`, each visiting again and again.
  void start_visitors(const std::string& script) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    stop_fd_ = ends[1];
    for (int v = 0; v < kVisitors; ++v) {
      std::fflush(nullptr);
      const pid_t visitor = fork();
      if (visitor == 0) {
        close(ends[1]);
        _exit(visit_until_asked(ends[0], script));
      }
      visitors_.push_back(visitor);
    }
    close(ends[0]);
  }

  /// Stops the visitors; true when every visit of theirs ended well.
  bool stop_visitors() {
    if (stop_fd_ >= 0) close(stop_fd_);
    stop_fd_ = -1;
    bool all_well = true;
    for (const pid_t visitor : visitors_) {
      const int status = wait_for(visitor);
      all_well = all_well && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    visitors_.clear();
    return all_well;
  }

 private:
  /// In a visitor: visits until the pipe's other end is closed. Returns the
  /// number of visits that did not end well (at most 100).
  int visit_until_asked(int stop_fd, const std::string& script) {
    int failures = 0;
    for (;;) {
      pollfd asked{stop_fd, POLLIN, 0};
      if (poll(&asked, 1, 0) != 0) return failures;
      const pid_t visit = form_ == Form::kCgi ? start_visit(dir_, {"-t", script})
                                              : start_resident_visit(socket_path_, dir_ / script);
      const int status = wait_for(visit);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += failures < 100 ? 1 : 0;
    }
  }

  void stop() {
    stop_visitors();
    for (const pid_t server : servers_) {
      kill(server, SIGKILL);
      wait_for(server);
    }
    servers_.clear();
    if (!socket_dir_.empty()) fs::remove_all(socket_dir_);
  }

  Form form_;
  fs::path dir_;
  fs::path socket_dir_, socket_path_;
  std::vector<pid_t> servers_;
  std::vector<pid_t> visitors_;
  int stop_fd_ = -1;
};

/// The script as a visit reads it: under its lock, so that a visit's rewrite
/// in place is seen whole, and from the file the path names once locked.
std::string read_locked(const fs::path& script) {
  for (;;) {
    const int fd = open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat held, at_path;
    if (flock(fd, LOCK_SH) == 0 && fstat(fd, &held) == 0 && stat(script.c_str(), &at_path) == 0 &&
        held.st_ino == at_path.st_ino) {
      std::string text;
      char buffer[4096];
      ssize_t got;
      while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
      close(fd);
      return text;
    }
    close(fd);
  }
}

/// Saves `text` as script.tks in place: cut, a pause, then the text.
void save_in_place(const fs::path& script, const std::string& text, int pause) {
  const int fd = open(script.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  pause_ms(pause);
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(close(fd), 0);
}

/// Saves `text` as script.tks by renaming a new file of mode `mode` over it.
void save_by_renaming(const fs::path& script, const std::string& text, unsigned mode) {
  const fs::path edited = script.parent_path() / "edited.tmp";
  write_file(edited, text);
  ASSERT_EQ(chmod(edited.c_str(), mode), 0);
  ASSERT_EQ(rename(edited.c_str(), script.c_str()), 0);
}

TEST(LiveSave, EverySaveUnderVisitsStandsWholeAndTheCountNeverGoesBack) {
  const struct {
    const char* name;
    Form form;
    unsigned mode;  ///< 0755: rewritten by replacement; 0644: in place
  } cases[] = {
      {"CGI, executable", Form::kCgi, 0755},
      {"CGI, not executable", Form::kCgi, 0644},
      {"resident, executable", Form::kResident, 0755},
      {"resident, not executable", Form::kResident, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir;
    const fs::path script = dir.path() / "script.tks";
    // The settings as a visit writes them back, so that every save is
    // already in the form the visits keep: a save stands whole when the
    // settings are these and the count is at least the saved one.
    write_file(script, "#/ \"" TKS_PIX_DIR "\" gif\ngroup 3 commas\nmindigits 6\ncount = 1\n");
    ASSERT_EQ(chmod(script.c_str(), c.mode), 0);
    e2e::RunSetup first;
    first.program = TICKARD_PATH;
    first.args = {"-c", "script.tks"};
    first.env = visit_environment();
    first.work_dir = dir.path().string();
    ASSERT_EQ(e2e::run_program(first).status, 0);
    const std::string settings = without_count_and_stamp(read_file(script));

    Load load(c.form, dir.path());
    if (c.form == Form::kResident) ASSERT_TRUE(load.start_pool());
    load.start_visitors("script.tks");
    int lost = 0;
    long seen = 0;
    // Whether the script holds save `number` whole, with no count below one already seen.
    const auto check = [&](int number, const char* when) {
      const std::string now = read_locked(script);
      const long count = stored_count(now);
      const bool whole = without_count_and_stamp(now) == settings && count >= number * kCountStep;
      if (!whole || count < seen) {
        ++lost;
        ADD_FAILURE() << "save " << number << ", " << when << ", count seen before " << seen << ":\n" << now;
      }
      seen = count;
    };
    for (int number = 1; number <= 2 * kSavesEachWay && lost < 3; ++number) {
      const std::string text = settings + "count = " + std::to_string(number * kCountStep) + "\n";
      seen = number * kCountStep;
      if (number % 2 == 0) {
        save_by_renaming(script, text, c.mode);
      } else {
        save_in_place(script, text, number % 7);
      }
      // Visits go on meanwhile. (Right after the save a visit that has just
      // put its new file in the save's place may show it for a moment, until
      // it sees the save and puts it back.)
      pause_ms(5 + number % 11);
      check(number, "a few visits later");
    }
    EXPECT_TRUE(load.stop_visitors()) << "a visit did not end well";
    check(2 * kSavesEachWay, "after the last visit");
    EXPECT_TRUE(parses_cleanly(dir.path(), "script.tks")) << read_file(script);
    EXPECT_EQ(lost, 0);
  }
}

TEST(LiveSave, AnEmptyScriptIsACounterOnlyOnceNoSaveCanBeUnderWay) {
  // What `: > e.tks` leaves, as a save that has cut the file and not yet
  // written it does; a visit by hand with -d says why it left it alone.
  const ScopedTempDir dir;
  const fs::path script = dir.path() / "e.tks";
  write_file(script, "");
  e2e::RunSetup visit;
  visit.program = TICKARD_PATH;
  visit.args = {"-d", "-t", "e.tks"};
  visit.env = visit_environment();
  visit.work_dir = dir.path().string();
  const e2e::ProgramRun just_cut = e2e::run_program(visit);
  EXPECT_EQ(just_cut.status, 0);
  EXPECT_NE(just_cut.err.find("TKS Debug: Leaving the script alone (it is empty and was written less than 10 "
                              "seconds ago: a save may be under way); this visit was not counted.\n"),
            std::string::npos)
      << just_cut.err;
  EXPECT_EQ(read_file(script), "");
  // Left empty a minute ago: on purpose.
  const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, script.c_str(), times, 0), 0);
  const e2e::ProgramRun left = e2e::run_program(visit);
  EXPECT_EQ(left.status, 0);
  EXPECT_NE(stored_count(read_file(script)), -1) << read_file(script);
}

}  // namespace
}  // namespace tks::hardening
