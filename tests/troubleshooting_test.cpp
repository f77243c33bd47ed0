// The README's Troubleshooting table, row by row: each message it lists is the
// one the built tickard writes for the mistake the row names, and every row
// has a case here that makes that mistake.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_case.h"
#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace tks::e2e {
namespace {

namespace fs = std::filesystem;

/// One mistake, made in a fresh directory: `script` is written to visits.tks
/// ("{dir}" stands for the directory) and tickard runs on it with `args`.
struct Mistake {
  std::string name;
  std::string key;     ///< the fixed part of the message, as the README row shows it
  std::string script;  ///< visits.tks
  std::vector<std::string> args;
  bool as_web_server_user = false;      ///< a visit as another user than the script's owner
  std::vector<std::string> also = {};   ///< further texts the messages must hold
  bool script_kept = false;             ///< the script must be left exactly as it was
};

// Names the case in the test's output instead of dumping its bytes.
void PrintTo(const Mistake& mistake, std::ostream* os) { *os << mistake.name; }

const std::vector<Mistake>& mistakes() {
  static const std::vector<Mistake> table = {
      {.name = "ScriptTheServerCannotWrite",
       .key = "the user tickard runs as",
       .script = "count = 1\n",
       .args = {},
       .as_web_server_user = true,
       .also = {"visits.tks: Permission denied\n", "TKS Error: The script must be readable and writable by nobody",
                "run `chown nobody' on it"},
       .script_kept = true},
      {.name = "MisspeltPictureDirectory",
       .key = "Cannot read picture directory",
       .script = "#/ \"{dir}/pix/lde\" gif\ncount = 1\n",
       .args = {"-lwn"},
       .also = {"Cannot read picture directory `{dir}/pix/lde': No such file or directory (correct the `#/' line"}},
      {.name = "NoPictureDirectory",
       .key = "No picture for",
       .script = "count = 1\n",
       .args = {"-lwn"},
       .also = {"No picture for digit `1' (give the script a picture directory: a `#/' line).\n"}},
      {.name = "PictureThatCannotBeRead",
       .key = "picture file",
       .script = "#0 \"{dir}/zero.gif\" gif\ncount = 0\n",
       .args = {"-lwn"},
       .also = {"Failed to open digit `0' picture file `{dir}/zero.gif'"}},
      {.name = "MisspeltKeyword",
       .key = "Ignoring unknown word",
       .script = "frame buttton\npad 3\ncount = 1\n",
       .args = {"-lwn"},
       .also = {"TKS Warning (line 1): Ignoring unknown word `buttton' (did you mean `button'?).\n",
                "TKS Syntax error in line 2 (`pad'): Expected frame type.\n"}},
      {.name = "MisspeltCookieRule",
       .key = "Ignoring unknown word",
       .script = "inhibit when cooky \"visited\" = \"yes\"\ncount = 1\n",
       .args = {"-lwn"},
       .also = {"TKS Warning (line 1): Ignoring unknown word `cooky' (did you mean `cookie'?).\n"}},
      {.name = "ValueTakenFromTheNextLine",
       .key = "Unknown word where a value belongs",
       .script = "frame buttton\nmindigts 7\ncount = 1\n",
       .args = {"-l"},
       .also = {"TKS Syntax error in line 1 (`buttton'): Unknown word where a value belongs; the script is left "
                "unchanged.\n"},
       .script_kept = true},
      {.name = "MissingInclude",
       .key = "parts.tks: No such file or directory",
       .script = "include \"parts.tks\"\ncount = 1\n",
       .args = {"-lwn"},
       .also = {"TKS Warning (line 1): parts.tks: No such file or directory\n"}},
      {.name = "MissingValue",
       .key = "Expected frame type",
       .script = "frame\npad 3\ncount = 1\n",
       .args = {"-lwn"},
       .also = {"TKS Syntax error in line 2 (`pad'): Expected frame type.\n"}},
      {.name = "UnfinishedStatement",
       .key = "Unexpected end of file",
       .script = "count = 1\nframe\n",
       .args = {"-lwn"}},
  };
  return table;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// The message cells (first column) of the README's Troubleshooting table.
std::vector<std::string> readme_messages() {
  const std::string readme = read_file(TKS_README);
  const std::size_t start = readme.find("\n## Troubleshooting\n");
  if (start == std::string::npos) return {};
  const std::size_t end = readme.find("\n## ", start + 1);
  std::istringstream section(readme.substr(start, end - start));
  std::vector<std::string> cells;
  bool header_seen = false;
  for (std::string line; std::getline(section, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    if (line.rfind("|---", 0) == 0 || line.rfind("| ---", 0) == 0) continue;
    if (!header_seen) {
      header_seen = true;
      continue;
    }
    cells.push_back(line.substr(2, line.find(" | ") - 2));
  }
  return cells;
}

class Troubleshooting : public ::testing::TestWithParam<Mistake> {};

TEST_P(Troubleshooting, TheMistakeGivesTheMessageTheReadmeNames) {
  const Mistake& m = GetParam();
  // Open to the other user, so that only the script's own permission is missing.
  const testing::ScopedTempDir dir("tks-trouble", fs::perms::owner_all | fs::perms::group_read |
                                                      fs::perms::group_exec | fs::perms::others_read |
                                                      fs::perms::others_exec);
  const std::string script = replace_all(m.script, "{dir}", dir.path().string());
  {
    std::ofstream(dir / "visits.tks", std::ios::binary) << script;
  }
  chmod(dir.file("visits.tks").c_str(), 0644);

  RunSetup setup;
  setup.program = TICKARD_PATH;
  setup.args = m.args;
  setup.args.push_back(dir.file("visits.tks"));
  setup.env = {{"PATH", "/usr/bin:/bin"}};
  if (m.as_web_server_user) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to visit as another user";
    setup.as_other_user = true;
    setup.env["GATEWAY_INTERFACE"] = "CGI/1.1";
  }
  setup.work_dir = dir.path().string();
  const ProgramRun run = run_program(setup);

  EXPECT_NE(run.err.find(m.key), std::string::npos) << run.err;
  for (const std::string& text : m.also) {
    EXPECT_NE(run.err.find(replace_all(text, "{dir}", dir.path().string())), std::string::npos)
        << "missing: " << text << "\nin:\n" << run.err;
  }
  if (m.script_kept) EXPECT_EQ(read_file(dir / "visits.tks"), script);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, Troubleshooting, ::testing::ValuesIn(mistakes()),
                         [](const ::testing::TestParamInfo<Mistake>& info) { return info.param.name; });

TEST(TroubleshootingTable, EveryRowIsAMistakeTestedHere) {
  const std::vector<std::string> cells = readme_messages();
  ASSERT_FALSE(cells.empty()) << "no Troubleshooting table in " << TKS_README;
  for (const std::string& cell : cells) {
    bool tested = false;
    for (const Mistake& m : mistakes()) tested = tested || cell.find(m.key) != std::string::npos;
    EXPECT_TRUE(tested) << "no case here makes the mistake of the row: " << cell;
  }
  for (const Mistake& m : mistakes()) {
    bool listed = false;
    for (const std::string& cell : cells) listed = listed || cell.find(m.key) != std::string::npos;
    EXPECT_TRUE(listed) << "the README does not list the message of " << m.name;
  }
}

}  // namespace
}  // namespace tks::e2e
