/*
 * Compares the sample header with text written out in full. The first test varies the sources of
 * the title, the author and the file name and checks the whole header, so a change to any line of
 * the notes has to be made here as well. The second varies the script's own interpreter line and
 * checks just the first line of the result. Every case gets its own environment and context, so no
 * setting carries over to the next.
 */
#include "writer/sample_header.h"

#include <gtest/gtest.h>

#include <optional>

namespace tks {
namespace {

// The frame is spelled out here instead of taken from kFrameLine, so a change to the width or the
// character of that constant makes the test fail.
const std::string kFrame(79, '#');

// One combination of name sources, with the two pieces of the header that depend on them.
struct HeaderCase {
  const char* name;
  const char* script_name_env;  // TKSSCRIPTNAME, or null when unset
  const char* author_env;       // TKSAUTHOR, or null when unset
  const char* base_name;        // the script's base name from the command line
  std::string title;            // the lines between the warning and the notes
  std::string chmod_name;       // the name in the chmod note
};

std::string header_for(const HeaderCase& c) {
  tks::StringSink out, err;
  MapEnvironment env;
  // Null leaves the variable unset while "" sets it to an empty value; the table has a case for
  // both, and the header must treat them alike.
  if (c.script_name_env) env.set("TKSSCRIPTNAME", c.script_name_env);
  if (c.author_env) env.set("TKSAUTHOR", c.author_env);
  RunContext ctx(out, err, env);
  ctx.options.script_base_name = c.base_name;
  ctx.clock.now_tm.tm_year = 124;
  return sample_header(ctx);
}

// The title and the chmod name are checked apart because they can differ: with TKSSCRIPTNAME
// `Counter` and no base name, the title is `Counter` but the note says `scriptname`.
TEST(SampleHeader, TitleCopyrightAndChmodName) {
  const HeaderCase cases[] = {
      {"nothing known", nullptr, nullptr, "", "", "scriptname"},
      {"base name only", nullptr, nullptr, "visits", "##\tvisits\n##\n", "visits"},
      {"TKSSCRIPTNAME wins", "Visitor Counter", nullptr, "visits", "##\tVisitor Counter\n##\n", "visits"},
      {"empty TKSSCRIPTNAME falls back", "", nullptr, "visits", "##\tvisits\n##\n", "visits"},
      {"TKSSCRIPTNAME without file", "Counter", nullptr, "", "##\tCounter\n##\n", "scriptname"},
      {"author", nullptr, "Jane Doe", "", "##\tCopyright (c) 2024 by Jane Doe\n##\n", "scriptname"},
      {"title and author", "Counter", "Jane Doe", "c",
       "##\tCounter\n##\n##\tCopyright (c) 2024 by Jane Doe\n##\n", "c"},
      {"empty author", nullptr, "", "", "", "scriptname"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The title text sits directly between the `##` line and the first note, so an empty title
    // must not leave an extra line there.
    const std::string expected =
        "#!/usr/local/bin/tickard\n" + kFrame +
        "\n############### CHANGE THE ABOVE PATH AS NEEDED FOR YOUR SYSTEM ###############\n" + kFrame +
        "\n##\n" + c.title +
        "## This is a sample TKS (Tallyscript) script. You can use it for\n"
        "## the creation of graphic counters or timers, such as those used on web pages.\n"
        "##\n"
        "## To run this script, you need a TKS compiler/interpreter, which you can\n"
        "## obtain from:\n"
        "##\n"
        "##\thttps://tickard.example/\n"
        "##\n"
        "## Please make sure you have at least version 3.0 of tickard.\n"
        "##\n"
        "## NOTES:\n"
        "##\n"
        "##\t1. You may need to edit any paths in this script to match the paths\n"
        "##\t   on your system. Hint: Use sed. Or use these paths. They are the\n"
        "##\t   recommended defaults.\n"
        "##\n"
        "##\t2. Any line in this script starting with two octothorps (`##')\n"
        "##\t   is a comment. Any line starting with one is a compiler directive.\n"
        "##\t   Blank lines are ignored.\n"
        "##\n"
        "##\t3. It is strongly suggested you use a COPY of this file as your script.\n"
        "##\t   This is because tickard will overwrite it, and you will lose all\n"
        "##\t   these nice comments.\n"
        "##\n"
        "##\t4. Since this script needs to be executed by the shell, and read and\n"
        "##\t   written by tickard, it is important to have the necessary file access\n"
        "##\t   permissions set. Using `chmod 755 " +
        c.chmod_name + "' will do.\n##\n" + kFrame + "\n\n";
    EXPECT_EQ(header_for(c), expected);
  }
}

// The path in the expected first line stays the same whatever path the script had; only the
// options may change it. The row with a tab also shows that mixed blanks before the options shrink
// to one space.
TEST(SampleHeader, KeepsTheOptionsOfTheScriptsOwnInterpreterLine) {
  struct ShebangCase {
    const char* name;
    std::optional<std::string> shebang;
    std::string first_line;
  };
  const ShebangCase cases[] = {
      {"none", std::nullopt, "#!/usr/local/bin/tickard\n"},
      {"program only", "/opt/bin/tickard", "#!/usr/local/bin/tickard\n"},
      {"a clock", "/opt/bin/tickard -m", "#!/usr/local/bin/tickard -m\n"},
      {"several, blanks and a tab", "/usr/local/bin/tickard \t -t -l", "#!/usr/local/bin/tickard -t -l\n"},
      {"blanks only", "/usr/local/bin/tickard   ", "#!/usr/local/bin/tickard\n"},
  };
  for (const ShebangCase& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out, err;
    MapEnvironment env;
    RunContext ctx(out, err, env);
    // std::nullopt stands for a script without an interpreter line, and the stored text has no
    // `#!` in front.
    ctx.state.shebang = c.shebang;
    const std::string header = sample_header(ctx);
    // The newline is included, so blanks left at the end of the line would show up as a
    // difference. If the header had no newline, npos + 1 would wrap to 0 and the empty result
    // would fail the comparison.
    EXPECT_EQ(header.substr(0, header.find('\n') + 1), c.first_line);
  }
}

}  // namespace
}  // namespace tks
