// The table of end-to-end cases. Each row is one run of the built tickard on
// script.tks in a fresh directory; add a row to test a new behaviour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_case.h"

namespace tks::e2e {
namespace {

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string kUsage = join_lines({
    "TKS Usage: tickard [-acdeghiklmnoprstvwz0..9] [<number>] [filename]",
    "",
    "\t-0 do not override minimum digits,",
    "\t-1..9 override minimum digits,",
    "\t-a show current date,",
    "\t-c compile only,",
    "\t-d debugging mode on,",
    "\t-e elaborate (insert comments),",
    "\t-g gallery (also good as test mode),",
    "\t-h help,",
    "\t-i inhibit (do not increase count),",
    "\t-k make (create custom version),",
    "\t-l local use,",
    "\t-m show current time,",
    "\t-n no compilation,",
    "\t-o omit commas,",
    "\t-p publish script to stdout,",
    "\t-r do not redirect,",
    "\t-s do not stay silent,",
    "\t-t text output (SSI),",
    "\t-v version,",
    "\t-w warnings on,",
    "\t-z show time zone,",
    "\t<number> Set counter to number,",
    "\tfilename TKS code file.",
    "",
    "\tUsing capital letters turns an option OFF (default).",
});

const std::string kBanner = join_lines({
    "TKS (Tallyscript), v.3.0:",
    "",
    "\ttickard, the TKS counter interpreter,",
    "\tby the tickard project and its contributors.",
    "",
    "\tFor more information visit",
    "\thttps://tickard.example/",
    "",
    "\tFor current version visit",
    "\thttps://tickard.example/download/",
    "",
    "\tFor license information read the file LICENSE, or visit",
    "\thttps://tickard.example/license/",
    "",
});

const std::string kHint = "\tFor command line options enter\n\n\t\ttickard -h\n\n";

/// What a script of nothing but defaults is written back as, before its stamp.
const std::string kDefaultsHead = "group commas\n## group dots\n## group spaces\n";

const std::string kMissing = "missing.tks: No such file or directory\n";

const std::vector<E2eCase>& command_line_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "usage", .args = {"-h"}, .status = 0, .err = kUsage},
      {.name = "usage ends the run before the script is opened",
       .script = "count = 5\n",
       .args = {"-h", "script.tks"},
       .err = kUsage},
      {.name = "help taken back", .args = {"-hH", "-l", "missing.tks"}, .status = 2, .err = kMissing},
      {.name = "banner and hint",
       .args = {"-v", "-l", "missing.tks"},
       .status = 2,
       .err = kBanner + kHint + kMissing},
      {.name = "banner and usage", .args = {"-vh"}, .err = kBanner + kUsage},
      {.name = "unknown letter by hand",
       .script = "count = 5\n",
       .args = {"-lq", "script.tks"},
       .status = 3,
       .err = "TKS Warning: Ignoring unknown option `-q'.\n" + kUsage},
      {.name = "unknown letter goes on",
       .script = "count = 5\n",
       .args = {"-q", "-nc", "script.tks"},
       .err = "TKS Warning: Ignoring unknown option `-q'.\n" + kUsage},
      {.name = "dangling dash",
       .args = {"-l", "missing.tks", "-"},
       .status = 2,
       .err = "TKS Warning: Dangling dash in command line argument 3.\n" + kMissing},
      {.name = "second file name",
       .args = {"-l", "missing.tks", "other.tks"},
       .status = 2,
       .err = "TKS Warning: Ignoring unknown option `other.tks'.\n" + kMissing},
  };
  return cases;
}

const std::vector<E2eCase>& script_file_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "missing script by hand", .args = {"-l", "missing.tks"}, .status = 2, .err = kMissing},
      {.name = "missing script for a web server, text output",
       .args = {"-t", "missing.tks"},
       .status = 2,
       .out = "Content-Type: text/html\n\n0",
       .err = kMissing},
      {.name = "missing script shows the number argument",
       .args = {"-t", "77", "missing.tks"},
       .status = 2,
       .out = "Content-Type: text/html\n\n77",
       .err = kMissing},
      {.name = "script is a directory",
       .args = {"-l", "script.tks"},
       .status = 2,
       .err = "script.tks: Is a directory\n",
       .script_is_directory = true},
      {.name = "unwritable script by hand",
       .script = "count = 5\n",
       .args = {"-l", "script.tks"},
       .status = 2,
       .err = "script.tks: Permission denied\n",
       .script_mode = 0444,
       .as_other_user = true},
      {.name = "unwritable script for a web server",
       .script = "count = 5\n",
       .args = {"script.tks"},
       .status = 2,
       .err = "script.tks: Permission denied\n",
       .script_mode = 0444,
       .as_other_user = true,
       .out_is_default_output = true},
      {.name = "unwritable script with text output",
       .script = "count = 5\n",
       .args = {"-t", "script.tks"},
       .status = 2,
       .out = "Content-Type: text/html\n\n0",
       .err = "script.tks: Permission denied\n",
       .script_mode = 0444,
       .as_other_user = true},
      {.name = "unwritable script is refused even when not rewritten",
       .script = "count = 5\n",
       .args = {"-n", "-l", "script.tks"},
       .status = 2,
       .err = "script.tks: Permission denied\n",
       .script_mode = 0444,
       .as_other_user = true},
      {.name = "unreadable script",
       .script = "count = 5\n",
       .args = {"-l", "script.tks"},
       .status = 2,
       .err = "script.tks: Permission denied\n",
       .script_mode = 0200,
       .as_other_user = true},
  };
  return cases;
}

