// The table of end-to-end cases. Each row is one run of the built tickard on
// script.tks in a fresh directory; add a row to test a new behaviour.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_case.h"

namespace tks::e2e {
namespace {

// Puts "\n" after every element, the last one too, so {"a", ""} gives "a\n\n" and an empty list
// gives "". The expectations are built by plain concatenation, as in kBanner + kHint + kMissing,
// and rely on each part ending its own last line.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Expected on standard error, on its own after -h and behind a warning after an unknown letter. An
// empty element stands for a blank line and each \t is a real tab, so a change to the program's
// help text has to be repeated here character for character.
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

// The empty last element leaves a blank line at the end, which separates the banner from whatever
// follows it: the hint when -v stands without -h, or the usage text for -vh.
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

// Follows the banner when -v comes without -h. With -vh the usage text takes its place, so the two
// are not expected together.
const std::string kHint = "\tFor command line options enter\n\n\t\ttickard -h\n\n";

/// What a script of nothing but defaults is written back as, before its stamp.
const std::string kDefaultsHead = "group commas\n## group dots\n## group spaces\n";

// The script's name just as the command line gave it, without a folder, then the system's text for
// a file that does not exist. A row that expects this has to pass missing.tks literally and must
// not create a file of that name.
const std::string kMissing = "missing.tks: No such file or directory\n";

// Checks how the words of the command line are read and reported. Most rows name a script that
// does not exist, so the run stops with status 2 soon after the options, and what stands before
// kMissing is what the options alone wrote. Letters take effect from left to right: in -hH the
// capital takes the help back, so the run goes on and fails on the missing file.
const std::vector<E2eCase>& command_line_cases() {
  // The table is built on the first call, inside the test that asks for it, when the strings above
  // are already constructed; later calls return the same object. Designated initialisers must
  // follow the order in which E2eCase declares its members. An unknown letter ends a run by hand
  // (-lq, status 3), while without -l the warning and the usage text are written and the run goes
  // on. The dangling dash is "argument 3" because counting starts at 1: -l, missing.tks, then "-".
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

// A script that cannot be opened gives status 2 in each row, but the answer depends on who asks.
// By hand (-l) only the error is written. For a web server something is still drawn: 0 with -t,
// the number argument if there is one (77), or a default picture. The unwritable script with -t
// shows 0 although it holds 5, so its count is not used.
const std::vector<E2eCase>& script_file_cases() {
  // Mode 0444 takes away writing and 0200 takes away reading, and both are refused, with -n as
  // well: the script has to open for both even when it will not be rewritten. Rows that depend on
  // a mode set as_other_user, because permission bits do not stop the superuser and a test run as
  // root would open the script after all.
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

// A visit shows the count it found and stores the next one: 41 is drawn and 42 written. The
// rewrite is a fresh text and not a patch of the old one: comments go, the defaults are spelled
// out, and stamp and count come last. That is why -i still expects a rewritten script with 41 in
// it, while -n expects none.
const std::vector<E2eCase>& counting_cases() {
  // The script "count = 41\n" is exactly 11 bytes long, so a limit of 11 lets the old text exist
  // but not the longer new one, and the old text has to survive. In the row that starts the script
  // while it is read, the inner run must succeed: `echo $?` then gives 0, which is taken as the
  // count and stored as 1. A start that failed would yield another exit status and so another
  // count. That row needs mode 0755 to be started at all.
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

// A forked command sees both sides of the visit: for a signed count of -5, TKSCOUNT is -5 and
// TKSNEXT is -4, the value that is stored. TKSFILE arrives as "replaced" and has to be overwritten
// with the script's full path, so a value inherited from the caller does not reach the command.
const std::vector<E2eCase>& background_cases() {
  // The command pipes env through sort because the order of environment variables is not fixed,
  // and seen.txt is compared as one text. In the second row the rewritten script goes to standard
  // output before the fork. Output still buffered at that moment would be copied into the child
  // and could appear twice, so it has to be written out first; the single copy in .out checks
  // this.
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

// The blank line ends the CGI headers, and the count follows with no newline of its own. Rows with
// -l from the author or the caller expect the bare count without this text.
const std::string kText = "Content-Type: text/html\n\n";

// Adds the prefix and the closing full stop, so messages are passed without one: "Entering the
// parser" becomes "script.tks: TKS Debug: Entering the parser.\n". Syntax errors have another
// format, so a row with one puts it between two calls. The script's name is fixed here, which ties
// these rows to script.tks.
std::string debug_lines(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& m : messages) text += "script.tks: TKS Debug: " + m + ".\n";
  return text;
}

// Follows the stages of a run in order: options, parser, compiler, interpretation. -n skips the
// compiler and -c the interpretation, and the trace names each skip. "bkg 255" at the end of the
// input stops inside a statement: the run returns 1 and the script is not rewritten, yet with -t
// the count read before the error, 41, is still drawn.
const std::vector<E2eCase>& run_sequence_cases() {
  // A number argument is always shown, but what is stored depends on the script. By default it is
  // secure: 123 is drawn and 41 becomes 42. After "secure none" the number replaces the count, so
  // 7 becomes 123 and is stored as 124, which -w reports. -r leaves out the Location line and
  // keeps the count at 41, unless the redirect is marked with "!", when the visit counts as usual.
  static const std::vector<E2eCase> cases = {
      {.name = "debug trace of a counted visit",
       .script = "count = 41\n",
       .args = {"-dc", "script.tks"},
       .err = debug_lines({"Options from the command line: -dc", "Entering the parser", "Entering the compiler",
                           "Rewriting the script in place: it cannot be started as a program",
                           "Returned from the compiler", "Skipping interpretation (`-c' selected)",
                           "Done. Returning (0) to system"}),
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "debug trace without compilation",
       .script = "count = 41\n",
       .args = {"-dnc", "script.tks"},
       .err = debug_lines({"Options from the command line: -dnc", "Entering the parser",
                           "Skipping compilation (`-n' selected)",
                           "Skipping interpretation (`-c' selected)", "Done. Returning (0) to system"})},
      {.name = "a script that does not parse, compile only",
       .script = "count = 41\nbkg 255",
       .args = {"-dc", "script.tks"},
       .status = 1,
       .err = debug_lines({"Options from the command line: -dc", "Entering the parser"}) +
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

// A reset starts the count again at 1 before it is shown, so a script holding 41 draws 1 and
// stores 2. With a stamp from the same day it draws 41 and stores 42. A script with a reset period
// carries its stamp behind the period and not on a line of its own, and the expected rewrite puts
// the new stamp there too.
const std::vector<E2eCase>& reset_cases() {
  // The offsets are seconds before now, chosen to cross the boundary on any date: 86400 is one
  // day, 604800 seven days, 2764800 is 32 days and so longer than any month, and 31708800 is 367
  // days and so longer than a leap year. A shorter offset would pass or fail depending on the day
  // of the test.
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

// An inhibited visit differs from a counted one only in the number: 41 stays instead of becoming
// 42, while the script is rewritten with a new stamp either way. The rules are written back
// unchanged, between the defaults and the stamp.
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

/// The stamp that the writer's golden scripts were written with.
const std::string kGoldenStamp = "@ 124 2 7 1450";

using Edits = std::vector<std::pair<std::string, std::string>>;

/// A golden script of the writer's own tests, each `from` of `edits` replaced once by its `to`.
std::string golden(const std::string& name, const Edits& edits) {
  // Binary mode keeps the bytes as stored, without translated line ends, since the text is
  // compared with what tickard wrote. A file that cannot be opened gives an empty text, and each
  // edit then reports that its `from` is lacking.
  std::ifstream file(std::string(E2E_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string out = text.str();
  // The edits run in order on the same text, and each search begins at its start, so a later edit
  // can also match what an earlier one put in. Only the first match is replaced; a `from` that
  // occurs twice has to be made longer to reach the second.
  for (const auto& [from, to] : edits) {
    const size_t at = out.find(from);
    // A golden file that changed so that an edit no longer fits fails here with its name, not as a
    // puzzling difference in a later row. EXPECT is used because a fatal ASSERT cannot stand in a
    // function that returns a value, so the code runs on after a failure.
    EXPECT_NE(at, std::string::npos) << name << " lacks " << from;
    // Needed because the check above does not stop the function: replace() at npos would throw
    // std::out_of_range and end the whole test.
    if (at != std::string::npos) out.replace(at, from.size(), to);
  }
  return out;
}

/// The settings of the published golden scripts, as a user would write them.
const std::string kNamedSample =
    "#!/usr/bin/tickard\ncookie = \"site-cookie\"\n#0 \"/home/site/pix/0.gif\" gif\n"
    "#- [0, 0, 8, 16] #7 nodefault\nsecure none vertical align digits right reset daily\n"
    "silent redirect \"http://example.org/thanks\"\ninhibit when cookie \"visited\" = \"yes\"\n"
    "utc increment 5 dash none\ncount = 41\n";
// Has no "#!" line, cookie or count. Three published rows share it, so what differs between their
// expectations is just the title and the chmod line that titled() edits.
const std::string kAnonymousSample =
    "#+ \"tiles/bg.gif\" gif\n#/ \"/home/site/digits\" gif\nfork \"mail -s visit webmaster\"\n";

/// The title lines a published script gets, and where they stand.
Edits titled(const std::string& title, const std::string& chmod_name) {
  // The first edit puts a title line and an empty "##" line in front of "## This is a sample"; for
  // "Hit Counter" the result is "##\n##\tHit Counter\n##\n## This is a sample". The second names
  // the file in the chmod line. When chmod_name is "scriptname" it replaces the text with itself,
  // but still checks that the line is there.
  return {{"##\n## This is a sample", "##\n##\t" + title + "\n##\n## This is a sample"},
          {"chmod 755 scriptname", "chmod 755 " + chmod_name}};
}

// Compares tickard's -e output with golden texts instead of spelling it out. Each row adds -c, so
// no picture or text is drawn and the rewritten script is all there is to compare. The golden
// stamp is exchanged for {stamp}, since a real run writes its own time.
const std::vector<E2eCase>& elaborate_cases() {
  static const std::vector<E2eCase> cases = {
      {.name = "-e on a script of defaults",
       .script = "#!/usr/local/bin/tickard\ncount = 0\n",
       .args = {"-ec", "script.tks"},
       .rewritten = golden("e_default.tks", {{kGoldenStamp, "{stamp}"}})},
      {.name = "-e on a portable script",
       .script = "#!/usr/local/bin/tickard\nportable\ncount = 41\n",
       .args = {"-ec", "script.tks"},
       .rewritten = golden("e_portable.tks", {{kGoldenStamp, "{stamp}"}})},
      {.name = "-e with digit 0 defined: its heading follows the first block",
       .script = "#!/usr/bin/tickard\ncookie = \"tks-visit\"\n#0 \"/srv/tks-golden/pix/0.gif\" gif\n"
                 "#5 [50, 0, 10, 16] #5 nodefault\n#[ \"/srv/tks-golden/array.gif\" gif\n"
                 "vertical align digits right +2 shift down 4\nreverse digits mindigits 6\n"
                 "reset daily {stamp}\nfudge 5\nsigned count = -10\n",
       .args = {"-eci", "script.tks"},
       .rewritten = golden("e_graphics_first_defined.tks",
                           {{kGoldenStamp, "{stamp}"}, {"count = -7", "count = -10"}})},
      {.name = "-e with digit 0 undefined: notes grouped, rules and an inhibited visit",
       .script = "#!/usr/local/bin/tickard\n#1 \"/srv/tks-golden/pix/1.gif\" gif\n#- [0, 0, 8, 16]\n"
                 "#$ \"/srv/tks-golden/bkg.gif\" gif\nkern head 2 kern tail -1 pad top 3\n"
                 "align head left align bottom shift right 5\ninhibit when cookie \"visited\" = \"yes\"\n"
                 "concede unless \"REMOTE_ADDR\" := \"10.\"\n"
                 "relay \"http://example.org/other\" when from \"bot@example.org\"\n"
                 "silent redirect \"http://example.org/\"!\ncomma = 46 colon none seconds\n"
                 "utc +3600 reset weekly {stamp:3600}\nincrement 5\ncount = 100\n",
       .args = {"-ec", "script.tks"},
       .env = {{"HTTP_COOKIE", "visited=yes"}, {"REMOTE_ADDR", "10.1.2.3"}},
       .rewritten = golden("e_graphics_first_undefined.tks", {{kGoldenStamp, "{stamp:3600}"}})},
      {.name = "-e with a picture directory: no notes",
       .script = "#0 \"/srv/tks-golden/digits/0.gif\" gif\n#/ \"/srv/tks-golden/pix\" gif\n"
                 "secure none bkg 0 0 0 kern 1 optimize colorize 255 0 0 trans frame box pad 2\n"
                 "group 4 dots expires 3600\nfork \"true \\\"counter\\\"\"\nreset monthly {stamp}\n"
                 "sigma 5, 1000\ncount = 7\n",
       .args = {"-ec", "script.tks"},
       .rewritten = golden("e_picture_directory.tks",
                           {{"/usr/local/bin/log-visit", "true"}, {kGoldenStamp, "{stamp}"}})},
  };
  return cases;
}

// With -p the script's text is the answer: it goes to standard output without CGI headers, and
// nothing is rewritten. The title comes from TKSSCRIPTNAME, else from the file's base name, else
// there is none. The chmod line takes the base name, or "scriptname" when the text came from
// standard input.
const std::vector<E2eCase>& publish_cases() {
  // The first row passes a full path and expects just script.tks in the chmod line, which shows
  // that the folder is cut off. Its {year} stands where the golden text has a fixed year, because
  // the notice carries the year of the run. In the last row -n takes -p back, so the counter is
  // drawn as for an ordinary visit and the script stays as it was.
  static const std::vector<E2eCase> cases = {
      {.name = "-p with TKSSCRIPTNAME and a file name",
       .script = kNamedSample,
       .args = {"-p", "{dir}/script.tks"},
       .env = {{"TKSSCRIPTNAME", "Visitor Counter"}, {"TKSAUTHOR", "Jane Doe"}},
       .out = golden("p_named.tks",
                     {{"(c) 2024 by", "(c) {year} by"}, {"chmod 755 visits", "chmod 755 script.tks"}})},
      {.name = "-p with neither: no title, and the chmod line names scriptname",
       .args = {"-p"},
       .input = kAnonymousSample,
       .out = golden("p_anonymous.tks", {})},
      {.name = "-p with a file name only: the title is its base name",
       .script = kAnonymousSample,
       .args = {"-p", "script.tks"},
       .out = golden("p_anonymous.tks", titled("script.tks", "script.tks"))},
      {.name = "-p with TKSSCRIPTNAME only",
       .args = {"-p"},
       .env = {{"TKSSCRIPTNAME", "Hit Counter"}},
       .input = kAnonymousSample,
       .out = golden("p_anonymous.tks", titled("Hit Counter", "scriptname"))},
      {.name = "-n takes -p back: nothing is published or rewritten, the counter is drawn",
       .script = "count = 41\n",
       .args = {"-npt", "script.tks"},
       .out = kText + "41"},
  };
  return cases;
}

// An XBM picture, 3 pixels wide, so each row fits one byte whose lowest bit is the leftmost pixel:
// 0x02 is ".#.", 0x03 is "##." and 0x07 is "###". These are the first three columns of kTen.
const std::string kOne =
    "#define one_width 3\n#define one_height 5\nstatic unsigned char one_bits[] = {\n"
    " 0x02, 0x03, 0x02, 0x02, 0x07};\n";
// Four pixels wide, read the same way: 0x06 sets bits 1 and 2 and gives ".##.", 0x09 sets bits 0
// and 3 and gives "#..#". The rows are those of kZeroRows. The width differs from that of the 1,
// so a swapped digit changes the size of the picture.
const std::string kZero =
    "#define zero_width 4\n#define zero_height 5\nstatic unsigned char zero_bits[] = {\n"
    " 0x06, 0x09, 0x09, 0x09, 0x06};\n";
// The keys are the file names that kDigitsDefined refers to; both have to change together.
const std::map<std::string, std::string> kDigitFiles = {{"one.xbm", kOne}, {"zero.xbm", kZero}};
// Defines 1 before 0 and names the files without a folder, so that the rewrite has something to
// change in both respects.
const std::string kDigitsDefined = "#1 \"one.xbm\" xbm\n#0 \"zero.xbm\" xbm\n";
// What the rewrite makes of kDigitsDefined: the digits in ascending order, and each file name
// completed with the script's folder.
const std::string kDigitsWritten = "#0 \"{dir}/zero.xbm\" xbm\n#1 \"{dir}/one.xbm\" xbm\n";
// The count 10 as drawn, "#" for a set pixel: the three columns of the 1 directly followed by the
// four of the 0, with no gap. The top row is ".#." and ".##.", which makes ".#..##.".
const std::vector<std::string> kTen = {".#..##.", "##.#..#", ".#.#..#", ".#.#..#", "###.##."};
const std::vector<std::string> kZeroRows = {".##.", "#..#", "#..#", "#..#", ".##."};
// Written out raw, the line break in this value would turn its tail into a header line of its own.
// The Location header has to drop both characters and stay one line. In the rewritten script the
// carriage return is kept and the line feed becomes a space, so the quoted text stays on one line
// there too.
const std::string kCrLfUrl = "http://tickard.example/x\r\nSet-Cookie: id=1";

// Checks the whole answer: for a picture the headers are in .out and the pixels in .gif. With
// "expires 60" the answer has Last-Modified and a later Expires. With -60 it is already stale, so
// Cache-Control replaces Last-Modified. A redirect has all three, both dates being the time of the
// run. -l leaves out the headers and the blank line after them.
const std::vector<E2eCase>& answer_cases() {
  // A redirect is followed by the picture or text unless it is silent; a relay ends the answer
  // after its Location line, even with -t. The visit still counts in each of them: 41 becomes 42.
  // A serve rule that applies after the relay cancels it; "unless from" holds there because no
  // HTTP_FROM is set. $(NEXT) is resolved when the script is read, and the rewrite stores the
  // value it had, not the reference.
  static const std::vector<E2eCase> cases = {
      {.name = "a full GIF visit",
       .script = kDigitsDefined + "expires 60\ncount = 10\n",
       .args = {"script.tks"},
       .given = kDigitFiles,
       .out = "Last-Modified: {date:0}\nExpires: {date:60}\nContent-Type: image/gif\n\n",
       .gif = kTen,
       .rewritten = kDigitsWritten + kDefaultsHead + "expires 60\n{stamp}\ncount = 11\n"},
      {.name = "an expired GIF has no Last-Modified",
       .script = kDigitsDefined + "expires -60\ncount = 0\n",
       .args = {"script.tks"},
       .given = kDigitFiles,
       .out = "Cache-Control: no-cache\nExpires: {date:-60}\nContent-Type: image/gif\n\n",
       .gif = kZeroRows,
       .rewritten = kDigitsWritten + kDefaultsHead + "expires -60\n{stamp}\ncount = 1\n"},
      {.name = "-l: the GIF alone",
       .script = kDigitsDefined + "count = 10\n",
       .args = {"-l", "script.tks"},
       .given = kDigitFiles,
       .gif = kTen,
       .rewritten = kDigitsWritten + kDefaultsHead + "{stamp}\ncount = 11\n"},
      {.name = "a redirect, then the picture",
       .script = kDigitsDefined + "redirect \"http://tickard.example/next\"\ncount = 0\n",
       .args = {"script.tks"},
       .given = kDigitFiles,
       .out = "Location: http://tickard.example/next\nCache-Control: no-cache\nLast-Modified: {date:0}\n"
              "Expires: {date:0}\nContent-Type: image/gif\n\n",
       .gif = kZeroRows,
       .rewritten =
           kDigitsWritten + kDefaultsHead + "redirect \"http://tickard.example/next\"\n{stamp}\ncount = 1\n"},
      {.name = "a redirect, then the text",
       .script = "redirect \"http://tickard.example/next\"\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = "Location: http://tickard.example/next\n" + kText + "41",
       .rewritten = kDefaultsHead + "redirect \"http://tickard.example/next\"\n{stamp}\ncount = 42\n"},
      {.name = "a silent redirect",
       .script = "redirect \"http://tickard.example/next\" silent\ncount = 41\n",
       .args = {"script.tks"},
       .out = "Location: http://tickard.example/next\n\n",
       .rewritten = kDefaultsHead + "silent redirect \"http://tickard.example/next\"\n{stamp}\ncount = 42\n"},
      {.name = "silent: nothing at all",
       .script = "silent\ncount = 41\n",
       .args = {"script.tks"},
       .rewritten = kDefaultsHead + "silent\n{stamp}\ncount = 42\n"},
      {.name = "-s speaks up",
       .script = "silent\ncount = 41\n",
       .args = {"-st", "script.tks"},
       .out = kText + "41",
       .rewritten = kDefaultsHead + "silent\n{stamp}\ncount = 42\n"},
      {.name = "a relay by cookie",
       .script = "relay \"http://tickard.example/members\" when cookie \"member\" = \"yes\"\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .env = {{"HTTP_COOKIE", "lang=en; member=yes"}},
       .out = "Location: http://tickard.example/members\n\n",
       .rewritten = kDefaultsHead +
                    "relay \"http://tickard.example/members\" when cookie \"member\" = \"yes\"\n{stamp}\n"
                    "count = 42\n"},
      {.name = "a relay by environment variable: the rule's value begins with the variable's",
       .script = "relay \"http://tickard.example/m\" when \"AGENT\" := \"Mozilla/5.0\"\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .env = {{"AGENT", "Moz"}},
       .out = "Location: http://tickard.example/m\n\n",
       .rewritten = kDefaultsHead + "relay \"http://tickard.example/m\" when \"AGENT\" := \"Mozilla/5.0\"\n"
                                    "{stamp}\ncount = 42\n"},
      {.name = "a serve rule that fires later cancels the relay",
       .script = "relay \"http://tickard.example/m\" when \"AGENT\" = \"Moz\"\nserve unless from \"x\"\n"
                 "count = 41\n",
       .args = {"-t", "script.tks"},
       .env = {{"AGENT", "Moz"}},
       .out = kText + "41",
       .rewritten = kDefaultsHead + "relay \"http://tickard.example/m\" when \"AGENT\" = \"Moz\"\n"
                                    "serve unless from \"x\"\n{stamp}\ncount = 42\n"},
      {.name = "a redirect URL from the environment cannot add a header line",
       .script = "redirect $(NEXT)\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .env = {{"NEXT", kCrLfUrl}},
       .out = "Location: http://tickard.example/xSet-Cookie: id=1\n" + kText + "41",
       .rewritten =
           kDefaultsHead + "redirect \"http://tickard.example/x\r Set-Cookie: id=1\"\n{stamp}\ncount = 42\n"},
      {.name = "a relay URL from the environment cannot add a header line",
       .script = "relay $(NEXT) when \"REMOTE_ADDR\" = \"10.1.2.3\"\ncount = 41\n",
       .args = {"script.tks"},
       .env = {{"NEXT", kCrLfUrl}, {"REMOTE_ADDR", "10.1.2.3"}},
       .out = "Location: http://tickard.example/xSet-Cookie: id=1\n\n",
       .rewritten =
           kDefaultsHead +
           "relay \"http://tickard.example/x\r Set-Cookie: id=1\" when \"REMOTE_ADDR\" = \"10.1.2.3\"\n"
           "{stamp}\ncount = 42\n"},
  };
  return cases;
}

// A separator is inserted every three digits, and the sign does not count as one: -1234567 gives
// -1,234,567 and is stored as -1234566. A space becomes &nbsp; for a web server, where the answer
// is HTML, and stays a plain space with -l.
const std::vector<E2eCase>& text_output_cases() {
  // The rewrite puts the chosen separator first and lists the other two behind "##". A group size
  // of 3 is the default and is dropped, while 2 gets a line of its own, "group 2". -o affects this
  // one answer only: the rewritten script keeps its dots.
  static const std::vector<E2eCase> cases = {
      {.name = "text with comma groups and a sign",
       .script = "signed count = -1234567\n",
       .args = {"-t", "script.tks"},
       .out = kText + "-1,234,567",
       .rewritten = kDefaultsHead + "{stamp}\nsigned count = -1234566\n"},
      {.name = "text without the comma character",
       .script = "comma none\ncount = 1234567\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1234567",
       .rewritten = kDefaultsHead + "comma none\n{stamp}\ncount = 1234568\n"},
      {.name = "a space separator for a web server",
       .script = "group spaces 3\nsigned count = 1234567\n",
       .args = {"-t", "script.tks"},
       .out = kText + "1&nbsp;234&nbsp;567",
       .rewritten = "group spaces\n## group commas\n## group dots\n{stamp}\nsigned count = 1234568\n"},
      {.name = "a space separator by hand",
       .script = "group spaces 3\nsigned count = 1234567\n",
       .args = {"-tl", "script.tks"},
       .out = "1 234 567",
       .rewritten = "group spaces\n## group commas\n## group dots\n{stamp}\nsigned count = 1234568\n"},
      {.name = "-o: no separators, dots not drawn",
       .script = "group dots 2\ncount = 1234567\n",
       .args = {"-to", "script.tks"},
       .out = kText + "1234567",
       .rewritten = "group 2\ngroup dots\n## group commas\n## group spaces\n{stamp}\ncount = 1234568\n"},
  };
  return cases;
}

// Separates errors that the parser gets past from the one that ends the run. A malformed statement
// or a missing include is reported and left out of the rewrite, and the visit is counted. Input
// that ends inside a statement gives status 1 and leaves the script untouched, since a rewrite
// would lose what could not be read.
const std::vector<E2eCase>& parse_cases() {
  // One malformed statement gives two messages: what was expected, then the text that was skipped.
  // -w changes how a missing include is reported, adding the script's name and line in front of
  // the file's. An include that works is replaced by its contents: "frame box" and the count move
  // into script.tks, and 41 from more.tks is stored there as 42.
  static const std::vector<E2eCase> cases = {
      {.name = "a malformed statement is reported and the parse goes on",
       .script = "frame \"box\"\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "41",
       .err = "script.tks: TKS Syntax error in line 1 (`box'): Expected frame type.\n"
              "script.tks: TKS Syntax error in line 1: `box'.\n",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "the end of the input inside a statement: status 1, the script untouched",
       .script = "count = 41\nif",
       .args = {"-c", "script.tks"},
       .status = 1,
       .err = "script.tks: TKS Syntax error in line 2 (`if'): Unexpected end of file.\n"},
      {.name = "an include of a missing file is reported and skipped",
       .script = "include \"nothere.tks\"\ncount = 41\n",
       .args = {"-t", "script.tks"},
       .out = kText + "41",
       .err = "nothere.tks: No such file or directory\n",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "the missing include with warnings on",
       .script = "count = 41\n#? \"nothere.tks\"\n",
       .args = {"-cw", "script.tks"},
       .err = "script.tks: TKS Warning (line 2): nothere.tks: No such file or directory\n",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "an included file's settings are written into the script",
       .script = "include \"more.tks\"\n",
       .args = {"-t", "script.tks"},
       .given = {{"more.tks", "frame box\ncount = 41\n"}},
       .out = kText + "41",
       .rewritten = "frame box\n" + kDefaultsHead + "{stamp}\ncount = 42\n"},
  };
  return cases;
}

/// What a web server sets for every program it starts.
const std::map<std::string, std::string> kServer = {{"GATEWAY_INTERFACE", "CGI/1.1"}};

// A query without "=" reaches the program as words after the script's name: they
// are the visitor's, and may change how this one visit is shown or counted, nothing more.
const std::vector<E2eCase>& query_word_cases() {
  // Words before the script's name are the author's, words after it the visitor's, because
  // GATEWAY_INTERFACE is set; by hand the same stray words would draw warnings. Letters are judged
  // one by one: in "-tl" after the name the t gives text output, while the l is ignored and the
  // headers stay. The author's own -l before the name holds against a visitor's -L. The count
  // 4100000 is large enough to have separators, so that -o has something to remove.
  static const std::vector<E2eCase> cases = {
      {.name = "query -k writes no files",
       .script = "count = 41\n",
       .args = {"-t", "script.tks", "-k"},
       .env = kServer,
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n",
       .no_other_files = true},
      {.name = "query -l still gets the headers",
       .script = "count = 41\n",
       .args = {"script.tks", "-l", "-tl"},
       .env = kServer,
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "query -d and -w add nothing to the server's log, nor do unknown words",
       .script = "secure none\ncount = 41\n",
       .args = {"-t", "script.tks", "-d", "-w", "-dw", "-q", "-", "other.tks", "-D", "-W"},
       .env = kServer,
       .out = kText + "41",
       .rewritten = "secure none\n" + kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "query -p -h -v -e -c change nothing",
       .script = "count = 41\n",
       .args = {"-t", "script.tks", "-p", "-h", "-v", "-e", "-c", "-?"},
       .env = kServer,
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n",
       .no_other_files = true},
      {.name = "query -i inhibits",
       .script = "count = 41\n",
       .args = {"-t", "script.tks", "-i"},
       .env = kServer,
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 41\n"},
      {.name = "query -o changes how the count is shown",
       .script = "count = 4100000\n",
       .args = {"-t", "script.tks", "-o"},
       .env = kServer,
       .out = kText + "4100000",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 4100001\n"},
      {.name = "query number is shown, a secure script keeps its count",
       .script = "count = 41\n",
       .args = {"-t", "script.tks", "5000000"},
       .env = kServer,
       .out = kText + "5,000,000",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "query number is stored by a script its author made insecure",
       .script = "secure none\ncount = 7\n",
       .args = {"-t", "script.tks", "123"},
       .env = kServer,
       .out = kText + "123",
       .rewritten = "secure none\n" + kDefaultsHead + "{stamp}\ncount = 124\n"},
      {.name = "the options of the \"#!\" line stay the author's",
       .script = "count = 41\n",
       .args = {"-tl", "script.tks", "-L"},
       .env = kServer,
       .out = "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
  };
  return cases;
}

/// What a web server sets for a visit with the query `query`.
std::map<std::string, std::string> web_query(const std::string& query) {
  // The query travels in QUERY_STRING alone, with no words in the arguments. An empty `query`
  // still sets the variable, unlike kServer, which leaves it out so that the words after the
  // script's name are used.
  return {{"GATEWAY_INTERFACE", "CGI/1.1"}, {"QUERY_STRING", query}};
}

// The query itself, as every server hands it over, gives the visitor's words.
const std::vector<E2eCase>& query_string_cases() {
  // Words are separated by "+" and may be percent-encoded: "%2Di+-%6F" is -i and -o, so 4100000 is
  // shown without commas and not counted. An "=" anywhere means that the query holds no words, so
  // -i in "-i+v=3" does nothing and 41 becomes 42. When QUERY_STRING is set, words after the
  // script's name are passed over: -T and -i there neither end the text output nor keep the count.
  static const std::vector<E2eCase> cases = {
      {.name = "?-i inhibits",
       .script = "count = 41\n",
       .args = {"-t", "script.tks"},
       .env = web_query("-i"),
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 41\n"},
      {.name = "several words, escaped",
       .script = "count = 4100000\n",
       .args = {"-t", "script.tks"},
       .env = web_query("%2Di+-%6F"),
       .out = kText + "4100000",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 4100000\n"},
      {.name = "?v=3 gives no words",
       .script = "count = 41\n",
       .args = {"-t", "script.tks"},
       .env = web_query("-i+v=3"),
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "the query's words, not the arguments' a second time",
       .script = "count = 41\n",
       .args = {"-t", "script.tks", "-T", "-i"},
       .env = web_query("-o"),
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "?-k -l -p -e -c -d -w change nothing",
       .script = "count = 41\n",
       .args = {"-t", "script.tks"},
       .env = web_query("-k+-l+-p+-e+-c+-d+-w+-h+-v+other.tks"),
       .out = kText + "41",
       .rewritten = kDefaultsHead + "{stamp}\ncount = 42\n",
       .no_other_files = true},
  };
  return cases;
}

// The options of the script's "#!" line are the author's in every form.
const std::vector<E2eCase>& script_line_cases() {
  // On Linux the kernel hands everything after the interpreter's path over as a single argument,
  // "-t -l", so the program has to split it and must not apply it again when it reads the line
  // from the file. An unknown letter warned about just once shows this. When tickard is named as
  // the program, the kernel plays no part and the line is read from the script. Options apply in
  // the order line, command line, query, so -I by hand undoes the line's -i.
  static const std::vector<E2eCase> cases = {
      {.name = "started through its \"#!\" line, two options passed on as one word apply once",
       .script = "#!{tickard} -t -l\ncount = 41\n",
       .direct = true,
       .env = kServer,
       .out = "41",
       .rewritten = "#!{tickard} -t -l\n" + kDefaultsHead + "{stamp}\ncount = 42\n",
       .script_mode = 0755},
      {.name = "an unknown letter on the line is reported once",
       .script = "#!{tickard} -tq\ncount = 41\n",
       .direct = true,
       .env = kServer,
       .out = kText + "41",
       .err = "TKS Warning: Ignoring unknown option `-q'.\n" + kUsage,
       .rewritten = "#!{tickard} -tq\n" + kDefaultsHead + "{stamp}\ncount = 42\n",
       .script_mode = 0755},
      {.name = "the interpreter form reads the line",
       .script = "#!{tickard} -t\ncount = 41\n",
       .args = {"script.tks"},
       .env = kServer,
       .out = kText + "41",
       .rewritten = "#!{tickard} -t\n" + kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "-n on the line leaves the script alone in the interpreter form",
       .script = "#!{tickard} -n -t\ncount = 41\n",
       .args = {"script.tks"},
       .env = kServer,
       .out = kText + "41"},
      {.name = "-e and -c on the line: commented, not drawn, in the interpreter form",
       .script = "#!/usr/local/bin/tickard -ec\ncount = 0\n",
       .args = {"script.tks"},
       .env = web_query(""),
       .rewritten = golden("e_default.tks", {{kGoldenStamp, "{stamp}"},
                                             {"#!/usr/local/bin/tickard", "#!/usr/local/bin/tickard -ec"}})},
      {.name = "by hand the command line comes after the line",
       .script = "#!{tickard} -t -i\ncount = 41\n",
       .args = {"-l", "-I", "script.tks"},
       .out = "41",
       .rewritten = "#!{tickard} -t -i\n" + kDefaultsHead + "{stamp}\ncount = 42\n"},
      {.name = "-d says where each option came from",
       .script = "#!{tickard} -t\ncount = 41\n",
       .args = {"-dc", "script.tks"},
       .env = web_query("-i"),
       .err = debug_lines({"Options from the `#!' line: -t", "Options from the command line: -dc",
                           "Options from the query: -i", "Entering the parser", "Entering the compiler",
                           "Rewriting the script in place: it cannot be started as a program",
                           "Returned from the compiler", "Skipping interpretation (`-c' selected)",
                           "Done. Returning (0) to system"}),
       .rewritten = "#!{tickard} -t\n" + kDefaultsHead + "{stamp}\ncount = 41\n"},
  };
  return cases;
}

// A failed fatal assertion in run_case leaves only that call, so the loop goes on and one run
// reports the failures of several rows.
void run_all(const std::vector<E2eCase>& cases) {
  for (const E2eCase& c : cases) run_case(c);
}

// One test for each table, so a group can be picked with a filter. A table is built when its test
// first calls the function; a new one needs a line here as well, or its rows do not run.
TEST(EndToEnd, CommandLine) { run_all(command_line_cases()); }
TEST(EndToEnd, ScriptFile) { run_all(script_file_cases()); }
TEST(EndToEnd, Counting) { run_all(counting_cases()); }
TEST(EndToEnd, BackgroundCommand) { run_all(background_cases()); }
TEST(EndToEnd, RunSequence) { run_all(run_sequence_cases()); }
TEST(EndToEnd, Resets) { run_all(reset_cases()); }
TEST(EndToEnd, Inhibitors) { run_all(inhibit_cases()); }
// The golden files are read while this table is built, before its first row runs, so an edit that
// no longer fits is reported ahead of the rows and counted against this test.
TEST(EndToEnd, ElaboratedScripts) { run_all(elaborate_cases()); }
TEST(EndToEnd, PublishedScripts) { run_all(publish_cases()); }
TEST(EndToEnd, Answers) { run_all(answer_cases()); }
TEST(EndToEnd, TextOutput) { run_all(text_output_cases()); }
TEST(EndToEnd, ParseFailures) { run_all(parse_cases()); }
// This test and the two after it cover the ways options arrive in a web visit: as words after the
// script's name, in QUERY_STRING, and on the script's "#!" line. A change to how options are
// ranked or limited concerns all three.
TEST(EndToEnd, QueryWords) { run_all(query_word_cases()); }
TEST(EndToEnd, QueryString) { run_all(query_string_cases()); }
TEST(EndToEnd, ScriptLineOptions) { run_all(script_line_cases()); }

}  // namespace
}  // namespace tks::e2e
