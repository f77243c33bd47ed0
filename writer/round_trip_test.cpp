// The writer's core promise: a script read, written and read again holds the
// same settings, and writing it again gives the same text. Checked as a
// property over a table of varied scripts, in every writing mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "script/char_stream.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "script/tables.h"
#include "writer/quoting.h"
#include "writer/script_writer.h"

namespace tks {
namespace {

// The way a test run writes its script. ParsedRun turns the mode into the option and state fields
// that go with it; normal sets none of them.
enum WriteMode : int { WM_NORMAL, WM_PORTABLE, WM_ELABORATE, WM_PUBLISH };

const char* mode_name(WriteMode mode) {
  switch (mode) {
    case WM_NORMAL:
      return "normal";
    case WM_PORTABLE:
      return "portable";
    case WM_ELABORATE:
      return "-e";
    case WM_PUBLISH:
      return "-p";
  }
  return "?";
}

/// One run that has parsed a script, set up as the driver sets it up for `mode`.
struct ParsedRun {
  // Sets its inputs before parsing, since the script is evaluated as it is read. The clock is
  // fixed at 7 March 2024 (tm_year counts from 1900, tm_mon from 0), so two runs do not differ by
  // the date. The result of the parse is only stored; the caller has to check status and err
  // before relying on ctx.
  ParsedRun(const std::string& script, WriteMode mode) {
    ctx.options.warnings = 1;
    ctx.clock.now_tm.tm_year = 124;
    ctx.clock.now_tm.tm_mon = 2;
    ctx.clock.now_tm.tm_mday = 7;
    ctx.clock.week_number = 1450;
    // The same seed for every parse, so that a step range draws the same step.
    ctx.state.random_seed = 12345;
    if (mode == WM_PORTABLE) ctx.state.portable = 1;
    if (mode == WM_ELABORATE) ctx.options.elaborate = 1;
    if (mode == WM_PUBLISH) {
      ctx.options.publish = ctx.options.elaborate = ctx.options.compile_only = 1;
      ctx.options.script_base_name = "sample";
      ctx.state.portable = 1;
    }
    Lexer lexer(ctx, std::make_unique<StringCharStream>(script));
    status = parse_script(ctx, lexer);
    // As the run does before it writes the script.
    settle_before_writing(ctx);
  }

