/*
 * Checks the fixed texts by content and size, then runs a table of command lines through the real
 * option parser and show_version_and_usage(). Each row gives the expected error output and exit
 * status. Warnings from the parser land in the same error sink ahead of the banner and usage, so
 * the expected strings begin with them.
 */
#include "driver/version_text.h"

#include <gtest/gtest.h>

#include "driver/command_line.h"

namespace tks {
namespace {

// The usage's exact bytes are checked once, in the end-to-end table, where
// the program writes them; here the rows only say when it is written.
const std::string kUsage(usage_text());

// Spelled out again instead of taken from version_hint(), so that a changed hint fails the
// comparison below.
const std::string kHint = "\tFor command line options enter\n\n\t\ttickard -h\n\n";

TEST(VersionText, UsageAndHintSizes) {
  EXPECT_EQ(usage_text().size(), 689u);
  EXPECT_EQ(version_hint(), kHint);
  EXPECT_EQ(version_hint().size(), 47u);
}

TEST(VersionText, BannerLayout) {
  const std::string banner(version_banner());
  EXPECT_EQ(banner,
            "TKS (Tallyscript), v.3.0:\n"
            "\n"
            "\ttickard, the TKS counter interpreter,\n"
            "\tby the tickard project and its contributors.\n"
            "\n"
            "\tFor more information visit\n"
            "\thttps://tickard.example/\n"
            "\n"
            "\tFor current version visit\n"
            "\thttps://tickard.example/download/\n"
            "\n"
            "\tFor license information read the file LICENSE, or visit\n"
            "\thttps://tickard.example/license/\n"
            "\n");
}

struct ShowCase {
  std::string name;
  std::vector<std::string> args;
  std::string err;            ///< after the command line's own warnings
  std::optional<int> status;  ///< nullopt: the run goes on
};

TEST(VersionText, ShownAsTheOptionsAsk) {
  const std::string banner(version_banner());
  // The rows cover each way out: no text at all, banner with hint, and usage with status 0, status
  // 3 or none. "-hH" shows that a capital letter withdraws the earlier request, and "-q" against
  // "-lq" that only -l makes an unknown letter end the run.
  const std::vector<ShowCase> cases = {
      {"nothing asked", {"a.tks"}, "", std::nullopt},
      {"version alone", {"-v"}, banner + kHint, std::nullopt},
      {"version and help", {"-vh"}, banner + kUsage, 0},
      {"help ends the run", {"-h", "a.tks"}, kUsage, 0},
      {"help taken back", {"-hH"}, "", std::nullopt},
      {"unknown letter goes on",
       {"-q"},
       "TKS Warning: Ignoring unknown option `-q'.\n" + kUsage,
       std::nullopt},
      {"unknown letter by hand", {"-lq"}, "TKS Warning: Ignoring unknown option `-q'.\n" + kUsage, 3},
      {"version with unknown letter",
       {"-vq"},
       "TKS Warning: Ignoring unknown option `-q'.\n" + banner + kUsage,
       std::nullopt},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out, err;
    MapEnvironment env;
    // Sinks and context are made anew for each row, so options and output of one row cannot leak
    // into the next.
    RunContext ctx(out, err, env);
    // The program's own name comes first, as in argv, and the row's arguments follow it.
    std::vector<std::string> args = {"tickard"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Has to run first: it fills the options that show_version_and_usage() reads.
    read_command_line(args, ctx);
    EXPECT_EQ(show_version_and_usage(ctx), c.status);
    EXPECT_EQ(err.str(), c.err);
    // Banner and usage belong on the error sink, so the normal output must stay empty in every
    // row.
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace tks
