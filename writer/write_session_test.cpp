/*
 * Checks two properties of a session: settings are compared with its own `defaults`, which stand
 * for a customized build, and publishing switches on the other mode flags. The first test runs a
 * table of writers against altered defaults; the second only constructs a session and reads its
 * flags.
 */
#include "writer/write_session.h"

#include <gtest/gtest.h>

#include "writer/statements.h"

namespace tks {
namespace {

// A build whose defaults differ from the language's (make mode writes such
// defaults): a setting equal to the language default must then be written,
// and one equal to the build's default need not be.
struct CustomDefaultsCase {
  const char* name;
  // Plain function pointers suffice because the lambdas in the table capture nothing.
  void (*defaults)(ScriptState&);
  void (*setting)(ScriptState&);
  void (*writer)(WriteSession&);
  // Empty when the setting equals the build's default and the writer must stay silent.
  std::string expected;
};

// With digits on by default, a bare "reverse commas" would leave digits on, so the expected line
// turns them off explicitly.
TEST(WriteSession, ComparesWithTheBuildsDefaults) {
  const CustomDefaultsCase cases[] = {
      {"bkg back to white", [](ScriptState& d) { d.bkg_red = d.bkg_green = d.bkg_blue = 0; },
       [](ScriptState& s) { s.bkg_red = s.bkg_green = s.bkg_blue = 255; }, write_bkg, "bkg 255 255 255\n"},
      {"bkg at the build's black", [](ScriptState& d) { d.bkg_red = d.bkg_green = d.bkg_blue = 0; },
       [](ScriptState& s) { s.bkg_red = s.bkg_green = s.bkg_blue = 0; }, write_bkg, ""},
      {"optimize switched off", [](ScriptState& d) { d.optimize = 1; }, [](ScriptState&) {}, write_optimize,
       "optimize none\n"},
      {"reverse commas only, digits on by default", [](ScriptState& d) { d.reverse_digits = 1; },
       [](ScriptState& s) { s.reverse_commas = 1; }, write_reverse, "reverse digits none reverse commas\n"},
      {"no reverse, both on by default", [](ScriptState& d) { d.reverse_digits = d.reverse_commas = 1; },
       [](ScriptState&) {}, write_reverse, "reverse none\n"},
      {"stz where utc is the default", [](ScriptState& d) { d.time_zone = 1; }, [](ScriptState&) {},
       write_time_zone, "stz\n"},
      {"kern 0 where 2 is the default", [](ScriptState& d) { d.kern.fill(2); }, [](ScriptState&) {},
       write_kern, "kern 0\n"},
      {"comma at the build's dot", [](ScriptState& d) { d.text_chars[0] = '.'; },
       [](ScriptState& s) { s.text_chars[0] = '.'; }, write_text_chars, ""},
      {"comma back to the language's", [](ScriptState& d) { d.text_chars[0] = '.'; }, [](ScriptState&) {},
       write_text_chars, "comma = 44\t## `,'\n"},
  };
  for (const CustomDefaultsCase& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out, err;
    // Run, text and session are new for each case, so no altered setting or default carries over
    // to the next.
    MapEnvironment env;
    RunContext ctx(out, err, env);
    std::string text;
    WriteSession w(ctx, text);
    c.defaults(w.defaults);
    // This may follow the session's construction because `w.state` refers to `ctx.state`; the
    // writer must come after both changes.
    c.setting(ctx.state);
    c.writer(w);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(WriteSession, PublishingImpliesPortableAndComments) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  // Has to be set before the session is built, since the constructor reads the option once.
  // Neither `portable` nor `elaborate` is set here, so both flags below come from publishing
  // alone.
  ctx.options.publish = 1;
  std::string text;
  WriteSession w(ctx, text);
  EXPECT_TRUE(w.portable);
  EXPECT_TRUE(w.elaborate);
  EXPECT_TRUE(w.publish);
}

}  // namespace
}  // namespace tks
