#include "tests/e2e_case.h"

#include <gd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/fastcgi_run.h"
#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace tks::e2e {

namespace {

namespace fs = std::filesystem;

/// How long a file that a background command writes is waited for.
constexpr int kFileWaitMs = 20000;

/// The stamp tickard writes for a visit at `t` with TZ=UTC.
std::string stamp_line(long t) {
  const std::time_t when = t;
  std::tm tm{};
  gmtime_r(&when, &tm);
  const long week = (t - 863913600L) / 604800L;
  return "@ " + std::to_string(tm.tm_year) + " " + std::to_string(tm.tm_mon) + " " +
         std::to_string(tm.tm_mday) + " " + std::to_string(week);
}

/// The date of `t` as picture headers write it.
std::string http_date(long t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t when = t;
  std::tm tm{};
  gmtime_r(&when, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

/// Replaces each `{NAME:SECONDS}` in `text` by `fill(now + SECONDS)`.
template <typename Fill>
void replace_shifted(std::string& text, const std::string& name, long now, Fill fill) {
  const std::regex shifted("\\{" + name + ":(-?[0-9]+)\\}");
  std::smatch m;
  while (std::regex_search(text, m, shifted)) {
    text.replace(static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)),
                 fill(now + std::stol(m[1].str())));
  }
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void make_script(const E2eCase& c, const fs::path& dir, long now) {
  const fs::path script = dir / kScriptName;
  if (c.script_is_directory) {
    fs::create_directory(script);
    return;
  }
  for (const auto& [name, text] : c.given) {
    std::ofstream(dir / name, std::ios::binary) << expand(text, now, dir.string());
  }
  if (!c.script) return;
  { std::ofstream(script, std::ios::binary) << expand(*c.script, now, dir.string()); }
  fs::permissions(script, fs::perms(c.script_mode));
}

std::vector<std::string> expand_all(const std::vector<std::string>& texts, long now, const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& text : texts) out.push_back(expand(text, now, dir));
  return out;
}

/// What tickard answers with the same options when the script does not exist.
std::string default_output(const RunSetup& setup) {
  RunSetup reference = setup;
  reference.as_other_user = false;
  for (std::string& arg : reference.args) {
    if (arg == kScriptName) arg = "no-such-script.tks";
  }
  return run_program(reference).out;
}

/// `response` without the header lines that carry the time of the run.
std::string without_dates(const std::string& response) {
  static const std::regex dated("(Last-Modified|Expires): [^\n]*\n");
  return std::regex_replace(response, dated, "$1: (the time)\n");
}

/// Whether `actual` is `expected` filled in for the start or the end of the run.
bool matches_either(const std::string& expected, const std::string& actual, long start, long end,
                    const std::string& dir) {
  return actual == expand(expected, start, dir) || actual == expand(expected, end, dir);
}

/// The picture of a GIF as rows of '#' (dark) and '.' (light); empty when it does not decode.
std::vector<std::string> gif_rows(const std::string& gif) {
  std::vector<std::string> rows;
  gdImagePtr picture = gdImageCreateFromGifPtr(static_cast<int>(gif.size()), const_cast<char*>(gif.data()));
  if (picture == nullptr) return rows;
  for (int y = 0; y < gdImageSY(picture); ++y) {
    std::string row;
    for (int x = 0; x < gdImageSX(picture); ++x) {
      const int c = gdImageGetPixel(picture, x, y);
      row += gdImageRed(picture, c) + gdImageGreen(picture, c) + gdImageBlue(picture, c) < 384 ? '#' : '.';
    }
    rows.push_back(row);
  }
  gdImageDestroy(picture);
  return rows;
}

/// Checks standard output: all of it, or the part before the GIF and then the GIF's picture.
void check_output(const E2eCase& c, const std::string& out, long start, long end, const std::string& dir) {
  std::string before_gif = out;
  if (!c.gif.empty()) {
    const size_t at = out.find("GIF8");
    ASSERT_NE(at, std::string::npos) << "no GIF in: " << out;
    before_gif = out.substr(0, at);
    EXPECT_EQ(gif_rows(out.substr(at)), c.gif);
  }
  if (!matches_either(c.out, before_gif, start, end, dir)) {
    EXPECT_EQ(before_gif, expand(c.out, start, dir));
  }
}

void check_files(const E2eCase& c, const fs::path& dir, long start, long end) {
  for (const auto& [name, expected] : c.files) {
    SCOPED_TRACE("file " + name);
    const fs::path path = dir / name;
    // A background command may still be writing it.
    std::string actual;
    for (int waited = 0; waited < kFileWaitMs; waited += 20) {
      if (fs::exists(path)) {
        actual = read_file(path);
        if (matches_either(expected, actual, start, end, dir.string())) break;
      }
      const timespec pause{0, 20000000};
      nanosleep(&pause, nullptr);
    }
    EXPECT_EQ(actual, expand(expected, start, dir.string()));
  }
}

/// Every file the run left that the case does not name.
void check_no_other_files(const E2eCase& c, const fs::path& dir) {
  std::vector<std::string> unexpected;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == kScriptName || c.given.count(name) != 0 || c.files.count(name) != 0) continue;
    unexpected.push_back(name);
  }
  EXPECT_EQ(unexpected, std::vector<std::string>{}) << "files the run must not write";
}

