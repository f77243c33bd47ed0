#include "driver/version_text.h"

#include <gtest/gtest.h>

#include "driver/command_line.h"

namespace tks {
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

const std::string kHint = "\tFor command line options enter\n\n\t\ttickard -h\n\n";

TEST(VersionText, UsageIsExact) {
  EXPECT_EQ(usage_text(), kUsage);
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
    RunContext ctx(out, err, env);
    std::vector<std::string> args = {"tickard"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    read_command_line(args, ctx);
    EXPECT_EQ(show_version_and_usage(ctx), c.status);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace tks
