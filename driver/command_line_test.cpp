/*
 * Checks how the words of a visit become options, from single letters up to the mix of "#!" line,
 * command line and visitor's query. The table tests feed words into a fresh context, compare the
 * text on standard error exactly and let each case inspect the resulting options. Words by hand
 * and words from a web server differ only through the environment given to the context, so no test
 * touches the process's own variables. Where several sources take part, the command line is sorted
 * first, then the "#!" words are set aside, then all options are read. The last tests apply the
 * rules that tie options together, which is a separate step after reading.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tks {
namespace {

// `ctx` is built from the sinks and the environment, so they must be declared, and thereby
// initialised, before it.
struct Context {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
};

struct CommandLineCase {
  std::string name;
  std::vector<std::string> args;                 ///< without the program name
  std::string err;                               ///< what goes straight to standard error
  // Runs after reading alone, without `apply_option_rules`, so the flags are just what the letters
  // set: -p does not yet imply -c, and -n does not yet cancel -p.
  std::function<void(const RunContext&)> check;  ///< the options that must result
};

TEST(CommandLine, ReadsEveryKindOfArgument) {
  const std::vector<CommandLineCase> cases = {
      {"combined letters",
       {"-dw"},
       "TKS Debug: Options from the command line: -dw.\n",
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
         // A letter stores exactly 1, so the sum equals the number of letters in the word. The
         // flags -d and -w are left to the first case, as -d would add a trace to standard error.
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
         // The second word undoes the first letter by letter, so one capital without effect would
         // leave the sum above 0.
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
         // The dash makes "-5" an option word that sets the digits; the count is taken from words
         // that start with a digit, so it keeps its -1.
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
       "TKS Warning: Ignoring unknown option `-x'.\nTKS Debug: Options from the command line: -d.\n",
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
    // Index 0 is the program's name and sorting starts at 1; without this entry the first word of
    // each case would be skipped.
    std::vector<std::string> args = {"tickard"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    read_command_line(args, t.ctx);
    // Cases with an empty text thus also prove that their words raise no warning.
    EXPECT_EQ(t.err.str(), c.err);
    EXPECT_EQ(t.out.str(), "");
    c.check(t.ctx);
  }
}

// Has no field for standard error, because in these cases nothing may be printed at all.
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
         // None of these letters is in `kVisitorLetters`, so each is dropped before it reaches a
         // flag. The -d among them would also show up as a trace on standard error.
         EXPECT_EQ(o.make_mode + o.local_use + o.publish + o.elaborate + o.compile_only + o.debug + o.warnings +
                       o.show_version,
                   0);
         // Neither the -h nor the unknown -q may raise a help flag, or a visitor could get the
         // usage instead of the page.
         EXPECT_EQ(o.help_request, 0);
         // The command line's own words end right after the first name, so "b.tks" is a visitor's
         // word and cannot be taken as a name.
         EXPECT_EQ(o.script_name, std::optional<std::string>("a.tks"));
       }},
      {"the visit's own letters, one word or several",
       {"a.tks", "-i5gnorst", "-amz"},
       [](const RunContext& c) {
         const RunOptions& o = c.options;
         EXPECT_EQ(c.state.advance, 0);
         EXPECT_EQ(o.digits_override, 5u);
         // These are g, n, o, r, s and t of the first word; its i and 5 are checked above.
         EXPECT_EQ(o.gallery + o.no_compile + o.omit_separators + o.no_redirect + o.not_silent + o.text_output,
                   6);
         EXPECT_EQ(o.display_request, kShowDate | kShowTime | kShowZone);
       }},
      {"a word mixing both kinds keeps the visit's letters only",
       {"a.tks", "-kitl", "-k -d"},  // a server decodes %20 into the word
       [](const RunContext& c) {
         // Letters are filtered one by one, not by word: "-kitl" loses k and l but keeps i and t.
         // In "-k -d" the blank and the inner dash are dropped like any other letter that is not
         // the visitor's.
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
         // The visitor's words are read last, so -IT undoes the -it that stands before the name.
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
  // Only the presence of the variable counts, so an empty value must mark a web server just as
  // "CGI/1.1" does.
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

struct SourcesCase {
  std::string name;
  // Given to the test directly, as no script file is read here.
  std::vector<std::string> script_line;          ///< the "#!" line's words after the program
  std::vector<std::string> args;                 ///< without the program name
  std::map<std::string, std::string> env;        ///< besides nothing
  bool name_given_apart = false;                 ///< a resident process's request names the script
  std::string err;                               ///< warnings and, with -d, the trace of the sources
  std::function<void(const RunContext&)> check;  ///< the options that must result
};

// Sets no query, so the visitor's words would be those after the script's name.
const std::map<std::string, std::string> kWebServer = {{"GATEWAY_INTERFACE", "CGI/1.1"}};

// Once a query is set, the words after the name are no longer read, even if the query yields no
// words.
std::map<std::string, std::string> web_query(const std::string& query) {
  return {{"GATEWAY_INTERFACE", "CGI/1.1"}, {"QUERY_STRING", query}};
}

// The "#!" line's options first, then the command line's own, then the
// visitor's: each may undo what an earlier one set, and each applies once.
TEST(CommandLine, OptionsOfEverySourceApplyOnceInOrder) {
  const std::vector<SourcesCase> cases = {
      {"the \"#!\" line's options in the interpreter form",
       {"-t", "-l"},
       {"a.tks"},
       kWebServer,
       false,
       "",
       [](const RunContext& c) { EXPECT_EQ(c.options.text_output + c.options.local_use, 2); }},
      {"passed on by the system as one word, they apply once without a warning",
       {"-t", "-q"},
       {"-t -q", "a.tks"},
       kWebServer,
       false,
       "TKS Warning: Ignoring unknown option `-q'.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.text_output, 1); }},
      {"passed on as separate words, too",
       {"-t", "-q"},
       {"-t", "-q", "a.tks"},
       {},
       false,
       "TKS Warning: Ignoring unknown option `-q'.\n",
       [](const RunContext& c) { EXPECT_EQ(c.options.text_output, 1); }},
      {"the command line's own options come after the line's",
       {"-tm"},
       {"-T", "a.tks"},
       {},
       false,
       "",
       [](const RunContext& c) {
         // "-T" differs from the line's "-tm", so it is not set aside as a repeat of the line; it
         // is read after the line and clears t, while m stays.
         EXPECT_EQ(c.options.text_output, 0);
         EXPECT_EQ(c.options.display_request, kShowTime);
       }},
      {"publishing by hand keeps the line's time request out of the way, and the line's other options",
       {"-mt"},
       {"-p", "a.tks"},
       {},
       false,
       "",
       [](const RunContext& c) {
         EXPECT_EQ(c.options.publish, 1);
         // While -p is in force, a, m and z are passed over in the line's words; the t of the same
         // word still applies.
         EXPECT_EQ(c.options.display_request, 0);
         EXPECT_EQ(c.options.text_output, 1);
       }},
      {"a publish turned off again leaves the line's time request in force",
       {"-m"},
       {"-pP", "a.tks"},
       {},
       false,
       "",
       [](const RunContext& c) {
         // The check for publishing follows the letters in order, so the P after p ends it and the
         // line's m is read as usual.
         EXPECT_EQ(c.options.publish, 0);
         EXPECT_EQ(c.options.display_request, kShowTime);
       }},
      {"only the line's words that begin with a dash",
       {"x", "5", "-a"},
       {"a.tks"},
       {},
       false,
       "",
       [](const RunContext& c) {
         // The line's "5" has no dash and is skipped, though the same word on the command line
         // would set the count.
         EXPECT_EQ(c.options.count_override, -1);
         EXPECT_EQ(c.options.display_request, kShowDate);
       }},
      {"the visitor's words come from the query, not a second time from the arguments",
       {"-t"},
       {"a.tks", "-T", "77"},
       web_query("-i+-o"),
       false,
       "",
       [](const RunContext& c) {
         EXPECT_EQ(c.state.advance, 0);
         EXPECT_EQ(c.options.omit_separators, 1);
         // "-T" and "77" stand after the name, outside the command line's own words, and with a
         // query present they are not the visitor's either. Read as arguments they would clear
         // this flag and set the count to 77.
         EXPECT_EQ(c.options.text_output, 1);
         EXPECT_EQ(c.options.count_override, -1);
       }},
      {"a query with \"=\" gives no words",
       {},
       {"a.tks"},
       web_query("-i+v=3"),
       false,
       "",
       [](const RunContext& c) { EXPECT_EQ(c.state.advance, 1); }},
      {"the visitor may undo the author's visit letters, not the others",
       {"-ltm"},
       {"a.tks"},
       web_query("-L+-T+-M"),
       false,
       "",
       [](const RunContext& c) {
         // l is not a visitor's letter, so its capital is dropped too and the author's setting
         // stands.
         EXPECT_EQ(c.options.local_use, 1);
         EXPECT_EQ(c.options.text_output + static_cast<int>(c.options.display_request), 0);
       }},
      {"the query is not read without a web server",
       {},
       {"a.tks"},
       {{"QUERY_STRING", "-i"}},
       false,
       "",
       [](const RunContext& c) { EXPECT_EQ(c.state.advance, 1); }},
      {"a resident process's own options are the admin's, read in full, after the line's but its -l",
       {"-tl"},
       {"-dw", "-T", "-k"},
       web_query("-k+-i"),
       true,
       "a.tks: TKS Debug: Options from the `#!' line: -t.\n"
       "a.tks: TKS Debug: Options from the command line: -dwTk.\n"
       "a.tks: TKS Debug: Options from the query: -i.\n",
       [](const RunContext& c) {
         // The -d comes from the command line, yet the "#!" line is traced as well, because the
         // sources are reported after all of them have been read. The k is the admin's; the
         // visitor's own -k is dropped.
         EXPECT_EQ(c.options.debug + c.options.warnings + c.options.make_mode, 3);
         // The line's t is undone by the later -T, and its l is passed over because the name is
         // given apart.
         EXPECT_EQ(c.options.text_output + c.options.local_use, 0);
         EXPECT_EQ(c.state.advance, 0);
       }},
      {"the trace says what each source set, shortly",
       {"-d", "-t"},
       {"-t", "a.tks"},
       web_query("-iIi+-55+-3+-qk+12+9"),
       false,
       "a.tks: TKS Debug: Options from the `#!' line: -dt.\n"
       "a.tks: TKS Debug: Options from the command line: -t.\n"
       "a.tks: TKS Debug: Options from the query: -i3 9.\n",
       [](const RunContext& c) {
         // The trace keeps the last letter of each option and treats all digits as one: from i, I,
         // i, 5, 5, 3 the walk from the end keeps 3 and the last i, giving "-i3". The number shown
         // is the last one, 9 after 12.
         EXPECT_EQ(c.options.digits_override, 3u);
         EXPECT_EQ(c.options.count_override, 9);
       }},
  };
  for (const SourcesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Context t;
    for (const auto& [name, value] : c.env) t.env.set(name, value);
    std::vector<std::string> args = {"tickard"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Stands in for the request that names the script; it must be set before reading, which takes
    // a name from the words only when there is none.
    if (c.name_given_apart) t.ctx.options.script_name = "a.tks";
    CommandLine command_line = sort_command_line(args, t.env, c.name_given_apart);
    // Has to come between sorting, which finds the name, and reading. For "-t -q" it splits the
    // word at the blank, finds the line's two words and moves `own_from` to the name, so that -q
    // warns once and not twice.
    set_aside_script_line(command_line, c.script_line);
    read_options(command_line, c.script_line, visitor_words(command_line, t.env), t.ctx);
    EXPECT_EQ(t.err.str(), c.err);
    EXPECT_EQ(t.out.str(), "");
    EXPECT_EQ(t.ctx.options.script_name, std::optional<std::string>("a.tks"));
    c.check(t.ctx);
  }
}

TEST(CommandLine, HelpIsSeenBeforeTheScriptIsOpened) {
  // Letters may be combined, as in "-vh", and spread over several words; the last h or H decides.
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{"tickard", "-h", "a.tks"}, true},
      {{"tickard", "-vh", "-l", "a.tks"}, true},
      {{"tickard", "-h", "-H", "a.tks"}, false},
      {{"tickard", "a.tks"}, false},
  };
  for (const auto& [args, asked] : cases) {
    SCOPED_TRACE(args[1]);
    MapEnvironment env;
    EXPECT_EQ(asks_for_help(sort_command_line(args, env, false)), asked);
  }
  // A visitor's -h is no help request.
  MapEnvironment web(std::map<std::string, std::string>{{"GATEWAY_INTERFACE", "CGI/1.1"}});
  // The name at index 1 ends the command line's own words, so the -h at index 2 is not looked at.
  EXPECT_FALSE(asks_for_help(sort_command_line({"tickard", "a.tks", "-h"}, web, false)));
}

TEST(CommandLine, ByHandWordsAfterTheNameAreStillOptions) {
  Context t;
  // Without the gateway variable all words belong to the command line: -k takes effect and -q is
  // reported, where a visitor's would both be dropped silently.
  read_command_line({"tickard", "a.tks", "-k", "-q"}, t.ctx);
  EXPECT_EQ(t.ctx.options.make_mode, 1);
  EXPECT_EQ(t.err.str(), "TKS Warning: Ignoring unknown option `-q'.\n");
}

TEST(CommandLine, WarnsWhateverWarningsSay) {
  Context t;
  read_command_line({"tickard", "-W", "-", "-?"}, t.ctx);
  // The number in the first message is the word's index with the program as 0, so the dash after
  // "-W" is argument 2.
  EXPECT_EQ(t.err.str(),
            "TKS Warning: Dangling dash in command line argument 2.\n"
            "TKS Warning: Ignoring unknown option `-?'.\n");
}

TEST(CommandLine, NoCompileCancelsPublish) {
  Context t;
  read_command_line({"tickard", "-np", "a.tks"}, t.ctx);
  apply_option_rules(t.ctx);
  // The rules test -n first, and that branch skips all that publishing would turn on, so the
  // settings below stay off.
  EXPECT_EQ(t.ctx.options.publish, 0);
  EXPECT_EQ(t.ctx.state.portable, 0);
  EXPECT_EQ(t.ctx.options.compile_only, 0);
}

TEST(CommandLine, PublishImpliesPortableCompileOnlyElaborate) {
  // The base name is what follows the last slash: the whole name when there is none, and nothing
  // for "dir/".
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
  // No script name and no -p are given: the rule for -l stands apart from the publishing rules and
  // needs neither.
  read_command_line({"tickard", "-l"}, t.ctx);
  apply_option_rules(t.ctx);
  EXPECT_EQ(t.ctx.options.not_silent, 1);
  EXPECT_EQ(t.ctx.options.no_redirect, 1);
}

}  // namespace
}  // namespace tks
