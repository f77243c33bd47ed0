#include "driver/run_sequence.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <memory>

#include "driver/background_command.h"
#include "driver/clock_values.h"
#include "driver/command_line.h"
#include "driver/cookie_jar.h"
#include "driver/option_words.h"
#include "driver/script_file.h"
#include "driver/user_name.h"
#include "driver/version_text.h"
#include "make/custom_defaults.h"
#include "render/render_counter.h"
#include "script/char_stream.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "writer/script_writer.h"

namespace tks {

namespace {

std::int64_t& count_of(RunContext& ctx) { return ctx.state.vars[kVarCount]; }

std::int64_t wrap_add(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

void use_count_override(RunContext& ctx) {
  if (ctx.options.count_override >= 0) count_of(ctx) = ctx.options.count_override;
}

void override_min_digits(RunContext& ctx) {
  if (ctx.options.digits_override == 0) return;
  ctx.state.min_digits = static_cast<int>(ctx.options.digits_override);
  ctx.printer.report_debug("Overriding minimum digits: %i", ctx.state.min_digits);
}

void drop_redirect_and_silence(RunContext& ctx) {
  if (ctx.options.no_redirect) ctx.state.redirect_url.reset();
  if (ctx.options.not_silent) ctx.state.silent = 0;
}

void clean_up(RunContext& ctx) {
  ctx.state.clean_up();
  ctx.cookies = CookieJar{};
}

/// The status a web server gets for a script that cannot be opened, so its
/// access log shows the failure: missing, refused, or the server's own fault.
/// A server that starts a CGI program answers a missing script itself; one
/// that hands requests to a resident process learns of it only from there.
const char* unopenable_status_line(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return "Status: 404 Not Found\n";
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO:
      return "Status: 403 Forbidden\n";
    default:
      return "Status: 500 Internal Server Error\n";
  }
}

/// A script that cannot be opened: the reason in perror form, then the
/// counter drawn from the built-in defaults unless run by hand; a resident
/// process's request (`with_status`) gets the status first.
int answer_unopenable_script(RunContext& ctx, int error, bool with_status) {
  ctx.printer.write_system_error(*ctx.options.script_name, error);
  if (error == EACCES || error == EPERM) {
    // "Permission denied" alone does not say whose permission is missing.
    const EffectiveUser user = effective_user();
    ctx.printer.write_straight("TKS Error: The script must be readable and writable by " + user.description +
                               ", the user tickard runs as: run `chown " + user.owner +
                               "' on it (and `chmod u+rw'), or give that user write permission.\n");
  }
  if (!ctx.options.local_use) {
    ctx.printer.report_debug("Attempting to produce default GIF output");
    if (with_status) ctx.out << unopenable_status_line(error);
    use_count_override(ctx);
    override_min_digits(ctx);
    drop_redirect_and_silence(ctx);
    ctx.options.display_request = 0;
    render_counter(ctx);
  }
  clean_up(ctx);
  return 2;
}

/// Opens, locks and reads the named script; 0 or the errno that stops the visit.
int open_script(ScriptFile& file, const std::string& name, std::string& text) {
  const int error = file.open(name);
  if (error != 0) return error;
  // Without a lock (a file system that offers none) the visit is still answered;
  // a script replaced meanwhile by one that cannot be opened is not.
  const int lock_error = file.lock();
  if (!file.is_open()) return lock_error;
  return file.read_all(text);
}

/// All of a script given on standard input; a read error ends it early.
std::string read_standard_input(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

int parse(RunContext& ctx, std::string text) {
  ctx.printer.report_debug("Entering the parser");
  Lexer lexer(ctx, std::make_unique<StringCharStream>(std::move(text)));
  return parse_script(ctx, lexer);
}

/// The rules that settle what this run does once the script has spoken.
void settle_after_parse(RunContext& ctx) {
  ScriptState& s = ctx.state;
  RunOptions& o = ctx.options;
  if (s.print_text && (o.count_override >= 0 || o.publish)) {
    s.print_text.reset();
    s.print_sets_count = 0;
  }
  if (s.print_text || (s.nocompile && !o.publish) || o.make_mode || o.display_request != 0) o.no_compile = 1;
  if (o.make_mode) o.compile_only = 1;
  if (s.print_sets_count && s.print_text) {
    count_of(ctx) = static_cast<std::int64_t>(std::strtoull(s.print_text->c_str(), nullptr, 0));
    s.print_text.reset();
  }
}

void settle_clock_and_reset(RunContext& ctx) {
  ctx.clock = compute_clock_values(ctx.state, ctx.clock.now);
  if (reset_is_due(ctx.state, ctx.clock)) count_of(ctx) = 1;
}

/// A script that did not parse is never rewritten; it is still drawn unless -c.
int answer_failed_parse(RunContext& ctx, ScriptFile& file) {
  file.close();
  if (ctx.options.compile_only) return 1;
  ctx.printer.report_debug("Skipping the compiler");
  ctx.printer.report_debug("Entering the interpreter");
  use_count_override(ctx);
  render_counter(ctx);
  ctx.printer.report_debug("Done interpreting");
  return 1;
}

void take_count_from_command_line(RunContext& ctx) {
  if (ctx.state.secure != 0 || ctx.options.count_override < 0) return;
  if (ctx.options.warnings) {
    ctx.printer.write_straight(format_text("TKS Warning: Changing count from %" PRIu64 " to %" PRIu64 ".\n",
                                           static_cast<std::uint64_t>(count_of(ctx)),
                                           static_cast<std::uint64_t>(ctx.options.count_override)));
  }
  count_of(ctx) = ctx.options.count_override;
}

/// Writes the new script text to standard output, or into the file.
void store_script_text(RunContext& ctx, ScriptFile& file, const std::string& text) {
  if (!file.is_open()) {
    ctx.out.write(text);
    return;
  }
  const RewriteResult result = file.rewrite(text);
  if (result.left_alone) {
    ctx.printer.report_debug("Leaving the script alone (%s); this visit was not counted", result.left_alone->c_str());
    // The stored count did not move: the background command must see that too.
    ctx.options.no_compile = 1;
    return;
  }
  if (result.way == RewriteWay::kReplaced) {
    ctx.printer.report_debug("Replaced the script by a new file");
  } else {
    ctx.printer.report_debug("Rewriting the script in place: %s", result.why_in_place.c_str());
  }
  if (!result.failure) return;
  ctx.printer.write_straight("TKS Error: Could not rewrite " + *ctx.options.script_name + " (" +
                             *result.failure +
                             "); the script is unchanged and this visit was not counted.\n");
  // The stored count did not move: the background command must see that too.
  ctx.options.no_compile = 1;
}

void compile(RunContext& ctx, ScriptFile& file) {
  ctx.printer.report_debug("Entering the compiler");
  take_count_from_command_line(ctx);
  if (ctx.options.no_redirect && ctx.state.redirect_mode > 0) ctx.state.advance = 0;
  if (ctx.state.advance == 1) evaluate_inhibitors(ctx);
  settle_before_writing(ctx);
  store_script_text(ctx, file, write_script(ctx));
  ctx.printer.report_debug("Returned from the compiler");
}

void rewrite_script(RunContext& ctx, ScriptFile& file) {
  // A published script goes to standard output; the file itself stays as it is.
  if (ctx.options.publish) file.close();
  if (ctx.options.no_compile) {
    ctx.printer.report_debug("Skipping compilation (`-n' selected)");
  } else {
    compile(ctx, file);
  }
  file.close();
}

void draw(RunContext& ctx) {
  if (ctx.options.compile_only) {
    ctx.printer.report_debug("Skipping interpretation (`-c' selected)");
    return;
  }
  ctx.printer.report_debug("Entering the interpreter");
  override_min_digits(ctx);
  use_count_override(ctx);
  drop_redirect_and_silence(ctx);
  render_counter(ctx);
  ctx.printer.report_debug("Done interpreting");
}

int count_and_answer(RunContext& ctx, ScriptFile& file) {
  rewrite_script(ctx, file);
  ScriptState& s = ctx.state;
  if (s.sigma_mode) count_of(ctx) = wrap_add(s.increment, s.sigma_mean);
  // -l with -n is an author checking a script by hand, which must change nothing.
  const bool checking = ctx.options.local_use && ctx.options.no_compile;
  if (s.fork_command && !ctx.options.make_mode && !ctx.options.publish && !checking) {
    start_background_command(ctx);
  } else if (s.fork_command && checking) {
    ctx.printer.report_debug("Not starting the background command (`-l' with `-n')");
  }
  draw(ctx);
  if (ctx.options.make_mode) write_custom_defaults(ctx);
  return 0;
}

}  // namespace

int run_visit(RunContext& ctx, const std::vector<std::string>& args, std::int64_t now, int standard_input) {
  ctx.clock.now = now;
  ctx.state.random_seed = 0u - static_cast<std::uint64_t>(now);
  const bool name_given_apart = ctx.options.script_name.has_value();
  CommandLine command_line = sort_command_line(args, ctx.env, name_given_apart);
  const std::optional<std::string> name = name_given_apart ? ctx.options.script_name : command_line.script_name();

  // The script is read before any option applies: its "#!" line's options
  // come first, and decide what is done as if the system had passed them on.
  ScriptFile file(ctx.file_size_signal_caught);
  std::string text;
  int open_error = 0;
  std::vector<std::string> script_line;
  if (name && !asks_for_help(command_line)) {
    open_error = open_script(file, *name, text);
    if (open_error == 0) script_line = script_line_words(text);
    if (!name_given_apart) set_aside_script_line(command_line, script_line);
  }
  read_options(command_line, script_line, visitor_words(command_line, ctx.env), ctx);
  if (const std::optional<int> status = show_version_and_usage(ctx)) return *status;
  apply_option_rules(ctx);

  if (open_error != 0) return answer_unopenable_script(ctx, open_error, name_given_apart);
  if (!name) text = read_standard_input(standard_input);
  const int parse_result = parse(ctx, std::move(text));
  settle_after_parse(ctx);
  settle_clock_and_reset(ctx);
  if (ctx.state.rule_flags != 0) look_into_cookie_jar(ctx);

  const int status = parse_result != 0 ? answer_failed_parse(ctx, file) : count_and_answer(ctx, file);
  clean_up(ctx);
  ctx.printer.report_debug("Done. Returning (%i) to system", status);
  return status;
}

}  // namespace tks
