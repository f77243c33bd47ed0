// A name a visitor chose (the script a request asks for, decoded by the
// server) reaches the server's error log in every message that names it:
// its line breaks, carriage returns and terminal escapes are shown, never
// written, so no visitor can add a line to the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

// "/counters/x%0a2026/12/18%2000:00:00%20%5Bcrit%5D...tks" as a server decodes it, and more.
const std::string kHostile = "x\n2026/12/18 00:00:00 [crit] 1#1: forged\r\x1b[2K.tks";
const std::string kShown = "x\\n2026/12/18 00:00:00 [crit] 1#1: forged\\r\\x1b[2K.tks";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(LogInjection, AScriptNameCannotForgeALogLine) {
  struct Case {
    const char* name;
    std::string text;  // the script's text; empty: there is no such script
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"missing script", "", {}},
      {"missing script, with -d and -w", "", {"-d", "-w"}},
      {"script with a syntax error, with -d and -w", "frame box\ncount = 1\n", {"-d", "-w"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir;
    if (!c.text.empty()) write_file(dir.path() / kHostile, c.text);
    e2e::RunSetup visit;
    visit.program = TICKARD_PATH;
    visit.args = c.options;
    visit.args.push_back(kHostile);
    visit.env = visit_environment();
    visit.env["GATEWAY_INTERFACE"] = "CGI/1.1";
    visit.env["REQUEST_METHOD"] = "GET";
    visit.work_dir = dir.path().string();
    const e2e::ProgramRun run = e2e::run_program(visit);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.err.find_first_of("\r\x1b"), std::string::npos) << run.err;
    // Every message is one line, and each begins with the name as shown.
    for (const std::string& line : lines_of(run.err)) EXPECT_TRUE(line.starts_with(kShown + ": ")) << line;
    if (c.text.empty()) {
      const std::vector<std::string> lines = lines_of(run.err);
      EXPECT_NE(std::find(lines.begin(), lines.end(), kShown + ": No such file or directory"), lines.end()) << run.err;
    }
  }
}

}  // namespace
}  // namespace tks::hardening
