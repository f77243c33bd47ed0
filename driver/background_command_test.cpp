#include "driver/background_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

using Vars = std::vector<std::pair<std::string, std::string>>;

struct Context {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
};

struct EnvironmentCase {
  std::string name;
  std::function<void(RunContext&)> setup;
  Vars expected;
};

TEST(BackgroundCommand, Environment) {
  const std::vector<EnvironmentCase> cases = {
      {"signed count moves on",
       [](RunContext& c) {
         c.state.signed_count = 1;
         c.state.vars[kVarCount] = -5;
       },
       {{"TKSCOUNT", "-5"}, {"TKSNEXT", "-4"}, {"TKSVER", "3.0"}}},
      {"unsigned count wraps",
       [](RunContext& c) { c.state.vars[kVarCount] = -1; },
       {{"TKSCOUNT", "18446744073709551615"}, {"TKSNEXT", "0"}, {"TKSVER", "3.0"}}},
      {"-i keeps the count",
       [](RunContext& c) {
         c.state.signed_count = 1;
         c.state.vars[kVarCount] = -5;
         c.state.advance = 0;
       },
       {{"TKSCOUNT", "-5"}, {"TKSNEXT", "-5"}, {"TKSVER", "3.0"}}},
      {"inhibited visit",
       [](RunContext& c) {
         c.state.vars[kVarCount] = 10;
         c.inhibited = IA_INHIBIT;
       },
       {{"TKSCOUNT", "10"}, {"TKSNEXT", "10"}, {"TKSVER", "3.0"}}},
      {"not rewritten",
       [](RunContext& c) {
         c.state.vars[kVarCount] = 10;
         c.options.no_compile = 1;
       },
       {{"TKSCOUNT", "10"}, {"TKSNEXT", "10"}, {"TKSVER", "3.0"}}},
      {"increment of 5",
       [](RunContext& c) {
         c.state.vars[kVarCount] = 10;
         c.state.increment = 5;
       },
       {{"TKSCOUNT", "10"}, {"TKSNEXT", "15"}, {"TKSVER", "3.0"}}},
      {"sigma mode has no next",
       [](RunContext& c) {
         c.state.sigma_mode = 1;
         c.state.vars[kVarCount] = 42;
       },
       {{"TKSCOUNT", "42"}, {"TKSVER", "3.0"}}},
      {"cookie handed on",
       [](RunContext& c) { c.state.cookie = "a \"b\""; },
       {{"TKSCOUNT", "0"}, {"TKSNEXT", "1"}, {"TKSVER", "3.0"}, {"TKSCOOKIE", "a \"b\""}}},
      {"unresolvable name as given",
       [](RunContext& c) { c.options.script_name = "no/such/dir/x.tks"; },
       {{"TKSCOUNT", "0"}, {"TKSNEXT", "1"}, {"TKSVER", "3.0"}, {"TKSFILE", "no/such/dir/x.tks"}}},
  };
  for (const EnvironmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Context t;
    c.setup(t.ctx);
    EXPECT_EQ(background_environment(t.ctx), c.expected);
  }
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BackgroundCommand, FileIsTheCanonicalPath) {
  const testing::ScopedTempDir dir("tks-bg");
  std::filesystem::create_directory(dir.path() / "sub");
  std::ofstream(dir.path() / "x.tks") << "count = 1\n";
  Context t;
  t.ctx.options.script_name = (dir.path() / "sub" / ".." / "x.tks").string();
  const Vars vars = background_environment(t.ctx);
  ASSERT_EQ(vars.size(), 4u);
  EXPECT_EQ(vars[3],
            (Vars::value_type{"TKSFILE", std::filesystem::canonical(dir.path() / "x.tks").string()}));
}

TEST(BackgroundCommand, ChildRunsTheCommandAndEndsWithZero) {
  const testing::ScopedTempDir dir("tks-bg");
  const std::filesystem::path seen = dir.path() / "seen";
  Context t;
  t.ctx.state.signed_count = 1;
  t.ctx.state.vars[kVarCount] = -5;
  t.ctx.state.cookie = "jar";
  t.ctx.state.fork_command =
      "echo \"$TKSCOUNT $TKSNEXT $TKSVER $TKSCOOKIE\" > '" + seen.string() + "'; exit 7";
  t.ctx.out << "buffered before the fork";
  const pid_t child = start_background_command(t.ctx);
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(seen), "-5 -4 3.0 jar\n");
  // The parent's own environment is untouched.
  EXPECT_EQ(std::getenv("TKSCOUNT"), nullptr);
  EXPECT_EQ(t.out.str(), "buffered before the fork");
}

}  // namespace
}  // namespace tks
