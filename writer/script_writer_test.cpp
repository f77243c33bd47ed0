/*
 * Checks whole scripts from write_script, both against golden files and against short strings
 * written in the test. Each run builds a fresh context, sets the fixed clock, applies the case's
 * setup, calls settle_before_writing and then compares the text. The setup functions mix many
 * settings in one script, so that the order of the statements and the way they join are covered
 * along with their wording. A last test checks that writing leaves the stored count as it was.
 */
#include "writer/script_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/tables.h"

namespace tks {
namespace {

// Binary mode keeps the bytes of the file as they are, so line endings count in the comparison. A
// file that can't be opened gives an empty string, which the golden test rejects before it
// compares.
std::string read_golden(const std::string& name) {
  std::ifstream file(std::string(TKS_WRITER_TESTDATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The clock of every run here: 2024-03-07, week 1450 since 1997-05-18.
void set_clock(RunContext& c) {
  c.clock.now_tm.tm_year = 124;
  // tm_mon counts from 0, so 2 is March. The stamp takes these fields unconverted, as `@ 124 2 7
  // 1450` in the plain scripts shows.
  c.clock.now_tm.tm_mon = 2;
  c.clock.now_tm.tm_mday = 7;
  c.clock.week_number = 1450;
}

// Sets the format together with the path, because graphic_defined is documented to look at both.
void define_path(ScriptState& s, int g, const char* path) {
  s.graphics[g].path = path;
  s.graphics[g].format = PF_GIF;
}

// Describes a Graphic as a rectangle inside the array picture. The picture's own path is not set
// here; a setup that wants one calls define_path for GR_ARRAY.
void define_array(ScriptState& s, int g, int x, int y, int w, int h) {
  GraphicDef& def = s.graphics[g];
  // The flag is added with OR, so flags set earlier on the same Graphic stay.
  def.flags |= kGraphicArrayForm;
  def.x = x;
  def.y = y;
  def.width = w;
  def.height = h;
}

// The setup gets the environment as well as the context, since the title and author of a published
// script come from environment variables.
struct GoldenCase {
  const char* golden;
  void (*setup)(RunContext& ctx, MapEnvironment& env);
};

void elaborate_default(RunContext& c, MapEnvironment&) {
  c.options.elaborate = 1;
  c.state.shebang = "/usr/local/bin/tickard";
}

void elaborate_portable(RunContext& c, MapEnvironment&) {
  c.options.elaborate = 1;
  c.state.shebang = "/usr/local/bin/tickard";
  c.state.portable = 1;
  c.state.vars[kVarCount] = 41;
}

// Defines Graphic 0 by path and Graphic 5 as a region of the array picture, so both kinds of
// definition appear in one script.
void elaborate_first_defined(RunContext& c, MapEnvironment&) {
  ScriptState& s = c.state;
  c.options.elaborate = 1;
  s.shebang = "/usr/bin/tickard";
  s.cookie = "tks-visit";
  define_path(s, 0, "/srv/tks-golden/pix/0.gif");
  define_array(s, 5, 50, 0, 10, 16);
  // settle_before_writing returns before it touches nodefault when publish is 0, so this flag
  // reaches the writer unchanged.
  s.nodefault[5] = 1;
  define_path(s, GR_ARRAY, "/srv/tks-golden/array.gif");
  s.vertical = 1;
  s.halign[KC_DIGITS] = 1;
  s.hashift[KC_DIGITS] = 2;
  s.vshift_flag = 1;
  s.vshift = 4;
  s.reverse_digits = 1;
  s.min_digits = 6;
  s.reset = 3;
  // The ends of the range and the current step are set one by one, which fixes the step at 3, a
  // value inside 1 to 9.
  s.increment_low = 1;
  s.increment_high = 9;
  s.increment = 3;
  s.signed_count = 1;
  s.vars[kVarCount] = -10;
}

// Leaves Graphic 0 undefined while Graphic 1 has a path, the counterpart of
// elaborate_first_defined.
void elaborate_first_undefined(RunContext& c, MapEnvironment&) {
  ScriptState& s = c.state;
  c.options.elaborate = 1;
  s.shebang = "/usr/local/bin/tickard";
  define_path(s, 1, "/srv/tks-golden/pix/1.gif");
  define_array(s, GR_DASH, 0, 0, 8, 16);
  define_path(s, GR_BACKGROUND, "/srv/tks-golden/bkg.gif");
  // Two classes get different values, so write_kern can't use its single form and writes a line
  // per differing class.
  s.kern[KC_HEAD] = 2;
  s.kern[KC_TAIL] = -1;
  s.pad_top = 3;
  s.halign[KC_HEAD] = -1;
  // KC_SPACES and KC_DOTS keep the value of a fresh state, while the other classes get 1.
  for (int k = 0; k < kKernClassCount; ++k) {
    if (k != KC_SPACES && k != KC_DOTS) s.valign[k] = 1;
  }
  s.hshift_flag = 1;
  s.hshift = 5;
  // The inner braces fill the fields both rule types share, in the order op, condition, name,
  // value, is_cookie, is_from. The last two are both bool, so swapping them would still compile.
  s.add_inhibit_rule({{RO_EXACT, RC_WHEN, "visited", "yes", true, false}, IA_INHIBIT});
  s.add_inhibit_rule({{RO_PREFIX, RC_UNLESS, "REMOTE_ADDR", "10.", false, false}, IA_CONCEDE});
  s.add_relay_rule({{RO_EXACT, RC_WHEN, kFromEnvName, "bot@example.org", false, true},
                    RA_RELAY,
                    "http://example.org/other"});
  s.silent = 1;
  s.redirect_url = "http://example.org/";
  s.redirect_mode = -1;
  s.text_chars[TC_COMMA] = '.';
  s.text_chars[TC_COLON] = '\0';
  s.seconds = 1;
  s.time_zone = 1;
  s.zone_offset = 3600;
  s.reset = -1;
  s.set_increment_range(5, 5);
  s.vars[kVarCount] = 100;
  // The outcome is set by hand because write_script does not evaluate the rules. Under the rule
  // stated for write_script, the count to store then stays 100 instead of growing by 5.
  c.inhibited = IA_INHIBIT;
}

void elaborate_picture_directory(RunContext& c, MapEnvironment&) {
  ScriptState& s = c.state;
  c.options.elaborate = 1;
  define_path(s, 0, "/srv/tks-golden/digits/0.gif");
  define_path(s, GR_DIRECTORY, "/srv/tks-golden/pix");
  s.secure = 0;
  s.bkg_red = s.bkg_green = s.bkg_blue = 0;
  // All classes agree on a value other than the default 0, which gives the single line `kern 1`;
  // the four equal pads below likewise give `pad 2`.
  s.kern.fill(1);
  s.optimize = 1;
  s.colorize_red = 255;
  s.trans = 1;
  s.frame = FS_BOX;
  s.pad_top = s.pad_bottom = s.pad_left = s.pad_right = 2;
  s.group_size = 4;
  s.group_separator = KC_DOTS;
  s.expires = 3600;
  // The command contains quotes of its own, so it tests escaping inside a quoted string.
  s.fork_command = "/usr/local/bin/log-visit \"counter\"";
  s.reset = 2;
  s.set_increment_range(5, -5);
  s.sigma_mode = 1;
  s.sigma_mean = 1000;
  s.vars[kVarCount] = 7;
}

// Combines the settings of a real site with publishing. The cookie and the inhibit rule must not
// reach the sample: write_head puts the sample header and returns, and write_inhibit_rules returns
// at once.
void publish_named(RunContext& c, MapEnvironment& env) {
  ScriptState& s = c.state;
  env.set("TKSSCRIPTNAME", "Visitor Counter");
  env.set("TKSAUTHOR", "Jane Doe");
  c.options.publish = c.options.elaborate = c.options.compile_only = 1;
  c.options.script_name = "/home/site/cgi-bin/visits";
  c.options.script_base_name = "visits";
  s.portable = 1;
  s.shebang = "/usr/bin/tickard";
  s.cookie = "site-cookie";
  define_path(s, 0, "/home/site/pix/0.gif");
  define_array(s, GR_DASH, 0, 0, 8, 16);
  // Graphic 7 is not defined in this setup, so settle_before_writing sets this flag back to 0
  // before the script is written.
  s.nodefault[7] = 1;
  s.secure = 0;
  s.vertical = 1;
  s.halign[KC_DIGITS] = 1;
  s.reset = 3;
  s.silent = 1;
  s.redirect_url = "http://example.org/thanks";
  s.redirect_mode = 1;
  s.add_inhibit_rule({{RO_EXACT, RC_WHEN, "visited", "yes", true, false}, IA_INHIBIT});
  s.time_zone = 1;
  s.set_increment_range(5, 5);
  s.text_chars[TC_DASH] = '\0';
  s.vars[kVarCount] = 41;
}

// Sets no title, author or base name, in contrast to publish_named, so the header has to do
// without them.
void publish_anonymous(RunContext& c, MapEnvironment&) {
  ScriptState& s = c.state;
  c.options.publish = c.options.elaborate = c.options.compile_only = 1;
  s.portable = 1;
  define_path(s, GR_TILE, "tiles/bg.gif");
  define_path(s, GR_DIRECTORY, "/home/site/digits");
  s.fork_command = "mail -s visit webmaster";
}

TEST(WriteScript, GoldenScripts) {
  const GoldenCase cases[] = {
      {"e_default.tks", elaborate_default},
      {"e_portable.tks", elaborate_portable},
      {"e_graphics_first_defined.tks", elaborate_first_defined},
      {"e_graphics_first_undefined.tks", elaborate_first_undefined},
      {"e_picture_directory.tks", elaborate_picture_directory},
      {"p_named.tks", publish_named},
      {"p_anonymous.tks", publish_anonymous},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    tks::StringSink out, err;
    MapEnvironment env;
    RunContext ctx(out, err, env);
    // The clock is set before the setup, which leaves a case free to change it.
    set_clock(ctx);
    c.setup(ctx, env);
    const std::string expected = read_golden(c.golden);
    // A missing golden file stops the whole test here, including the cases after it, since a
    // failed ASSERT returns from the test body.
    ASSERT_FALSE(expected.empty());
    // This has to come before write_script, which takes the state as settled and, with a const
    // context, can't settle it itself.
    settle_before_writing(ctx);
    EXPECT_EQ(write_script(ctx), expected);
    // Writing a script must not report anything on the error sink, even when the text is right.
    EXPECT_EQ(err.str(), "");
  }
}

struct PlainCase {
  const char* name;
  void (*setup)(RunContext& ctx);
  std::string expected;
};

// These cases leave elaborate unset, so the expected texts are short enough to read in place.
TEST(WriteScript, PlainScripts) {
  // The lines a script has even when nothing is set, up to the stamp. Cases that put a statement
  // between the group lines and the stamp can't use it and spell the text out.
  const std::string tail = "group commas\n## group dots\n## group spaces\n@ 124 2 7 1450\n";
  const PlainCase cases[] = {
      {"defaults", [](RunContext&) {}, tail + "count = 1\n"},
      {"shebang", [](RunContext& c) { c.state.shebang = "/usr/local/bin/tickard"; },
       "#!/usr/local/bin/tickard\n" + tail + "count = 1\n"},
      {"empty shebang and cookie", [](RunContext& c) { c.state.shebang = c.state.cookie = ""; },
       tail + "count = 1\n"},
      {"cookie", [](RunContext& c) { c.state.cookie = "a\"b"; },
       "cookie = \"a\\\"b\"\n" + tail + "count = 1\n"},
      {"silent redirect on one line",
       [](RunContext& c) {
         // `silent` does not end its line when a redirect follows, so the two statements share
         // one.
         c.state.silent = 1;
         c.state.redirect_url = "http://x/";
         c.state.redirect_mode = 1;
       },
       "group commas\n## group dots\n## group spaces\nsilent redirect \"http://x/\"\n@ 124 2 7 1450\ncount = "
       "1\n"},
      {"reset and stamp on one line", [](RunContext& c) { c.state.reset = 3; },
       "group commas\n## group dots\n## group spaces\nreset daily @ 124 2 7 1450\ncount = 1\n"},
      {"reset and increment on one line",
       [](RunContext& c) {
         // The increment joins the line of the reset and ends it, and the stamp starts a new one;
         // with a reset alone, the stamp itself follows on that line. The step of 2 also makes the
         // count 2 where the default case has 1.
         c.state.reset = 1;
         c.state.set_increment_range(2, 2);
       },
       "group commas\n## group dots\n## group spaces\nreset annually increment 2\n@ 124 2 7 1450\ncount = "
       "2\n"},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out, err;
    MapEnvironment env;
    RunContext ctx(out, err, env);
    set_clock(ctx);
    c.setup(ctx);
    settle_before_writing(ctx);
    EXPECT_EQ(write_script(ctx), c.expected);
  }
}

// The advanced count belongs in the text alone. If the state were changed too, a second write
// would advance it again.
TEST(WriteScript, LeavesTheCountInMemoryAlone) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.state.vars[kVarCount] = 9;
  write_script(ctx);
  EXPECT_EQ(ctx.state.vars[kVarCount], 9);
}

}  // namespace
}  // namespace tks
