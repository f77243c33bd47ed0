#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <functional>

namespace tks {
namespace {

struct Context {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
};

struct CommandLineCase {
  std::string name;
  std::vector<std::string> args;                 ///< without the program name
  std::string err;                               ///< what goes straight to standard error
  std::function<void(const RunContext&)> check;  ///< the options that must result
};

TEST(CommandLine, ReadsEveryKindOfArgument) {
  const std::vector<CommandLineCase> cases = {
      {"combined letters",
       {"-dw"},
       "",
       [](const RunContext& c) {
         EXPECT_EQ(c.options.debug, 1);
         EXPECT_EQ(c.options.warnings, 1);
       }},
      {"capital turns off", {"-d", "-D"}, "", [](const RunContext& c) { EXPECT_EQ(c.options.debug, 0); }},
      {"every lower-case flag",
       {"-cegklnoprstv"},
       "",
       [](const RunContext& c) {
         const RunOptions& o = c.options;
         EXPECT_EQ(o.compile_only + o.elaborate + o.gallery + o.make_mode + o.local_use + o.no_compile +
                       o.omit_separators + o.publish + o.no_redirect + o.not_silent + o.text_output +
                       o.show_version,
                   12);
       }},
      {"every capital clears",
       {"-cegklnoprstv", "-CEGKLNOPRSTV"},
       "",
       [](const RunContext& c) {
         const RunOptions& o = c.options;
         EXPECT_EQ(o.compile_only + o.elaborate + o.gallery + o.make_mode + o.local_use + o.no_compile +
                       o.omit_separators + o.publish + o.no_redirect + o.not_silent + o.text_output +
                       o.show_version,
                   0);
       }},
      {"-i stops advancing", {"-i"}, "", [](const RunContext& c) { EXPECT_EQ(c.state.advance, 0); }},
      {"-I advances again", {"-iI"}, "", [](const RunContext& c) { EXPECT_EQ(c.state.advance, 1); }},
      {"a digit is an option",
       {"-5"},
       "",
       [](const RunContext& c) {
         EXPECT_EQ(c.options.digits_override, 5u);
         EXPECT_EQ(c.options.count_override, -1);
       }},
      {"the last digit wins",
       {"-50"},
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.digits_override, 0u); }},
      {"display bits",
       {"-amz", "-A"},
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.display_request, kShowTime | kShowZone); }},
      {"number argument", {"123"}, "", [](const RunContext& c) { EXPECT_EQ(c.options.count_override, 123); }},
      {"leading digits only",
       {"12abc"},
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.count_override, 12); }},
      {"clamped number",
       {"99999999999999999999999"},
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.count_override, INT64_MAX); }},
      {"later number wins",
       {"5", "7"},
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.count_override, 7); }},
      {"script name",
       {"dir/a.tks"},
       "",
       [](const RunContext& c) {
         EXPECT_EQ(c.options.script_name, std::optional<std::string>("dir/a.tks"));
       }},
      {"second name is ignored",
       {"a.tks", "b.tks"},
       "TKS Warning: Ignoring unknown option `b.tks'.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.script_name, std::optional<std::string>("a.tks")); }},
      {"dangling dash",
       {"a.tks", "-"},
       "TKS Warning: Dangling dash in command line argument 2.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.help_request, 0); }},
      {"unknown letter",
       {"-q"},
       "TKS Warning: Ignoring unknown option `-q'.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.help_request, kHelpUnknownOption); }},
      {"unknown letters go on",
       {"-xd"},
       "TKS Warning: Ignoring unknown option `-x'.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.debug, 1); }},
      {"help", {"-h"}, "", [](const RunContext& c) { EXPECT_EQ(c.options.help_request, kHelpAsked); }},
      {"help taken back", {"-hH"}, "", [](const RunContext& c) { EXPECT_EQ(c.options.help_request, 0); }},
      {"-H leaves the unknown-letter flag",
       {"-qhH"},
       "TKS Warning: Ignoring unknown option `-q'.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.help_request, kHelpUnknownOption); }},
      {"an empty argument is a name",
       {""},
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.script_name, std::optional<std::string>("")); }},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Context t;
    std::vector<std::string> args = {"tickard"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    read_command_line(args, t.ctx);
    EXPECT_EQ(t.err.str(), c.err);
    EXPECT_EQ(t.out.str(), "");
    c.check(t.ctx);
  }
}

struct VisitorCase {
  std::string name;
  std::vector<std::string> args;                 ///< without the program name
  std::function<void(const RunContext&)> check;  ///< the options that must result
};

// Started by a web server, the words after the script's name come from the
// visitor's query: only those that change this one visit count, the rest are
// dropped without a message.
TEST(CommandLine, VisitorWordsChangeOnlyTheirVisit) {
  const std::vector<VisitorCase> cases = {
      {"words that would write files, drop headers or fill the log",
       {"a.tks", "-k", "-l", "-p", "-e", "-c", "-d", "-w", "-h", "-v", "-q", "-", "", "b.tks", "-?"},
       [](const RunContext& c) {
         const RunOptions& o = c.options;
         EXPECT_EQ(o.make_mode + o.local_use + o.publish + o.elaborate + o.compile_only + o.debug + o.warnings +
                       o.show_version,
                   0);
         EXPECT_EQ(o.help_request, 0);
         EXPECT_EQ(o.script_name, std::optional<std::string>("a.tks"));
       }},
      {"the visit's own letters, one word or several",
       {"a.tks", "-i5gnorst", "-amz"},
       [](const RunContext& c) {
         const RunOptions& o = c.options;
         EXPECT_EQ(c.state.advance, 0);
         EXPECT_EQ(o.digits_override, 5u);
         EXPECT_EQ(o.gallery + o.no_compile + o.omit_separators + o.no_redirect + o.not_silent + o.text_output,
                   6);
         EXPECT_EQ(o.display_request, kShowDate | kShowTime | kShowZone);
       }},
      {"a word mixing both kinds keeps the visit's letters only",
       {"a.tks", "-kitl", "-k -d"},  // a server decodes %20 into the word
       [](const RunContext& c) {
         EXPECT_EQ(c.state.advance, 0);
         EXPECT_EQ(c.options.text_output, 1);
         EXPECT_EQ(c.options.make_mode + c.options.local_use + c.options.debug, 0);
       }},
      {"the author's words before the name are read in full",
       {"-tlk", "a.tks"},
       [](const RunContext& c) {
         EXPECT_EQ(c.options.text_output + c.options.local_use + c.options.make_mode, 3);
       }},
      {"capitals of the visit's letters undo the author's",
       {"-it", "a.tks", "-IT"},
       [](const RunContext& c) {
         EXPECT_EQ(c.state.advance, 1);
         EXPECT_EQ(c.options.text_output, 0);
       }},
      {"capitals of other letters cannot undo the author's",
       {"-lk", "a.tks", "-LKP"},
       [](const RunContext& c) { EXPECT_EQ(c.options.local_use + c.options.make_mode, 2); }},
      {"a number", {"a.tks", "5000000"}, [](const RunContext& c) { EXPECT_EQ(c.options.count_override, 5000000); }},
      {"without a script name every word is the author's",
       {"-k"},
       [](const RunContext& c) { EXPECT_EQ(c.options.make_mode, 1); }},
  };
  for (const std::string& gateway : {std::string("CGI/1.1"), std::string()}) {
    for (const VisitorCase& c : cases) {
      SCOPED_TRACE(c.name + " (GATEWAY_INTERFACE=" + gateway + ")");
      Context t;
      t.env.set("GATEWAY_INTERFACE", gateway);
      std::vector<std::string> args = {"tickard"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      read_command_line(args, t.ctx);
      EXPECT_EQ(t.err.str(), "");
      EXPECT_EQ(t.out.str(), "");
      c.check(t.ctx);
    }
  }
}

TEST(CommandLine, ByHandWordsAfterTheNameAreStillOptions) {
  Context t;
  read_command_line({"tickard", "a.tks", "-k", "-q"}, t.ctx);
  EXPECT_EQ(t.ctx.options.make_mode, 1);
  EXPECT_EQ(t.err.str(), "TKS Warning: Ignoring unknown option `-q'.\n");
}

TEST(CommandLine, WarnsWhateverWarningsSay) {
  Context t;
  read_command_line({"tickard", "-W", "-", "-?"}, t.ctx);
  EXPECT_EQ(t.err.str(),
            "TKS Warning: Dangling dash in command line argument 2.\n"
            "TKS Warning: Ignoring unknown option `-?'.\n");
}

TEST(CommandLine, NoCompileCancelsPublish) {
  Context t;
  read_command_line({"tickard", "-np", "a.tks"}, t.ctx);
  apply_option_rules(t.ctx);
  EXPECT_EQ(t.ctx.options.publish, 0);
  EXPECT_EQ(t.ctx.state.portable, 0);
  EXPECT_EQ(t.ctx.options.compile_only, 0);
}

TEST(CommandLine, PublishImpliesPortableCompileOnlyElaborate) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"site/counters/visits.tks", "visits.tks"}, {"visits.tks", "visits.tks"}, {"dir/", ""}};
  for (const auto& [name, base] : names) {
    SCOPED_TRACE(name);
    Context t;
    read_command_line({"tickard", "-p", name}, t.ctx);
    apply_option_rules(t.ctx);
    EXPECT_EQ(t.ctx.state.portable, 1);
    EXPECT_EQ(t.ctx.options.compile_only, 1);
    EXPECT_EQ(t.ctx.options.elaborate, 1);
    EXPECT_EQ(t.ctx.options.script_base_name, base);
  }
}

TEST(CommandLine, LocalUseShowsSilenceAndRedirect) {
  Context t;
  read_command_line({"tickard", "-l"}, t.ctx);
  apply_option_rules(t.ctx);
  EXPECT_EQ(t.ctx.options.not_silent, 1);
  EXPECT_EQ(t.ctx.options.no_redirect, 1);
}

}  // namespace
}  // namespace tks
