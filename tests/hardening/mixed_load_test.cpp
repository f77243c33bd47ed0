// Many visitors of one counter at once, of every kind: counted visits as text
// and as pictures, -i visits, visits an inhibit rule stops, and reads with -n.
// Only the counted ones may move the count, each exactly once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/hardening/visit.h"

namespace tks::hardening {
namespace {

constexpr int kVisitors = 6;
constexpr int kVisitsEach = 40;
constexpr long kStartCount = 5000;

enum VisitKind : int {
  VK_TEXT_COUNTED,
  VK_PICTURE_COUNTED,
  VK_INHIBIT_OPTION,
  VK_INHIBITED_BY_RULE,
  VK_READ_ONLY
};

/// The visits one visitor makes, in order: every kind, shuffled by the visitor's number.
VisitKind kind_of(int visitor, int visit) {
  return static_cast<VisitKind>((visitor * 7 + visit * 3 + visit / 5) % 5);
}

bool counts(VisitKind kind) { return kind == VK_TEXT_COUNTED || kind == VK_PICTURE_COUNTED; }

pid_t start(const std::filesystem::path& dir, VisitKind kind) {
  switch (kind) {
    case VK_TEXT_COUNTED:
      return start_visit(dir, {"-t", "script.tks"});
    case VK_PICTURE_COUNTED:
      return start_visit(dir, {"script.tks"});
    case VK_INHIBIT_OPTION:
      return start_visit(dir, {"-i", "script.tks"});
    case VK_INHIBITED_BY_RULE:
      return start_visit(dir, {"-t", "script.tks"}, {"REMOTE_ADDR=127.0.0.1"});
    case VK_READ_ONLY:
      return start_visit(dir, {"-n", "-t", "script.tks"});
  }
  return -1;
}

/// One visitor: its visits one after another; exits with the number that failed.
[[noreturn]] void visit_in_turn(const std::filesystem::path& dir, int visitor) {
  int failures = 0;
  for (int i = 0; i < kVisitsEach; ++i) {
    const int status = wait_for(start(dir, kind_of(visitor, i)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  _exit(failures > 100 ? 100 : failures);
}

TEST(MixedLoad, OnlyCountedVisitsMoveTheCountEachOnce) {
  const ScopedTempDir dir;
  const std::string script = "#/ \"" TKS_PIX_DIR
                             "\" gif\ninhibit when \"REMOTE_ADDR\" := \"127.\"\n"
                             "count = " +
                             std::to_string(kStartCount) + "\n";
  write_file(dir.path() / "script.tks", script);

  long counted = 0;
  for (int v = 0; v < kVisitors; ++v) {
    for (int i = 0; i < kVisitsEach; ++i) counted += counts(kind_of(v, i)) ? 1 : 0;
  }
  std::vector<pid_t> visitors;
  for (int v = 0; v < kVisitors; ++v) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) visit_in_turn(dir.path(), v);
    visitors.push_back(child);
  }
  for (const pid_t child : visitors) {
    const int status = wait_for(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "visits that failed in one visitor: " << status;
  }

  const std::string after = read_file(dir.path() / "script.tks");
  EXPECT_EQ(stored_count(after), kStartCount + counted) << after;
  EXPECT_TRUE(parses_cleanly(dir.path(), "script.tks")) << after;
  EXPECT_NE(after.find("inhibit when \"REMOTE_ADDR\" := \"127.\"\n"), std::string::npos) << after;
}

}  // namespace
}  // namespace tks::hardening
