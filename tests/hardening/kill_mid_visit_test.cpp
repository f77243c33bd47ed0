// Visits killed with SIGKILL at any moment while others run: the script must
// still read, hold a count between the visits that finished and the visits
// that started, and differ from before in nothing but its count and stamp.
// Both ways of rewriting are killed: replacement by a new file, and the
// rewrite in place that a second hard link to the script calls for.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"

namespace tks::hardening {
namespace {

constexpr int kRounds = 40;
constexpr int kVisitsPerRound = 6;
constexpr long kStartCount = 99990;  // the count line grows by a digit on the way

namespace fs = std::filesystem;

/// One way of rewriting, chosen by what the script's directory holds.
struct RewriteWay {
  const char* name;
  bool second_link;  ///< a second hard link keeps the rewrite in place
};
constexpr RewriteWay kWays[] = {{"replaced", false}, {"in place", true}};

/// Makes `script` be rewritten the way `way` says. Only a script that can be
/// started as a program is ever replaced.
void prepare_way(const fs::path& script, const RewriteWay& way) {
  fs::permissions(script, fs::perms(0755));
  if (way.second_link) fs::create_hard_link(script, script.parent_path() / "second-name");
}

/// The names in the script's directory besides the script, its second name
/// and what a visit killed halfway through a replacement may leave (removed
/// by the next visit that rewrites).
std::vector<std::string> other_files(const fs::path& dir, bool allow_left_over) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == "script.tks" || name == "second-name") continue;
    if (allow_left_over && name == ".script.tks.tickard~") continue;
    names.push_back(name);
  }
  return names;
}

TEST(KillMidVisit, ScriptSurvivesAndCountStaysWithinTheVisits) {
  for (const RewriteWay& way : kWays) {
    SCOPED_TRACE(way.name);
    const ScopedTempDir dir;
    // Settings of several kinds, so that a rewrite cut short would show.
    write_file(dir.path() / "script.tks", "#/ \"" TKS_PIX_DIR
                                          "\" gif\ninhibit when cookie \"visited\" = \"yes\"\n"
                                          "redirect \"http://tickard.example/next\"!\ncount = " +
                                              std::to_string(kStartCount) + "\n");
    // One visit first writes the script in the form every later visit keeps.
    ASSERT_EQ(wait_for(start_visit(dir.path(), {"-t", "-r", "script.tks"})), 0);
    prepare_way(dir.path() / "script.tks", way);
    const fs::perms mode = fs::status(dir.path() / "script.tks").permissions();
    const std::string before = read_file(dir.path() / "script.tks");
    const long start_count = stored_count(before);
    ASSERT_EQ(start_count, kStartCount + 1) << before;

    std::mt19937 random(20261216);
    long started = 0, finished = 0, killed = 0;
    for (int round = 0; round < kRounds; ++round) {
      std::vector<pid_t> visits;
      for (int i = 0; i < kVisitsPerRound; ++i) {
        visits.push_back(start_visit(dir.path(), {i % 2 ? "-t" : "-l", "-r", "script.tks"}));
        ++started;
      }
      // Kill half of them at a random moment between their start and their end.
      const timespec pause{0, static_cast<long>(random() % 4000) * 1000};
      nanosleep(&pause, nullptr);
      for (int i = 0; i < kVisitsPerRound; i += 2) kill(visits[static_cast<std::size_t>(i)], SIGKILL);
      for (const pid_t visit : visits) {
        const int status = wait_for(visit);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
          ++killed;
        } else {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
          ++finished;
        }
      }
      const std::string now = read_file(dir.path() / "script.tks");
      ASSERT_EQ(without_count_and_stamp(now), without_count_and_stamp(before))
          << "after round " << round << ":\n"
          << now;
      ASSERT_EQ(other_files(dir.path(), true), std::vector<std::string>{}) << "after round " << round;
      ASSERT_EQ(fs::status(dir.path() / "script.tks").permissions(), mode);
      if (way.second_link) {
        ASSERT_EQ(read_file(dir.path() / "second-name"), now);
      }
    }
    // A visit that finishes removes whatever a killed one left.
    ASSERT_EQ(wait_for(start_visit(dir.path(), {"-t", "script.tks"})), 0);
    ++started;
    ++finished;
    EXPECT_EQ(other_files(dir.path(), false), std::vector<std::string>{});
    const std::string after = read_file(dir.path() / "script.tks");
    const long count = stored_count(after);
    EXPECT_GE(count, start_count + finished) << after;
    EXPECT_LE(count, start_count + started) << after;
    EXPECT_TRUE(parses_cleanly(dir.path(), "script.tks")) << after;
    std::printf("Rewritten %s: visits started: %ld, finished: %ld, killed: %ld; count moved by %ld.\n",
                way.name, started, finished, killed, count - start_count);
  }
}

// A rewrite that makes the script longer reserves the room first: a visit
// killed there must not leave the script longer than either text.
TEST(KillMidVisit, GrowingRewriteLeavesTheOldTextOrTheNew) {
  for (const RewriteWay& way : kWays) {
    SCOPED_TRACE(way.name);
    const ScopedTempDir dir;
    const std::string old_text = "count = 7\n";  // rewritten with every setting spelled out
    std::mt19937 random(1216);
    long killed = 0;
    for (int round = 0; round < 150; ++round) {
      fs::remove(dir.path() / "second-name");
      fs::remove(dir.path() / "script.tks");
      write_file(dir.path() / "script.tks", old_text);
      prepare_way(dir.path() / "script.tks", way);
      const pid_t visit = start_visit(dir.path(), {"-t", "-e", "script.tks"});
      const timespec pause{0, static_cast<long>(random() % 12000) * 1000};
      nanosleep(&pause, nullptr);
      kill(visit, SIGKILL);
      const int status = wait_for(visit);
      if (WIFSIGNALED(status)) ++killed;
      const std::string now = read_file(dir.path() / "script.tks");
      ASSERT_TRUE(now == old_text || (now.ends_with(" count = 8\n") && now.find('\0') == std::string::npos))
          << "round " << round << ", " << now.size() << " bytes, first zero byte at " << now.find('\0')
          << ", first bytes: " << ::testing::PrintToString(now.substr(0, 40));
      ASSERT_EQ(other_files(dir.path(), true), std::vector<std::string>{}) << "round " << round;
    }
    std::printf("Growing rewrites %s killed: %ld of 150.\n", way.name, killed);
  }
}

}  // namespace
}  // namespace tks::hardening