const std::vector<E2eCase>& counting_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "a visit counts",
       .script = "#!{tickard}\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .rewritten = "#!{tickard}\n" + kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "the count shown is the count held",
       .script = "count = 41\n",
       .args = {"-t", "script.tks"},
       .out = "Content-Type: text/html\n\n41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "-i keeps the count and renews the stamp",
       .script = "count = 41\n",
       .args = {"-ic", "script.tks"},
       .rewritten = kDefaultsHead + "{stamp}\ncount = 41\n"},
      {.name = "-n leaves the script alone", .script = "count = 41\n", .args = {"-nc", "script.tks"}},
      {.name = "a shorter text cuts the file",
       .script = "# a comment that the rewrite drops\n# and another one, longer than the text that replaces "
                 "them\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "script from standard input goes to standard output",
       .args = {"-t"},
       .input = "count = 41\n",
       .out = kDefaultsHead + "{stamp}\ncount = 42\nContent-Type: text/html\n\n41"},
      {.name = "no arguments at all: standard input",
       .input = "count = 41\nsilent\n",
       .out = kDefaultsHead + "silent\n{stamp}\ncount = 42\n"},
      {.name = "no room for the rewrite: the script stays and the visit is still answered",
       .script = "count = 41\n",
       .args = {"-t", "script.tks"},
       .out = "Content-Type: text/html\n\n41",
       .err =
           "TKS Error: Could not rewrite script.tks (no room for the new text: File too large); the script "
           "is unchanged and this visit was not counted.\n",
       .file_size_limit = 11},
      {.name = "the script is started while it is read",
       .script = "#!{tickard}\ncount = `./script.tks -h >/dev/null 2>&1; echo $?`\n",
       .args = {"-c", "script.tks"},
       .rewritten = "#!{tickard}\n" + kDefaultsHead + "{stamp}\ncount = 1\n",
       .script_mode = 0755},
  };
  return cases;
}

const std::vector<E2eCase>& background_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "background command environment",
       .script = "signed count = -5\nfork \"env | grep '^TKS' | sort > seen.txt\"\ncookie = \"jar\"\n",
       .args = {"-c", "script.tks"},
       .env = {{"TKSFILE", "replaced"}},
       .rewritten = "cookie = \"jar\"\n" + kDefaultsHead +
                    "fork \"env | grep '^TKS' | sort > seen.txt\"\n{stamp}\nsigned count = -4\n",
       .files = {{"seen.txt",
                  "TKSCOOKIE=jar\nTKSCOUNT=-5\nTKSFILE={dir}/script.tks\nTKSNEXT=-4\nTKSVER=3.0\n"}}},
      {.name = "output before the background command is written once",
       .args = {"-t"},
       .input = "count = 7\nfork \"true\"\n",
       .out = kDefaultsHead + "fork \"true\"\n{stamp}\ncount = 8\nContent-Type: text/html\n\n7"},
  };
  return cases;
}

const std::string kText = "Content-Type: text/html\n\n";

std::string debug_lines(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& m : messages) text += "script.tks: TKS Debug: " + m + ".\n";
  return text;
}

const std::vector<E2eCase>& run_sequence_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "debug trace of a counted visit",
       .script = "count = 41\n",
       .args = {"-dc", "script.tks"},
       .err = debug_lines({"Entering the parser", "Entering the compiler", "Returned from the compiler",
                           "Skipping interpretation (`-c' selected)", "Done. Returning (0) to system"}),
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "debug trace without compilation",
       .script = "count = 41\n",
       .args = {"-dnc", "script.tks"},
       .err = debug_lines({"Entering the parser", "Skipping compilation (`-n' selected)",
                           "Skipping interpretation (`-c' selected)", "Done. Returning (0) to system"})},
      {.name = "a script that does not parse, compile only",
       .script = "count = 41\nbkg 255",
       .args = {"-dc", "script.tks"},
       .status = 1,
       .err = debug_lines({"Entering the parser"}) +
              "script.tks: TKS Syntax error in line 2 (`255'): Unexpected end of file.\n" +
              debug_lines({"Done. Returning (1) to system"})},
      {.name = "a script that does not parse is still drawn",
       .script = "count = 41\nbkg 255",
       .args = {"-t", "script.tks"},
       .status = 1,
       .out = kText + "41",
       .err = "script.tks: TKS Syntax error in line 2 (`255'): Unexpected end of file.\n"},
      {.name = "the number argument is shown, a secure script keeps its count",
       .script = "count = 41\n",
       .args = {"-tw", "123", "script.tks"},
       .out = kText + "123",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "the number argument sets the count of an insecure script",
       .script = "secure none\ncount = 7\n",
       .args = {"-tw", "123", "script.tks"},
       .out = kText + "123",
       .err = "TKS Warning: Changing count from 7 to 123.\n",
       .rewritten = "secure none\n" + kDefaultsHead + "{stamp}\ncount = 124\n"},
      {.name = "-r drops the redirect and does not count",
       .script = "redirect \"http://tickard.example/next\"\ncount = 41\n",
       .args = {"-rt", "script.tks"},
       .out = kText + "41",
       .rewritten = kDefaultsHead + "redirect \"http://tickard.example/next\"\n{stamp}\ncount = 41\n"},
      {.name = "-r with a redirect marked ! counts",
       .script = "redirect \"http://tickard.example/next\"!\ncount = 41\n",
       .args = {"-rt", "script.tks"},
       .out = kText + "41",
       .rewritten = kDefaultsHead + "redirect \"http://tickard.example/next\"!\n{stamp}\ncount = 42\n"},
      {.name = "-m draws the time and leaves the script alone",
       .script = "count = 41\n",
       .args = {"-mc", "script.tks"}},
  };
  return cases;
}

