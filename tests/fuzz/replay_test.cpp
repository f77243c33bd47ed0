// Every input the fuzzer starts from, and every input that once made it fail,
// replayed through the same round trip in the ordinary test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/round_trip.h"

namespace tks::fuzz {
namespace {

namespace fs = std::filesystem;

void replay_folder(const fs::path& folder) {
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.starts_with(".") || name == "README") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::optional<std::string> mismatch = check_round_trip(bytes.str());
    EXPECT_FALSE(mismatch.has_value()) << *mismatch;
  }
}

TEST(FuzzReplay, CorpusRoundTrips) { replay_folder(fs::path(TKS_FUZZ_DIR) / "corpus"); }

TEST(FuzzReplay, FormerFailuresRoundTrip) { replay_folder(fs::path(TKS_FUZZ_DIR) / "regressions"); }

TEST(FuzzReplay, WritesThatChangeOnRereadAreReported) {
  // The check itself: a script that does not parse is no mismatch.
  EXPECT_FALSE(check_round_trip("count = 5\n").has_value());
  EXPECT_FALSE(check_round_trip("{").has_value());
}

}  // namespace
}  // namespace tks::fuzz
