// The in-process phases of a visit, each on its own: lex+parse, write (the
// rewritten script text) and render (pictures loaded, laid out, GIF encoded).
//
//   tickard_bench [--benchmark_filter=...]
//
// Scripts: a 20-line counter, a 2,000-line script with includes and comments,
// a 20-digit framed counter with group separators, and a clock.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "driver/clock_values.h"
#include "driver/command_line.h"
#include "render/render_counter.h"
#include "script/char_stream.h"
#include "script/environment.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "script/run_context.h"
#include "writer/script_writer.h"

namespace {

/// A fixed moment, so that every run draws the same clock.
constexpr std::int64_t kNow = 1700000000;

/// Swallows everything written to it, the way /dev/null does.
/// Takes the answer and forgets it, as /dev/null would.
class NullSink final : public tks::ByteSink {
 public:
  void write(std::string_view) override {}
};

std::string pix_line() { return std::string("#/ \"") + TICKARD_PIX_DIR + "\" gif\n"; }

/// 20 lines: comments, the picture directory and a few settings.
std::string counter_script() {
  std::string s = "#!/usr/local/bin/tickard\n# A plain counter with a few settings.\n#\n";
  s += pix_line();
  s += "# layout\nkern 1\npad 2\nalign center\n# text\ngroup 3 commas\nmindigits 5\n";
  s += "# counting\nincrement 1\n# the rest are defaults\n#\n#\n#\n#\ncount = 1234\n";
  return s;
}

/// Lines of comments and statements for the large script; `tag` tells the files apart.
std::string filler_lines(int lines, const std::string& tag) {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    switch (i % 4) {
      case 0:
        s += "# " + tag + " comment line " + std::to_string(i) + ", explaining the next setting\n";
        break;
      case 1:
        s += "a = " + std::to_string(i) + " * 3 + (b - 1)\n";
        break;
      case 2:
        s += "kern " + std::to_string(i % 5) + "\n";
        break;
      default:
        s += "group 3 commas\n";
        break;
    }
  }
  return s;
}

/// A folder of its own for the included files, removed at exit.
struct ScratchFolder {
  ScratchFolder() {
    path = std::filesystem::temp_directory_path() / ("tickard-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;  ///< the folder
};

/// 2,000 lines: 1,000 of its own and four included files of 250 lines each.
std::string large_script(const ScratchFolder& scratch) {
  std::string s = "#!/usr/local/bin/tickard\n" + pix_line();
  for (int part = 0; part < 4; ++part) {
    const std::filesystem::path file = scratch.path / ("part" + std::to_string(part) + ".tks");
    std::ofstream(file) << filler_lines(250, "included");
    s += filler_lines(250, "main");
    s += "include \"" + file.string() + "\"\n";
  }
  return s + "count = 98765\n";
}

std::string framed_script() {
  return "#!/usr/local/bin/tickard\n" + pix_line() +
         "frame button\npad 3\ngroup 3 commas\nmindigits 20\ncount = 12345678901234567890\n";
}

std::string clock_script() {
  return "#!/usr/local/bin/tickard -m\n" + pix_line() + "seconds\nframe shadow\n";
}

/// One run of a script, parsed and settled as a visit would have it.
struct ParsedRun {
  ParsedRun(const std::string& text, const std::vector<std::string>& args) : ctx(out, err, env) {
    tks::read_command_line(args, ctx);
    tks::apply_option_rules(ctx);
    tks::Lexer lexer(ctx, std::make_unique<tks::StringCharStream>(text));
    ok = tks::parse_script(ctx, lexer) == 0;
    ctx.clock = tks::compute_clock_values(ctx.state, kNow);
  }
  NullSink out;             ///< the run's standard output
  tks::StringSink err;      ///< the run's messages
  tks::MapEnvironment env;  ///< no variables set
  tks::RunContext ctx;      ///< the run
  bool ok = false;          ///< the script parsed
};

ScratchFolder& scratch() {
  static ScratchFolder folder;
  return folder;
}

std::string script_for(int which) {
  switch (which) {
    case 0:
      return counter_script();
    case 1:
      return large_script(scratch());
    case 2:
      return framed_script();
    default:
      return clock_script();
  }
}

std::vector<std::string> args_for(int which) {
  if (which == 3) return {"tickard", "-m"};
  return {"tickard"};
}

const char* const kNames[] = {"counter20", "script2000", "framed20digits", "clock"};

void lex_parse(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string text = script_for(which);
  state.SetLabel(kNames[which]);
  for (auto _ : state) {
    ParsedRun run(text, args_for(which));
    if (!run.ok) state.SkipWithError("the script did not parse");
    benchmark::DoNotOptimize(run.ctx.state);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void write(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  ParsedRun run(script_for(which), args_for(which));
  state.SetLabel(kNames[which]);
  tks::settle_before_writing(run.ctx);
  for (auto _ : state) {
    std::string written = tks::write_script(run.ctx);
    benchmark::DoNotOptimize(written);
  }
}

void render(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string text = script_for(which);
  state.SetLabel(kNames[which]);
  for (auto _ : state) {
    // Drawing settles the Graphics it loads; each visit starts from a fresh parse.
    state.PauseTiming();
    auto run = std::make_unique<ParsedRun>(text, args_for(which));
    state.ResumeTiming();
    tks::render_counter(run->ctx);
    state.PauseTiming();
    const bool quiet = run->err.str().empty();
    run.reset();
    state.ResumeTiming();
    if (!quiet) state.SkipWithError("the renderer reported a problem");
  }
}

BENCHMARK(lex_parse)->DenseRange(0, 3);
BENCHMARK(write)->DenseRange(0, 2);
BENCHMARK(render)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
