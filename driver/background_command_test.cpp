/*
 * Checks the background command of a visit from two sides: the list of variables computed from the
 * run's context, and a real command that is started and heard through a pipe. The table test sets
 * up a fresh context for each case and compares the whole list, order included. The process test
 * works with the real environment, descriptors and children of the test process, so it closes and
 * unsets what it made, and it expects no other child to exist.
 */
#include "driver/background_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

using Vars = std::vector<std::pair<std::string, std::string>>;

// Members are initialised in the order they are declared, so `ctx` has to stay below the three it
// is built from.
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
  // A count of -1 has all 64 bits set: unsigned it reads 18446744073709551615, and one more wraps
  // to 0. With `signed_count` the stored -5 reads -5 and the next is -4.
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


TEST(BackgroundCommand, FileIsTheCanonicalPath) {
  const testing::ScopedTempDir dir("tks-bg");
  std::filesystem::create_directory(dir.path() / "sub");
  std::ofstream(dir.path() / "x.tks") << "count = 1\n";
  Context t;
  t.ctx.options.script_name = (dir.path() / "sub" / ".." / "x.tks").string();
  const Vars vars = background_environment(t.ctx);
  // Stops the test here when the list is shorter, since `vars[3]` would then read past its end.
  ASSERT_EQ(vars.size(), 4u);
  EXPECT_EQ(vars[3],
            (Vars::value_type{"TKSFILE", std::filesystem::canonical(dir.path() / "x.tks").string()}));
}

/// Everything read from `fd` until every writer has closed it.
std::string read_to_end(int fd) {
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the pipe; an error other than EINTR also ends the reading, with the text
    // gathered so far.
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

TEST(BackgroundCommand, RunsWithTheVisitsVariablesAndLeavesNoChild) {
  Context t;
  t.env.set("REMOTE_ADDR", "192.0.2.7");
  t.env.set("TKSCOUNT", "from the visitor");
  // Set in the process but not in `t.env`: the shell's `${TKS_PROCESS_ONLY-unset}` gives "unset"
  // only if the command does not inherit the process's own environment.
  ASSERT_EQ(setenv("TKS_PROCESS_ONLY", "leaked", 1), 0);
  t.ctx.state.signed_count = 1;
  t.ctx.state.vars[kVarCount] = -5;
  t.ctx.state.cookie = "jar";
  // The command writes into a pipe it inherits; the pipe ends when the
  // command does, so the test needs no waiting of its own.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  t.ctx.state.fork_command = "echo \"$TKSCOUNT $TKSNEXT $TKSVER $TKSCOOKIE $REMOTE_ADDR ${TKS_PROCESS_ONLY-unset}\" >&" +
                             std::to_string(ends[1]) + "; exit 7";
  t.ctx.out << "buffered before the fork";
  EXPECT_TRUE(start_background_command(t.ctx));
  // The parent's copy of the write end counts as a writer too; left open, `read_to_end` would wait
  // forever.
  close(ends[1]);
  EXPECT_EQ(read_to_end(ends[0]), "-5 -4 3.0 jar 192.0.2.7 unset\n");
  close(ends[0]);
  // The child in between is already waited for, and the command is not ours.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // For a child still running waitpid would return 0, and for an ended one its pid; ECHILD means
  // there is neither.
  EXPECT_EQ(errno, ECHILD);
  // The parent's own environment is untouched.
  EXPECT_EQ(std::getenv("TKSCOUNT"), nullptr);
  unsetenv("TKS_PROCESS_ONLY");
  EXPECT_EQ(t.out.str(), "buffered before the fork");
}

}  // namespace
}  // namespace tks
