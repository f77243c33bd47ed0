/*
 * Checks command substitution from the cleaning of raw bytes up to backquotes in a script. Most
 * tests start real shell commands, so they depend on the system's shell and tools and, for the
 * time limit, on real seconds passing. The environment is handed over explicitly through
 * MapEnvironment, which lets the tests tell the visit's variables from the process's own. The last
 * test goes through the lexer and compares the tokens it yields, including their values and line
 * numbers.
 */
#include "script/command_substitution.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "script/lexer_test_support.h"
#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

using testing::LexerRun;
using testing::read_all;
using testing::ScopedTempDir;
using testing::Seen;

TEST(CommandSubstitution, CleaningTurnsControlBytesToSpacesAndDropsOneTrailingSpace) {
  struct Case {
    const char* name;
    std::string raw;
    std::string expected;
  };
  const Case cases[] = {
      {"final newline", "42\n", "42"},
      {"tab and newline", "a\tb\n", "a b"},
      {"only one trailing space goes", "x  \n", "x  "},
      {"NUL and other control bytes", std::string("a\0b\x1f\x7f\xff", 6), "a b \x7f\xff"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clean_command_output(c.raw), c.expected);
  }
}

TEST(CommandSubstitution, RunsThroughTheShellAndKeepsTheFirstBytes) {
  struct Case {
    const char* name;
    std::string command;
    std::string expected;
  };
  // Handed on to the visit because the command gets no other environment, and tools such as head
  // must still be found.
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // The command sees the visit's variables and nothing of the process's own,
  // as a resident server's requests each bring their own.
  const MapEnvironment visit({{"PATH", path}, {"QUERY_STRING", "a=1"}});
  // Set in the test process itself: a command that inherited this environment would print "leaked"
  // where the case expects "unset".
  ASSERT_EQ(setenv("TKS_PROCESS_ONLY", "leaked", 1), 0);
  std::string visit_seen = path + " a=1";
  // A very long PATH would reach the output limit, so the expected text is cut at the same length.
  visit_seen.resize(std::min(visit_seen.size(), kCommandOutputLimit));
  std::string many_y = "y";  // 512 lines of "y" fill the 1024 bytes kept
  for (int line = 1; line < 512; ++line) many_y += " y";
  // In the cut case, printf pads 7 with 1999 zeros in front, so the 1024 bytes kept are all zeros
  // and the 7 is lost. In the last case the 512th newline becomes a space and is dropped, which
  // leaves 1023 characters.
  const Case cases[] = {
      {"echo", "echo 42", "42"},
      {"printf with a tab", "printf 'a\\tb\\n'", "a b"},
      {"the exit status is not looked at", "echo 5; exit 3", "5"},
      {"nothing written", "true", ""},
      {"a command that cannot be found", "/nonexistent/tickard-test 2>/dev/null", ""},
      {"the visit's environment", "printf %s \"$PATH $QUERY_STRING\"", visit_seen},
      {"not the process's", "printf %s \"${TKS_PROCESS_ONLY-unset}\"", "unset"},
      {"longer output is cut", "printf '%02000d' 7", std::string(1024, '0')},
      // Far more than a pipe holds: the command must not be left hanging.
      {"much longer output", "yes | head -c 1000000", many_y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(command_output(c.command, visit).text, c.expected);
  }
  unsetenv("TKS_PROCESS_ONLY");
}

/// Whether the process `pid` has ended (gone, or ended and not yet waited
/// for), given the moments a killed process takes to end.
bool has_ended(const std::string& pid) {
  // 400 looks 50 ms apart give the process about 20 seconds to end.
  for (int look = 0; look < 400; ++look) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    // The process name stands in parentheses and may itself contain spaces or ')', so the state
    // letter is found from the last ')'. Z marks a process that has ended but has not been waited
    // for.
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(CommandSubstitution, ACommandStillRunningAtItsLimitIsStoppedWithWhatItStarted) {
  const ScopedTempDir dir;
  const std::string pid_file = (dir / "pid").string();
  const MapEnvironment visit(std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}});
  struct Case {
    const char* name;
    std::string command;
    bool stopped;
    std::string text;
  };
  // One deadline covers both reading the output and waiting for the shell. In the last case the
  // shell ends at once, but the sleep still holds the pipe's write end, so the read meets no end
  // of file before the second is up. Text already read, such as the 3, is then discarded.
  const Case cases[] = {
      {"ends in time", "echo 42", false, "42"},
      {"never writes", "sleep 60; echo 1", true, ""},
      {"writes, then goes on", "echo 5; sleep 60", true, ""},
      // Its child keeps the output open after the shell has ended.
      {"leaves a child behind", "sleep 60 & echo $! > '" + pid_file + "'; echo 3", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the last case writes this file; a leftover one would make the check below look at the
    // wrong process.
    std::filesystem::remove(pid_file);
    const CommandOutput output = command_output(c.command, visit, 1);
    EXPECT_EQ(output.stopped, c.stopped);
    EXPECT_EQ(output.text, c.text);
    std::ifstream pid_in(pid_file);
    std::string pid;
    if (pid_in >> pid) {
      EXPECT_TRUE(has_ended(pid)) << "the command's child " << pid << " still runs";
    }
  }
}

TEST(CommandSubstitution, TheAdminSetsTheLimitInWholeSeconds) {
  // 86400 is the largest value accepted; anything beyond it falls back to the default rather than
  // being clamped, as does text that is not purely digits.
  const struct {
    std::optional<std::string> setting;
    int seconds;
  } cases[] = {
      {std::nullopt, kDefaultCommandSeconds}, {"30", 30}, {"0", kNoCommandTimeLimit},
      {"86400", 86400},  {"86401", kDefaultCommandSeconds}, {"-1", kDefaultCommandSeconds},
      {"", kDefaultCommandSeconds}, {" 5", kDefaultCommandSeconds}, {"5s", kDefaultCommandSeconds},
      {"99999999999999999999", kDefaultCommandSeconds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.value_or("(none)"));
    EXPECT_EQ(command_time_limit(c.setting), c.seconds);
  }
}

TEST(CommandSubstitution, BackquotesInTheScript) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<Seen> expected;
  };
  // In the last case "echo ", 1017 ones and the 2 make 5 + 1017 + 1 = 1023 characters. The 3 is
  // dropped, and the backquote after it opens a second command, `true`, which yields the empty
  // value.
  const std::vector<Case> cases = {
      {"a number",
       "`echo 42` bkg",
       {{TK_VALUE, "42", 42, 1}, {TK_BKG, "bkg", {}, 1}, {TK_EOF, "bkg", {}, 1}}},
      // A backslash in a command takes the next character literally, so the
      // shell's own escapes need two.
      {"a text", "`printf 'a\\\\tb\\\\n'`", {{TK_VALUE, "a b", 0, 1}, {TK_EOF, "a b", {}, 1}}},
      {"a hexadecimal number", "`echo 0x1F`", {{TK_VALUE, "0x1F", 31, 1}, {TK_EOF, "0x1F", {}, 1}}},
      {"an escaped backquote", "`printf '%s' 'a\\`b'`", {{TK_VALUE, "a`b", 0, 1}, {TK_EOF, "a`b", {}, 1}}},
      {"a continued line",
       "`echo 4\\\n\n2` bkg",
       {{TK_VALUE, "42", 42, 3}, {TK_BKG, "bkg", {}, 3}, {TK_EOF, "bkg", {}, 3}}},
      {"an unclosed command ends with its line",
       "`echo 7\nbkg",
       {{TK_VALUE, "7", 7, 2}, {TK_BKG, "bkg", {}, 2}, {TK_EOF, "bkg", {}, 2}}},
      {"an empty command", "``", {{TK_VALUE, "", 0, 1}, {TK_EOF, "", {}, 1}}},
      {"a command is cut after 1023 characters; the next one is dropped",
       "`echo " + std::string(1017, '1') + "23`true`",
       {{TK_VALUE, std::string(1017, '1') + "2", -1, 1}, {TK_VALUE, "", 0, 1}, {TK_EOF, "", {}, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LexerRun run(c.input);
    EXPECT_EQ(c.expected, read_all(run));
  }
}

}  // namespace
}  // namespace tks
