/*
 * Checks the counter text byte for byte, first single characters through put_text_char and then
 * whole counters through write_text_output. The second group builds its display string with the
 * real build_display_string, so it covers both steps together. Each case changes one context, and
 * its expected text includes the Content-Type header unless it is run by hand. The final test
 * looks at the debug messages on standard error.
 */
#include "render/text_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tks {
namespace {

// Starts from the context's defaults. The context is built from the sinks and the environment, so
// they must be declared first.
struct Fixture {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
};

TEST(PutTextChar, EscapesForHtmlUnlessRunByHand) {
  struct Case {
    const char* name;
    char c;
    bool local;
    std::string written;
  };
  // The cases sit on the edges of the escaping rules: 127 is the first byte written as a number,
  // 255 the last, and zero writes nothing in either mode.
  const Case cases[] = {
      {"plain digit", '7', false, "7"},       {"space", ' ', false, "&nbsp;"},
      {"double quote", '"', false, "&quot;"}, {"ampersand", '&', false, "&amp;"},
      {"less than", '<', false, "&lt;"},      {"greater than", '>', false, "&gt;"},
      {"hash", '#', false, "&#35;"},          {"dollar", '$', false, "&#36;"},
      {"percent", '%', false, "&#37;"},       {"at", '@', false, "&#64;"},
      {"delete", '\x7f', false, "&#127;"},    {"high byte", '\xe9', false, "&#233;"},
      {"top byte", '\xff', false, "&#255;"},  {"zero writes nothing", '\0', false, ""},
      {"local space", ' ', true, " "},        {"local at", '@', true, "@"},
      {"local less than", '<', true, "<"},    {"local zero", '\0', true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tks::StringSink out;
    put_text_char(out, c.c, c.local);
    EXPECT_EQ(out.str(), c.written);
  }
}

/// 1999-12-31 23:59:58, five and a half hours west.
void set_clock(RunContext& ctx) {
  // The broken-down time counts years from 1900 and months from 0, so 99 and 11 mean December
  // 1999.
  ctx.clock.now_tm.tm_year = 99;
  ctx.clock.now_tm.tm_mon = 11;
  ctx.clock.now_tm.tm_mday = 31;
  ctx.clock.now_tm.tm_hour = 23;
  ctx.clock.now_tm.tm_min = 59;
  ctx.clock.now_tm.tm_sec = 58;
  // The hours are negative but the minutes are not; the expected zone is -05:30.
  ctx.clock.zone_hours = -5;
  ctx.clock.zone_minutes = 30;
  ctx.clock.zone_west = 1;
}

TEST(TextOutput, WritesTheCounterByteForByte) {
  struct Case {
    const char* name;
    std::function<void(RunContext&)> setup;
    std::string written;
  };
  const Case cases[] = {
      {"count with commas",
       [](RunContext& c) {
         c.state.vars[4] = 1234567;
         // A minimum of nine digits is set, yet seven are expected: the text is not padded with
         // zeros.
         c.state.min_digits = 9;
       },
       "Content-Type: text/html\n\n1,234,567"},
      {"negative count",
       [](RunContext& c) {
         c.state.signed_count = 1;
         c.state.vars[4] = -1234;
       },
       "Content-Type: text/html\n\n-1,234"},
      {"negative full group",
       [](RunContext& c) {
         c.state.signed_count = 1;
         // Six digits fill two groups, so a separator would fall right behind the minus sign; the
         // sign position must prevent it.
         c.state.vars[4] = -123456;
       },
       "Content-Type: text/html\n\n-123,456"},
      {"comma left out",
       [](RunContext& c) {
         c.state.signed_count = 1;
         c.state.vars[4] = -1234;
         // Zero as the comma character drops the separator altogether, without leaving a gap or a
         // zero byte.
         c.state.text_chars[TC_COMMA] = 0;
       },
       "Content-Type: text/html\n\n-1234"},
      {"dots",
       [](RunContext& c) {
         c.state.vars[4] = 1234;
         c.state.group_separator = KC_DOTS;
       },
       "Content-Type: text/html\n\n1.234"},
      {"spaces",
       [](RunContext& c) {
         c.state.vars[4] = 1234;
         c.state.group_separator = KC_SPACES;
       },
       "Content-Type: text/html\n\n1&nbsp;234"},
      {"spaces by hand",
       [](RunContext& c) {
         c.state.vars[4] = 1234;
         c.state.group_separator = KC_SPACES;
         c.options.local_use = 1;
       },
       "1 234"},
      {"groups of two",
       [](RunContext& c) {
         c.state.vars[4] = 12345;
         // Counting in twos from the right, separators fall where four and two digits remain:
         // 1,23,45.
         c.state.group_size = 2;
       },
       "Content-Type: text/html\n\n1,23,45"},
      {"separators omitted",
       [](RunContext& c) {
         c.state.vars[4] = 12345;
         c.options.omit_separators = 1;
       },
       "Content-Type: text/html\n\n12345"},
      {"a comma character above 127",
       [](RunContext& c) {
         c.state.vars[4] = 1234;
         // The byte 0xB7 is 183, so the separator leaves as a numeric entity.
         c.state.text_chars[TC_COMMA] = '\xb7';
       },
       "Content-Type: text/html\n\n1&#183;234"},
      {"date, time and zone",
       [](RunContext& c) {
         set_clock(c);
         // Asks for the seconds; the later case that does not set this ends at the minutes.
         c.state.seconds = 1;
         c.options.display_request = kShowDate | kShowTime | kShowZone;
       },
       "Content-Type: text/html\n\n1999-12-31T23:59:58-05:30"},
      {"own text characters, time character left out",
       [](RunContext& c) {
         set_clock(c);
         // The slash replaces the dashes of the date and the dot the colon of the time. The zero
         // stands at the time character, so day 31 and hour 23 run together as 3123.
         c.state.text_chars = {',', '.', '/', '\0', '@', '\0'};
         c.options.display_request = kShowDate | kShowTime;
       },
       "Content-Type: text/html\n\n1999/12/3123.59"},
      {"zone character escaped",
       [](RunContext& c) {
         // The clock is left unset here, and the zone is then expected as this single character
         // instead of an offset.
         c.state.text_chars[TC_ZONE] = '@';
         c.options.display_request = kShowZone;
       },
       "Content-Type: text/html\n\n&#64;"},
      {"gallery", [](RunContext& c) { c.options.gallery = 1; },
       "Content-Type: text/html\n\n0123456789&nbsp;-.:,+-TZ"},
      {"print text", [](RunContext& c) { c.state.print_text = "<+1.5> 7"; },
       "Content-Type: text/html\n\n-+1.5+&nbsp;7"},
  };
  // The "print text" case shows that codes are built from the given text before they are mapped
  // back: its angle brackets come out as a minus and a plus, not as entities.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // Set before the case's setup and before the string is built, since build_display_string reads
    // the same context.
    f.ctx.options.text_output = 1;
    c.setup(f.ctx);
    write_text_output(f.ctx, build_display_string(f.ctx));
    EXPECT_EQ(f.out.str(), c.written);
  }
}

TEST(TextOutput, SaysSoInDebugMode) {
  Fixture f;
  f.ctx.options.debug = 1;
  f.ctx.options.text_output = 1;
  f.ctx.options.script_name = "counter.tks";
  // The string is built as an argument, before the writer runs, so its Counter and Digits messages
  // precede the one about text output.
  write_text_output(f.ctx, build_display_string(f.ctx));
  EXPECT_EQ(f.out.str(), "Content-Type: text/html\n\n0");
  EXPECT_EQ(f.err.str(),
            "counter.tks: TKS Debug: Counter = 0.\ncounter.tks: TKS Debug: Digits = 1.\n"
            "counter.tks: TKS Debug: Creating text output (`-t' specified).\n");
}

}  // namespace
}  // namespace tks
