#include "tests/fuzz/round_trip.h"

#include <memory>

#include "script/char_stream.h"
#include "script/environment.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "script/run_context.h"
#include "writer/script_writer.h"

namespace tks::fuzz {

namespace {

struct Rewrite {
  bool parsed = false;  ///< the text parsed to its end
  std::string text;     ///< what the writer made of it
};

// One run's front end on `script`, with a fixed clock and no counting, so
// that two runs on equivalent scripts write the same text.
Rewrite parse_and_write(const std::string& script) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.state.random_seed = 12345;
  ctx.state.advance = 0;
  ctx.clock.now = 946684800;
  ctx.clock.now_tm.tm_year = 100;
  ctx.clock.now_tm.tm_mday = 1;
  Lexer lexer(ctx, std::make_unique<StringCharStream>(script));
  Rewrite result;
  result.parsed = parse_script(ctx, lexer) == 0;
  if (result.parsed && !ctx.options.no_compile) {
    settle_before_writing(ctx);
    result.text = write_script(ctx);
  }
  return result;
}

}  // namespace

std::optional<std::string> check_round_trip(const std::string& script) {
  const Rewrite first = parse_and_write(script);
  if (!first.parsed || first.text.empty()) return std::nullopt;
  const Rewrite second = parse_and_write(first.text);
  if (second.parsed && second.text == first.text) return std::nullopt;
  return "Round trip changed the script.\n--- first write:\n" + first.text +
         "\n--- second write (parsed: " + (second.parsed ? "yes" : "no") + "):\n" + second.text + "\n";
}

}  // namespace tks::fuzz
