// Visits killed with SIGKILL at any moment while others run: the script must
// still read, hold a count between the visits that finished and the visits
// that started, and differ from before in nothing but its count and stamp.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <random>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"

namespace tks::hardening {
namespace {

constexpr int kRounds = 40;
constexpr int kVisitsPerRound = 6;
constexpr long kStartCount = 99990;  // the count line grows by a digit on the way

TEST(KillMidVisit, ScriptSurvivesAndCountStaysWithinTheVisits) {
  const ScratchDir dir;
  // Settings of several kinds, so that a rewrite cut short would show.
  write_file(dir.path() / "script.tks", "#/ \"" TKS_PIX_DIR
                                        "\" gif\ninhibit when cookie \"visited\" = \"yes\"\n"
                                        "redirect \"http://tickard.example/next\"!\ncount = " +
                                            std::to_string(kStartCount) + "\n");
  // One visit first writes the script in the form every later visit keeps.
  ASSERT_EQ(wait_for(start_visit(dir.path(), {"-t", "-r", "script.tks"})), 0);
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
  }
  const std::string after = read_file(dir.path() / "script.tks");
  const long count = stored_count(after);
  EXPECT_GE(count, start_count + finished) << after;
  EXPECT_LE(count, start_count + started) << after;
  EXPECT_TRUE(parses_cleanly(dir.path(), "script.tks")) << after;
  std::printf("Visits started: %ld, finished: %ld, killed: %ld; count moved by %ld.\n", started, finished,
              killed, count - start_count);
}

// A rewrite that makes the script longer reserves the room first: a visit
// killed there must not leave the script longer than either text.
TEST(KillMidVisit, GrowingRewriteLeavesTheOldTextOrTheNew) {
  const ScratchDir dir;
  const std::string old_text = "count = 7\n";  // rewritten with every setting spelled out
  std::mt19937 random(1216);
  long killed = 0;
  for (int round = 0; round < 150; ++round) {
    write_file(dir.path() / "script.tks", old_text);
    const pid_t visit = start_visit(dir.path(), {"-t", "-e", "script.tks"});
    const timespec pause{0, static_cast<long>(random() % 12000) * 1000};
    nanosleep(&pause, nullptr);
    kill(visit, SIGKILL);
    const int status = wait_for(visit);
    if (WIFSIGNALED(status)) ++killed;
    const std::string now = read_file(dir.path() / "script.tks");
    ASSERT_TRUE(now == old_text || (now.ends_with(" count = 8\n") && now.find('\0') == std::string::npos))
        << "round " << round << ", " << now.size() << " bytes, first zero byte at " << now.find('\0')
        << ", first bytes: " << testing::PrintToString(now.substr(0, 40));
  }
  std::printf("Growing rewrites killed: %ld of 150.\n", killed);
}

}  // namespace
}  // namespace tks::hardening