const std::vector<E2eCase>& reset_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "daily reset, stamp from yesterday",
       .script = "reset daily {stamp:-86400}\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1",
       .rewritten = kDefaultsHead + "reset daily {stamp}\ncount = 2\n"},
      {.name = "daily reset, stamp from today",
       .script = "reset daily {stamp}\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "41",
       .rewritten = kDefaultsHead + "reset daily {stamp}\ncount = 42\n"},
      {.name = "weekly reset, stamp from last week",
       .script = "reset weekly {stamp:-604800}\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1",
       .rewritten = kDefaultsHead + "reset weekly {stamp}\ncount = 2\n"},
      {.name = "monthly reset, stamp from last month",
       .script = "reset monthly {stamp:-2764800}\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1",
       .rewritten = kDefaultsHead + "reset monthly {stamp}\ncount = 2\n"},
      {.name = "annual reset, stamp from last year",
       .script = "reset annually {stamp:-31708800}\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1",
       .rewritten = kDefaultsHead + "reset annually {stamp}\ncount = 2\n"},
      {.name = "a script without a stamp resets",
       .script = "reset daily\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1",
       .rewritten = kDefaultsHead + "reset daily {stamp}\ncount = 2\n"},
  };
  return cases;
}

const std::vector<E2eCase>& inhibit_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "inhibited by a cookie",
       .script = "inhibit when cookie \"visited\" = \"yes\"\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .env = {{"HTTP_COOKIE", "lang=en; visited=yes"}},
       .rewritten = kDefaultsHead + "inhibit when cookie \"visited\" = \"yes\"\n{stamp}\ncount = 41\n"},
      {.name = "a cookie rule that does not apply",
       .script = "inhibit when cookie \"visited\" = \"yes\"\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .env = {{"HTTP_COOKIE", "visited=no"}},
       .rewritten = kDefaultsHead + "inhibit when cookie \"visited\" = \"yes\"\n{stamp}\ncount = 42\n"},
      {.name = "inhibited by an environment variable",
       .script = "inhibit when \"REMOTE_ADDR\" := \"127.\"\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .env = {{"REMOTE_ADDR", "127.0.0.1"}},
       .rewritten = kDefaultsHead + "inhibit when \"REMOTE_ADDR\" := \"127.\"\n{stamp}\ncount = 41\n"},
      {.name = "inhibited by the visitor's address",
       .script = "inhibit when from \"owner@tickard.example\"\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .env = {{"HTTP_FROM", "owner@tickard.example"}},
       .rewritten = kDefaultsHead + "inhibit when from \"owner@tickard.example\"\n{stamp}\ncount = 41\n"},
      {.name = "the last rule that applies decides",
       .script = "inhibit when cookie \"a\" = \"1\"\nconcede unless from \"x\"\ncount = 41\n",
       .args = {"-c", "script.tks"},
       .env = {{"HTTP_COOKIE", "a=1"}},
       .rewritten = kDefaultsHead +
                    "inhibit when cookie \"a\" = \"1\"\nconcede unless from \"x\"\n{stamp}\ncount = 42\n"},
  };
  return cases;
}

void run_all(const std::vector<E2eCase>& cases) {
  for (const E2eCase& c : cases) run_case(c);
}

TEST(EndToEnd, CommandLine) { run_all(command_line_cases()); }
TEST(EndToEnd, ScriptFile) { run_all(script_file_cases()); }
TEST(EndToEnd, Counting) { run_all(counting_cases()); }
TEST(EndToEnd, BackgroundCommand) { run_all(background_cases()); }
TEST(EndToEnd, RunSequence) { run_all(run_sequence_cases()); }
TEST(EndToEnd, Resets) { run_all(reset_cases()); }
TEST(EndToEnd, Inhibitors) { run_all(inhibit_cases()); }

}  // namespace
}  // namespace tks::e2e