/// Set in the environment of the tests, runs every web visit of the table
/// through a resident tickard instead, with the same expectations.
constexpr const char* kThroughFastCgi = "TKS_E2E_THROUGH_FASTCGI";

/// A visit as a web server makes it: the script's name last, options (as a
/// "#!" line gives them) before it, nothing to read.
bool is_web_visit(const E2eCase& c) {
  return !c.direct && !c.args.empty() && c.args.back() == kScriptName &&
         std::count(c.args.begin(), c.args.end(), kScriptName) == 1 && c.input.empty() && !c.file_size_limit &&
         !c.as_other_user;
}

}  // namespace

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}


std::string expand(const std::string& text, long now, const std::string& dir) {
  std::string out = text;
  replace_all(out, "{tickard}", TICKARD_PATH);
  replace_all(out, "{countdown}", COUNTDOWN_PATH);
  replace_all(out, "{dir}", dir);
  replace_all(out, "{stamp}", stamp_line(now));
  replace_shifted(out, "stamp", now, stamp_line);
  replace_shifted(out, "date", now, http_date);
  const std::time_t when = now;
  std::tm tm{};
  gmtime_r(&when, &tm);
  replace_all(out, "{year}", std::to_string(tm.tm_year + 1900));
  return out;
}

std::map<std::string, std::string> base_environment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> env = {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"TZ", "UTC"}};
  for (const auto& [name, value] : extra) env[name] = value;
  return env;
}

void run_case(const E2eCase& c) {
  const bool through_fastcgi = std::getenv(kThroughFastCgi) != nullptr;
  if (through_fastcgi && !is_web_visit(c)) return;
  SCOPED_TRACE(c.name);
  // Reachable for a run with the ids of nobody.
  const testing::ScopedTempDir dir("tks-e2e", fs::perms(0755));
  const std::string dir_text = dir.path().string();
  const long start = static_cast<long>(std::time(nullptr));
  make_script(c, dir.path(), start);
  const fs::path script = dir.path() / kScriptName;
  const std::string before = c.script ? read_file(script) : "";

  RunSetup setup;
  setup.program = c.direct ? script.string() : TICKARD_PATH;
  setup.args = expand_all(c.args, start, dir_text);
  setup.env = base_environment(c.env);
  for (auto& [name, value] : setup.env) value = expand(value, start, dir_text);
  setup.input = expand(c.input, start, dir_text);
  setup.work_dir = dir_text;
  setup.as_other_user = c.as_other_user;
  if (c.file_size_limit) setup.file_size_limit = *c.file_size_limit;
  // A resident process takes the options on its own command line, for every request.
  const ProgramRun run = through_fastcgi ? run_through_fastcgi(setup, kScriptName) : run_program(setup);
  const long end = static_cast<long>(std::time(nullptr));

  EXPECT_EQ(run.status, c.status);
  if (c.out_is_default_output) {
    EXPECT_EQ(without_dates(run.out), without_dates(default_output(setup)));
  } else {
    check_output(c, run.out, start, end, dir_text);
  }
  if (!matches_either(c.err, run.err, start, end, dir_text)) {
    EXPECT_EQ(run.err, expand(c.err, start, dir_text));
  }
  if (c.script && !c.script_is_directory) {
    const std::string after = read_file(script);
    if (!c.rewritten) {
      EXPECT_EQ(after, before) << "the script must stay as it was";
    } else if (!matches_either(*c.rewritten, after, start, end, dir_text)) {
      EXPECT_EQ(after, expand(*c.rewritten, start, dir_text));
    }
    struct stat st;
    ASSERT_EQ(stat(script.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.script_mode) << "the permissions must stay";
  }
  check_files(c, dir.path(), start, end);
  if (c.no_other_files) check_no_other_files(c, dir.path());
}

}  // namespace tks::e2e
