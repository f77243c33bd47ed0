// Built with TICKARD_NO_SHELL, as a fuzzing build is: no command may run.

#include <gtest/gtest.h>

#include <filesystem>

#include "script/command_substitution.h"

namespace tks {
namespace {

TEST(CommandSubstitutionNoShell, RunsNothingAndYieldsAnEmptyText) {
  const std::filesystem::path marker =
      std::filesystem::path(::testing::TempDir()) / "tickard-no-shell-marker";
  std::filesystem::remove(marker);
  EXPECT_EQ(command_output("touch '" + marker.string() + "'; echo 42", MapEnvironment()).text, "");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace tks