  // Must stay above ctx: members are built in the order they are declared, and ctx is built from
  // these three.
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
  int status = 0;  ///< parse_script's result
};

// One line per picture slot. Of the flags, only the array form is compared. A missing path prints
// as a marker, which keeps it apart from an empty one.
std::string describe_graphics(const ScriptState& s) {
  std::ostringstream d;
  for (int g = 0; g < kGraphicCount; ++g) {
    const GraphicDef& def = s.graphics[g];
    d << "graphic " << g << ": path=" << def.path.value_or("<none>") << " format=" << def.format
      << " array=" << ((def.flags & kGraphicArrayForm) != 0) << " rect=" << def.x << "," << def.y << ","
      << def.width << "," << def.height << " nodefault=" << s.nodefault[g] << "\n";
  }
  return d.str();
}

template <typename Array>
std::string join(const Array& values) {
  std::string text;
  for (const auto& v : values) text += std::to_string(v) + " ";
  return text;
}

/// Every setting a script can hold across a rewrite, one per line. The stamp,
/// the value stack and the variables a..d are left out: the stamp is this
/// visit's, and the others live only while the script is read.
std::string describe(const ScriptState& s) {
  std::ostringstream d;
  // Two values appear only where they count: the step when both ends of the range are equal, and
  // the mean in sigma mode. For a range such as [3, 2047] only the ends are compared, not the step
  // drawn from it.
  d << "count=" << s.vars[kVarCount] << "\nsigned=" << s.signed_count << "\nincrement=[" << s.increment_low
    << ", " << s.increment_high << "]"
    << (s.increment_low == s.increment_high ? " step " + std::to_string(s.increment) : "")
    << "\nsigma=" << s.sigma_mode << (s.sigma_mode ? " mean " + std::to_string(s.sigma_mean) : "")
    << "\nsecure=" << s.secure << "\nreset=" << s.reset << "\ntext_chars=" << join(s.text_chars)
    << "\nmin_digits=" << s.min_digits << "\ngroup=" << s.group_size << " " << s.group_separator
    << "\nreverse=" << s.reverse_digits << " " << s.reverse_commas << "\nseconds=" << s.seconds
    << "\nzone=" << s.time_zone << " " << s.zone_offset << "\n"
    << describe_graphics(s) << "frame=" << s.frame << "\npad=" << s.pad_top << " " << s.pad_bottom << " "
    << s.pad_left << " " << s.pad_right << "\nkern=" << join(s.kern) << "\nhalign=" << join(s.halign)
    << "\nhashift=" << join(s.hashift) << "\nvalign=" << join(s.valign) << "\nvashift=" << join(s.vashift)
    << "\nhshift=" << s.hshift_flag << " " << s.hshift << "\nvshift=" << s.vshift_flag << " " << s.vshift
    << "\nvertical=" << s.vertical << "\nbkg=" << s.bkg_red << " " << s.bkg_green << " " << s.bkg_blue
    << "\ninvis=" << s.invis_red << " " << s.invis_green << " " << s.invis_blue
    << "\ncolorize=" << s.colorize_red << " " << s.colorize_green << " " << s.colorize_blue
    << "\ntrans=" << s.trans << "\noptimize=" << s.optimize << "\nsilent=" << s.silent
    << "\nexpires=" << s.expires << "\nredirect=" << s.redirect_url.value_or("<none>") << " "
    << s.redirect_mode << "\nrule_flags=" << s.rule_flags << "\n";
  for (const InhibitRule& r : s.inhibit_list) {
    d << "inhibit " << r.action << " " << r.condition << " " << (r.op == RO_EXACT ? "=" : ":=") << " ["
      << r.name << "] [" << r.value << "] cookie=" << r.is_cookie << " from=" << r.is_from << "\n";
  }
  for (const RelayRule& r : s.relay_list) {
    d << "relay " << r.action << " " << r.url.value_or("<none>") << " " << r.condition << " "
      << (r.op == RO_EXACT ? "=" : ":=") << " [" << r.name << "] [" << r.value << "] cookie=" << r.is_cookie
      << " from=" << r.is_from << "\n";
  }
  d << "fork=" << s.fork_command.value_or("<none>") << "\ncookie=" << s.cookie.value_or("<none>")
    << "\nportable=" << s.portable << "\nshebang=" << s.shebang.value_or("<none>") << "\n";
  return d.str();
}

/// What a published script keeps of the settings: no site data, pictures in
/// the default directory, and the alignment the orientation ignores only as
/// a comment.
ScriptState published_view(const ScriptState& s) {
  // Starts from the defaults and copies what publishing keeps. A field not copied, such as the
  // count, the cookie or the rule lists, is then equal on both sides of the comparison. The view
  // is taken of the script and of its published text alike, so applying it to moved paths must
  // change nothing: /usr/local/share/tickard/pix/0.gif moves to itself.
  ScriptState view;
  view.portable = 1;
  for (int g = 0; g < kGraphicCount; ++g) {
    GraphicDef def = s.graphics[g];
    const bool array_form = (def.flags & kGraphicArrayForm) != 0;
    const bool by_path = def.path && !def.path->empty() && def.format != PF_UNSET;
    // Array form is tested first: it drops the path and format but keeps the rectangle. A picture
    // by path does the reverse, and its rectangle is zeroed. A slot that is neither goes back to
    // the defaults.
    if (array_form) {
      def.path.reset();
      def.format = PF_UNSET;
    } else if (by_path) {
      // The directory slot needs its own function: published_path would turn /srv/tks-rt/pix into
      // a folder pix inside the default pix directory, while published_directory gives the default
      // itself.
      def.path = g == GR_DIRECTORY ? published_directory(*def.path) : published_path(*def.path);
      def.x = def.y = def.width = def.height = 0;
    } else {
      def = GraphicDef{};
    }
    view.graphics[g] = def;
    view.nodefault[g] = s.nodefault[g];
  }
  view.bkg_red = s.bkg_red, view.bkg_green = s.bkg_green, view.bkg_blue = s.bkg_blue;
  view.invis_red = s.invis_red, view.invis_green = s.invis_green, view.invis_blue = s.invis_blue;
  view.colorize_red = s.colorize_red, view.colorize_green = s.colorize_green,
  view.colorize_blue = s.colorize_blue;
  view.kern = s.kern;
  view.trans = s.trans;
  view.frame = s.frame;
  view.pad_top = s.pad_top, view.pad_bottom = s.pad_bottom, view.pad_left = s.pad_left,
  view.pad_right = s.pad_right;
  view.group_size = s.group_size;
  view.group_separator = s.group_separator;
  view.vertical = s.vertical;
  // A vertical counter keeps only its horizontal alignment, and a horizontal one only its vertical
  // alignment. The other pair stays at the default, as a reader of the published script gets it.
  if (s.vertical) {
    view.halign = s.halign, view.hashift = s.hashift;
  } else {
    view.valign = s.valign, view.vashift = s.vashift;
  }
  view.vshift_flag = s.vshift_flag, view.vshift = s.vshift;
  view.hshift_flag = s.hshift_flag, view.hshift = s.hshift;
  view.reverse_digits = s.reverse_digits, view.reverse_commas = s.reverse_commas;
  view.min_digits = s.min_digits;
  view.fork_command = s.fork_command;
  view.silent = s.silent;
  view.redirect_url = s.redirect_url, view.redirect_mode = s.redirect_mode;
  view.text_chars = s.text_chars;
  view.seconds = s.seconds;
  view.reset = s.reset;
  return view;
}

struct RoundTripCase {
  const char* name;
  std::string script;
};

// Varied scripts: every statement the writer knows, in forms a person writes.
const std::vector<RoundTripCase>& round_trip_cases() {
  // Built once, on the first call, and shared by the tests through the returned reference. The
  // picture paths are absolute, so the result does not hang on the working directory; where they
  // do not exist, canonical_path leaves them as written.
  static const std::vector<RoundTripCase> cases = {
      {"empty", ""},
      {"count only", "#!/usr/local/bin/tickard\ncount = 41\n"},
      {"pictures",
       "#0 \"/srv/tks-rt/pix/0.gif\" gif\n#1 \"/srv/tks-rt/pix/one.gd\" gd\n#9 \"/srv/tks-rt/nine.xbm\" xbm\n"
       "#- [0, 0, 8, 16] #% [8, 0, 4, 16]\n#[ \"/srv/tks-rt/array.gif\" gif\n#$ \"/srv/tks-rt/bkg.gif\" gif\n"
       "#5 nodefault #: nodefault\n#~ none\n"},
      {"picture directory", "#/ \"/srv/tks-rt/digits\" gif\n#0 \"/srv/tks-rt/zero.gif\" gif\n#7 nodefault\n"},
      {"colours and frame",
       "bkg 0 64 128\ninvis 1 2 3\ncolorize 255 0 0\noptimize\nframe shadow\nexpires -60\nsecure none\n"},
      {"transparency", "trans\nframe none\n"},
      {"uniform kern and pad", "kern -2\npad 4\ngroup 4 dots\nmindigits 7\n"},
      {"per class kern and pad",
       "kern head 2 kern zones -1 kern spaces 3\npad top 1 pad right 5\ngroup spaces\n"},
      {"alignment per class",
       "align head left 3\nalign digits right\nalign zones center -2\nalign tail top\nalign commas bottom "
       "4\n"},
      {"uniform alignment", "align left\nalign bottom\nvertical\n"},
      {"spaces and dots alignment", "align spaces right 2\nalign dots top\n"},
      {"uniform alignment shift",
       "align head center 3 align tail center 3 align digits center 3 "
       "align commas center 3 align dashes center 3 align colons center 3 "
       "align plusses center 3 align minuses center 3 align times center 3 "
       "align zones center 4 align spaces center 1\n"},
      {"shifts", "shift up 3\nshift right 7\n#$ \"/srv/tks-rt/bkg.gif\" gif\n"},
      {"reverse digits", "reverse digits\n"},
      {"reverse commas", "reverse commas\n"},
      {"reverse both", "reverse\nseconds\n"},
      {"text characters", "comma = \".\"\ncolon none\ndash = 200\ntime = \"x\"\nzone := 47\n"},
      {"rules",
       "inhibit when cookie \"visited\" = \"yes\"\nconcede unless \"REMOTE_ADDR\" := \"10.\"\n"
       "inhibit unless from \"me@example.org\"\n"
       "relay \"http://elsewhere/\" when \"HTTP_REFERER\" := \"http://bad\"\n"
       "serve unless cookie \"pass\" = \"a\\\"b\\\\c\"\nrelay \"http://x/\" when from \"bot@example.org\"\n"},
      {"actions",
       "cookie = \"session-1\"\nfork \"echo \\\"hi\\\" >/dev/null\"\nsilent\nredirect "
       "\"http://example.org/\"!\n"},
      {"redirect alone", "redirect \"http://example.org/thanks\"\n"},
      {"zone and reset", "utc + 3600\nreset daily\n"},
      {"zone behind", "stz minus 60\nreset weekly\n"},
      {"reset annually with step", "reset annually\nincrement 5\ncount = 10\n"},
      {"monthly with fudge", "reset monthly\nfudge 10\n"},
      {"fudge zero", "fudge 1024\n"},
      {"increment range", "increment [3, 2047]\n"},
      {"negative range", "increment [-5, -2]\n"},
      {"sigma", "sigma 5, 1000\n"},
      {"sigma with negative mean", "signed\nsigma 3, -20\n"},
      {"signed count", "signed count = -5\n"},
      {"large unsigned count", "count = 18446744073709551610\n"},
      {"negative array rectangle", "#5 [-1, -2, 10, 12]\n"},
      {"widest step range", "increment [-9223372036854775808, 9223372036854775807]\n"},
      {"zone offset beyond 32 bits", "utc + 5000000000\n"},
      {"lowest signed count", "signed count = -9223372036854775807 - 1\n"},
      {"empty texts", "redirect \"\" fork \"\"\n"},
      {"computed values",
       "a = 6 count = a * 7 mindigits a + 1\nif count > 40 then frame box else frame popup\n"},
      {"everything at once",
       "#!/usr/bin/tickard\n#0 \"/srv/tks-rt/0.gif\" gif #/ \"/srv/tks-rt/pix\" gif\nportable\nbkg 1 1 1\n"
       "kern digits 2\npad bottom 2\nvertical\nalign digits left 1\nshift down 2\nreverse digits\n"
       "inhibit when \"X\" = \"1\"\nfork \"true\"\nsilent\nredirect \"http://a/\"\ncomma none\nseconds\nutc\n"
       "reset daily\nincrement [1, 4]\nsigned count = -1\n"},
  };
  return cases;
}

std::string without_commented_alignment(const std::string& text) {
  std::istringstream lines(text);
  std::string kept, line;
  // getline removes the newline and it is added again, so a last line without one gains it. Both
  // texts to be compared must therefore pass through here.
  while (std::getline(lines, line)) {
    if (!line.starts_with("## align ")) kept += line + "\n";
  }
  return kept;
}

// Reads the script, writes it, reads the result in the same mode and writes that again, then
// compares settings with settings and text with text. It returns void because the ASSERT macros
// leave the function with a bare return; a case that fails one ends here, and the caller's loop
// goes on to the next.
void check_round_trip(const RoundTripCase& c, WriteMode mode) {
  SCOPED_TRACE(std::string(c.name) + " (" + mode_name(mode) + ")");
  ParsedRun first(c.script, mode);
  ASSERT_EQ(first.status, 0) << first.err.str();
  ASSERT_EQ(first.err.str(), "");
  first.ctx.state.advance = 0;  // -i: the stored count stays, so the texts can be compared whole
  const std::string text = write_script(first.ctx);

  // In sigma mode the stored count is the mean, whether the visit counts or not.
  ScriptState& written = first.ctx.state;
  // Brings the first state in line with the text before the two are described. For "sigma 5, 1000"
  // the text holds 1000, so the count compared must be 1000 as well.
  if (written.sigma_mode) written.vars[kVarCount] = written.sigma_mean;

  ParsedRun second(text, mode);
  ASSERT_EQ(second.status, 0) << second.err.str() << "\n" << text;
  ASSERT_EQ(second.err.str(), "") << text;
  if (mode == WM_PUBLISH) {
    // Both sides go through the view: the first still holds the site's own data, while the second
    // has read a text without it.
    EXPECT_EQ(describe(published_view(second.ctx.state)), describe(published_view(first.ctx.state))) << text;
  } else {
    EXPECT_EQ(describe(second.ctx.state), describe(first.ctx.state)) << text;
  }
  // The second parse made a state of its own, so the advance has to be turned off again, or the
  // second text would hold a later count.
  second.ctx.state.advance = 0;
  if (mode == WM_PUBLISH) {
    // The alignment the orientation ignores is published as comments only, so
    // a reader of the sample gets the default there.
    EXPECT_EQ(without_commented_alignment(write_script(second.ctx)), without_commented_alignment(text));
  } else {
    EXPECT_EQ(write_script(second.ctx), text);
  }
}

TEST(RoundTrip, SettingsAndTextSurviveInEveryMode) {
  for (const WriteMode mode : {WM_NORMAL, WM_PORTABLE, WM_ELABORATE, WM_PUBLISH}) {
    for (const RoundTripCase& c : round_trip_cases()) check_round_trip(c, mode);
  }
}

// Leaves advance alone, unlike check_round_trip, so the written count is the next one. Everything
// else must come back unchanged.
TEST(RoundTrip, AdvancedCountIsTheOnlyDifference) {
  for (const RoundTripCase& c : round_trip_cases()) {
    SCOPED_TRACE(c.name);
    ParsedRun first(c.script, WM_NORMAL);
    ASSERT_EQ(first.status, 0);
    const std::int64_t count = first.ctx.state.vars[kVarCount];
    const std::string text = write_script(first.ctx);
    ParsedRun second(text, WM_NORMAL);
    ASSERT_EQ(second.status, 0);
    const ScriptState& s = first.ctx.state;
    // The sum is done on unsigned numbers, which wrap, where signed overflow would be undefined.
    // The count 18446744073709551610 is -6 as a signed 64-bit value; with a step of 1 the unsigned
    // sum is 18446744073709551611. In sigma mode the step plays no part and the mean is what is
    // stored.
    const std::uint64_t expected =
        s.sigma_mode ? static_cast<std::uint64_t>(s.sigma_mean)
                     : static_cast<std::uint64_t>(count) + static_cast<std::uint64_t>(s.increment);
    EXPECT_EQ(static_cast<std::uint64_t>(second.ctx.state.vars[kVarCount]), expected);
    second.ctx.state.vars[kVarCount] = count;
    EXPECT_EQ(describe(second.ctx.state), describe(first.ctx.state));
  }
}

// Texts a script cannot spell in a literal but stores all the same: values
// from the environment or a command hold any byte and may be longer than a
// string holds. Each is written, read back, and written again.
TEST(RoundTrip, StoredTextsOfAnyByteAndLengthReadBackAsWritten) {
  std::string every_byte;
  // Starts at 1 because quoting stops at a zero byte. The counter is an int, since an unsigned
  // char would wrap to 0 after 255 and the loop would not end.
  for (int b = 1; b < 256; ++b) every_byte += static_cast<char>(b);
  // Lengths on both sides of the limit of 1023, and texts that double in size when escaped. The
  // tab after 1023 other characters lies just past the limit, so it is cut off rather than turned
  // into a blank.
  const std::string values[] = {
      every_byte,
      std::string(1022, 'x'),
      std::string(1023, 'x'),
      std::string(1024, 'x'),
      std::string(1023, 'x') + "\t",
      std::string(1030, '"'),
      std::string(1030, '\\'),
      "a\tb\nc",
  };
  // What the lexer reads back: at most a closed string's length, the
  // newline and the tab as blanks.
  const auto read_back = [](std::string text) {
    text.resize(std::min<std::size_t>(text.size(), kClosedStringLimit));
    for (char& c : text) c = c == '\n' || c == '\t' ? ' ' : c;
    return text;
  };
  struct Field {
    const char* name;
    // Returns a reference so that one accessor serves both ways: it sets the value in the first
    // state and reads it from the second. The lambdas below capture nothing, which lets them
    // convert to a plain function pointer.
    Text& (*text)(ScriptState&);
  };
  const Field fields[] = {
      {"redirect", [](ScriptState& s) -> Text& { return s.redirect_url; }},
      {"cookie", [](ScriptState& s) -> Text& { return s.cookie; }},
      {"fork", [](ScriptState& s) -> Text& { return s.fork_command; }},
      {"picture path", [](ScriptState& s) -> Text& { return s.graphics[0].path; }},
  };
  for (const Field& field : fields) {
    for (const std::string& value : values) {
      SCOPED_TRACE(std::string(field.name) + ", " + std::to_string(value.size()) + " bytes from " +
                   value.substr(0, 8));
      // Parsing this line gives picture 0 a format as well as a path, so replacing only its path
      // still leaves a complete picture to write.
      ParsedRun first("#0 \"/srv/tks-rt/0.gif\" gif\n", WM_NORMAL);
      first.ctx.state.advance = 0;
      // Set in the state directly, past the lexer, so the writer meets bytes and lengths that no
      // literal could have brought in.
      field.text(first.ctx.state) = value;
      const std::string text = write_script(first.ctx);
      ParsedRun second(text, WM_NORMAL);
      ASSERT_EQ(second.status, 0) << second.err.str();
      EXPECT_EQ(second.err.str(), "");
      EXPECT_EQ(field.text(second.ctx.state).value_or("<none>"), read_back(value));
      second.ctx.state.advance = 0;
      // The cut and the blanks happen on the first write only: what was read back is already in
      // the form that quoting keeps, so a second write changes nothing more.
      EXPECT_EQ(write_script(second.ctx), text);
    }
  }
}

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, with no error of its own.
std::string read_golden(const std::string& name) {
  std::ifstream file(std::string(TKS_WRITER_TESTDATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The golden text is both the input and the expected output, so it has to be a fixed point of
// reading and writing.
TEST(RoundTrip, GoldenScriptsReadBackAsWritten) {
  struct GoldenCase {
    const char* golden;
    WriteMode mode;
  };
  // e_portable.tks runs in elaborate mode like the rest, so ParsedRun does not set the portable
  // state for it; that has to come from the script's own text.
  const GoldenCase cases[] = {
      {"e_default.tks", WM_ELABORATE},
      {"e_portable.tks", WM_ELABORATE},
      {"e_graphics_first_defined.tks", WM_ELABORATE},
      {"e_graphics_first_undefined.tks", WM_ELABORATE},
      {"e_picture_directory.tks", WM_ELABORATE},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = read_golden(c.golden);
    ParsedRun run(golden, c.mode);
    ASSERT_EQ(run.status, 0) << run.err.str();
    ASSERT_EQ(run.err.str(), "");
    run.ctx.state.advance = 0;
    run.ctx.inhibited = IA_CONCEDE;
    EXPECT_EQ(write_script(run.ctx), golden);
  }
}

}  // namespace
}  // namespace tks
