// One counter, the same answer in every form a web server or a shell runs it
// in: a counter, a clock, a date and a text counter, each started through its
// "#!" line, through tickard as the interpreter, by hand and by a resident
// process, with and without the visitor's query words. Each cell is checked
// against a run by hand that gives every option on the command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fastcgi_run.h"
#include "tests/e2e_case.h"
#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace tks::e2e {
namespace {

namespace fs = std::filesystem;

/// A kind of counter: the option on its "#!" line.
struct Kind {
  std::string name;
  std::string option;  ///< on the "#!" line; empty for a plain counter
  bool counts = true;  ///< whether a visit moves the stored count
};

const std::vector<Kind> kKinds = {
    {"counter", "", true}, {"clock", "-m", false}, {"date", "-a", false}, {"text counter", "-t", true}};

/// A query and what it must do.
struct Query {
  std::string query;
  std::vector<std::string> as_options;  ///< the same effect given on the command line by hand
  bool visitor_only = false;            ///< its words mean more on a command line: no by-hand cell
};

const std::vector<Query> kQueries = {
    {"", {}},
    {"-i", {"-i"}},
    {"-5", {"-5"}},
    {"-k", {}, true},
    {"-l", {}, true},
    {"-p", {}, true},
    {"v=3", {}, true},
};

/// The words Apache passes after the script for a query without "=".
std::vector<std::string> argument_words(const std::string& query) {
  std::vector<std::string> words;
  if (query.empty() || query.find('=') != std::string::npos) return words;
  std::stringstream parts(query);
  for (std::string word; std::getline(parts, word, '+');) words.push_back(word);
  return words;
}

std::map<std::string, std::string> base_env() { return {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"TZ", "UTC"}}; }

std::map<std::string, std::string> web_env(const std::string& query) {
  std::map<std::string, std::string> env = base_env();
  env["GATEWAY_INTERFACE"] = "CGI/1.1";
  env["QUERY_STRING"] = query;
  env["REQUEST_METHOD"] = "GET";
  return env;
}

/// One way of running a script: builds the run for the script at `script` and the query.
struct Form {
  std::string name;
  std::function<ProgramRun(const fs::path& script, const Query& query)> run;
  bool by_hand = false;  ///< not a web server: the query's words are given as options
};

ProgramRun run_in(const fs::path& script, const std::string& program, std::vector<std::string> args,
                  std::map<std::string, std::string> env) {
  RunSetup setup;
  setup.program = program;
  setup.args = std::move(args);
  setup.env = std::move(env);
  setup.work_dir = script.parent_path().string();
  return run_program(setup);
}

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const std::vector<Form>& forms() {
  static const std::vector<Form> all = {
      {"direct, as Apache starts it",
       [](const fs::path& s, const Query& q) {
         return run_in(s, s.string(), argument_words(q.query), web_env(q.query));
       }},
      {"direct, as lighttpd starts it",
       [](const fs::path& s, const Query& q) { return run_in(s, s.string(), {}, web_env(q.query)); }},
      {"interpreter, as Apache's wrapper starts it",
       [](const fs::path& s, const Query& q) {
         return run_in(s, TICKARD_PATH, with({s.string()}, argument_words(q.query)), web_env(q.query));
       }},
      {"interpreter, as lighttpd and fcgiwrap start it",
       [](const fs::path& s, const Query& q) {
         return run_in(s, TICKARD_PATH, {s.string()}, web_env(q.query));
       }},
      {"resident",
       [](const fs::path& s, const Query& q) {
         RunSetup setup;
         setup.program = TICKARD_PATH;
         setup.args = {s.string()};
         setup.env = web_env(q.query);
         setup.work_dir = s.parent_path().string();
         return run_through_fastcgi(setup, s.string());
       }},
      {"by hand",
       [](const fs::path& s, const Query& q) {
         return run_in(s, TICKARD_PATH, with({s.string()}, q.as_options), base_env());
       },
       true},
  };
  return all;
}

/// The script of `kind` with the count 41, executable, alone in a fresh folder.
fs::path make_script(const fs::path& dir, const Kind& kind) {
  const fs::path script = dir / "visits.tks";
  std::ofstream(script, std::ios::binary)
      << "#!" << TICKARD_PATH << (kind.option.empty() ? "" : " " + kind.option) << "\ncount = 41\n";
  fs::permissions(script, fs::perms(0755));
  return script;
}

/// What a run left: its answer without the header lines dated by the run, and the folder's files.
struct Outcome {
  int status = -1;
  std::string answer;
  std::string time;  ///< the Last-Modified line: the time of the answer
  std::string err;
  std::map<std::string, std::string> files;
};

Outcome outcome_of(const ProgramRun& run, const fs::path& dir) {
  static const std::regex dated("(Last-Modified|Expires): [^\n]*\n");
  static const std::regex modified("Last-Modified: [^\n]*\n");
  Outcome o;
  o.status = run.status;
  o.answer = std::regex_replace(run.out, dated, "$1: (the time)\n");
  std::smatch m;
  if (std::regex_search(run.out, m, modified)) o.time = m.str();
  o.err = run.err;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    o.files[entry.path().filename().string()] = read_file(entry.path());
  }
  return o;
}

/// The reference: by hand, the kind's option and the query's effect on the command line.
Outcome reference(const Kind& kind, const Query& query) {
  const testing::ScopedTempDir dir("tks-forms");
  const fs::path script = make_script(dir.path(), kind);
  std::vector<std::string> args;
  if (!kind.option.empty()) args.push_back(kind.option);
  args = with(args, query.as_options);
  args.push_back(script.string());
  return outcome_of(run_in(script, TICKARD_PATH, args, base_env()), dir.path());
}

Outcome run_cell(const Kind& kind, const Query& query, const Form& form) {
  const testing::ScopedTempDir dir("tks-forms");
  const fs::path script = make_script(dir.path(), kind);
  return outcome_of(form.run(script, query), dir.path());
}

/// How often a cell is run again when the clock moved on between it and its reference.
constexpr int kAttempts = 5;

TEST(EveryForm, SameAnswerForEveryKindAndQuery) {
  for (const Kind& kind : kKinds) {
    // What the reference must be, so a fault common to every form cannot hide.
    const Outcome plain = reference(kind, kQueries[0]);
    const std::string stored = kind.counts ? "count = 42\n" : "count = 41\n";
    EXPECT_TRUE(plain.files.at("visits.tks").ends_with(stored)) << kind.name << ": " << plain.files.at("visits.tks");
    if (kind.option == "-t") {
      EXPECT_EQ(plain.answer, "Content-Type: text/html\n\n41");
    } else {
      EXPECT_NE(plain.answer.find("Content-Type: image/gif\n\nGIF8"), std::string::npos) << kind.name;
    }
    for (const Query& query : kQueries) {
      for (const Form& form : forms()) {
        if (form.by_hand && query.visitor_only) continue;
        SCOPED_TRACE(kind.name + ", ?" + query.query + ", " + form.name);
        Outcome expected, actual;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
          expected = reference(kind, query);
          actual = run_cell(kind, query, form);
          if (actual.answer == expected.answer || actual.time == expected.time) break;
        }
        EXPECT_EQ(actual.status, expected.status);
        EXPECT_EQ(actual.answer, expected.answer);
        EXPECT_EQ(actual.err, "");
        EXPECT_EQ(actual.files, expected.files);
      }
    }
  }
}

}  // namespace
}  // namespace tks::e2e
