/*
 * Runs render_counter on prepared visits and checks what reaches standard output and standard
 * error. Fixture fixes the clock and the count, a case's setup function changes the context, and
 * the written text is then compared. Answers without a picture are compared whole, while picture
 * answers are split into an expected head and a GIF that gd must be able to decode. The last test
 * supplies its own digit pictures, so that single pixels prove which digit landed where.
 */
#include "render/render_counter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/picture.h"
#include "render/test_pictures.h"

namespace tks {
namespace {

// Sunday, 5 December 1999, 08:03:09 UTC.
constexpr std::int64_t kSundayMorning = 944380989;

// The head of a picture when no expiry time is set: both dates equal the fixture's fixed clock.
// The second line feed at the end makes the blank line that closes the headers.
constexpr const char* kNoCacheHeaders =
    "Cache-Control: no-cache\n"
    "Last-Modified: Sun, 5 Dec 1999 08:03:09 GMT\n"
    "Expires: Sun, 5 Dec 1999 08:03:09 GMT\n"
    "Content-Type: image/gif\n\n";

// A visit at the fixed time with a count of 1234. The context is built from the two sinks and the
// environment, so these must stay declared before it.
struct Fixture {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx{out, err, env};
  Fixture() {
    ctx.clock.now = kSundayMorning;
    ctx.state.vars[4] = 1234;
  }
};

// Builds a rule that matches one cookie value. The action keeps its default, which the cases below
// expect to relay; a test that wants another action sets it afterwards.
RelayRule cookie_relay(const char* url, const char* cookie, const char* value) {
  RelayRule rule;
  rule.name = cookie;
  rule.value = value;
  rule.is_cookie = true;
  rule.url = url;
  return rule;
}

// Gives the visit the cookie that the relay rules in these tests ask for, setting the table
// together with its flag.
void visited_cookie(RunContext& ctx) {
  ctx.cookies.table = {{"visited", "yes"}};
  ctx.cookies.has_table = true;
}

// gd takes a non-const pointer, hence the cast. The result is null when the bytes are no readable
// GIF, so callers check it before use.
Picture decode(const std::string& gif) {
  return Picture(gdImageCreateFromGifPtr(static_cast<int>(gif.size()), const_cast<char*>(gif.data())));
}

TEST(RenderCounter, AnswersWithoutAPicture) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> setup;
    std::string written;
  };
  const Case cases[] = {
      {"relay by cookie",
       [](Fixture& f) {
         visited_cookie(f.ctx);
         f.ctx.state.relay_list.push_back(cookie_relay("http://example.org/again", "visited", "yes"));
         // A redirect is set as well, to show that a matching relay wins and that only one
         // Location line is written.
         f.ctx.state.redirect_url = "http://example.org/ignored";
       },
       "Location: http://example.org/again\n\n"},
      {"relay run by hand",
       [](Fixture& f) {
         visited_cookie(f.ctx);
         f.ctx.options.local_use = 1;
         f.ctx.state.relay_list.push_back(cookie_relay("http://example.org/again", "visited", "yes"));
       },
       "Location: http://example.org/again\n\n"},
      {"a line break in the relay URL cannot add a header",
       [](Fixture& f) {
         visited_cookie(f.ctx);
         // The carriage return and line feed are expected to vanish, which leaves the rest of the
         // text inside the one Location line.
         f.ctx.state.relay_list.push_back(cookie_relay("http://a/\r\nSet-Cookie: id=1", "visited", "yes"));
       },
       "Location: http://a/Set-Cookie: id=1\n\n"},
      {"redirect and silent",
       [](Fixture& f) {
         f.ctx.state.redirect_url = "http://example.org/";
         f.ctx.state.silent = 1;
       },
       "Location: http://example.org/\n\n"},
      {"redirect with a line feed and silent",
       [](Fixture& f) {
         // Two line feeds would end the headers and make "hello" the body; with them dropped it
         // becomes the tail of the URL.
         f.ctx.state.redirect_url = "http://example.org/\n\nhello";
         f.ctx.state.silent = 1;
       },
       "Location: http://example.org/hello\n\n"},
      {"silent alone", [](Fixture& f) { f.ctx.state.silent = 1; }, ""},
      {"redirect followed by the text",
       [](Fixture& f) {
         // Without silent, the Location line ends in a single line feed, so the text's
         // Content-Type line still belongs to the same header block.
         f.ctx.state.redirect_url = "http://example.org/";
         f.ctx.options.text_output = 1;
       },
       "Location: http://example.org/\nContent-Type: text/html\n\n1,234"},
      {"text by hand",
       [](Fixture& f) {
         f.ctx.options.text_output = 1;
         // Run by hand, the text has no Content-Type header and its separator is a plain blank
         // rather than an entity.
         f.ctx.options.local_use = 1;
         f.ctx.state.group_separator = KC_SPACES;
       },
       "1 234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps rules, cookies and output of one case out of the next.
    Fixture f;
    c.setup(f);
    render_counter(f.ctx);
    EXPECT_EQ(f.out.str(), c.written);
  }
}

// GCC 12 takes the fresh optional<std::string> set here for one that may hold
// an uninitialized string (GCC bug 80635, a false positive of
// -Wmaybe-uninitialized); only this test is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(RenderCounter, DebugModeTellsWhatItAnswered) {
  Fixture f;
  f.ctx.options.debug = 1;
  f.ctx.state.redirect_url = "http://example.org/";
  f.ctx.state.silent = 1;
  render_counter(f.ctx);
  EXPECT_EQ(f.err.str(),
            "TKS Debug: Redirecting to `http://example.org/'.\nTKS Debug: My mouth is sealed.\n");

  // A second fixture, since the messages gather in the sink. The relay is expected to report one
  // line only.
  Fixture r;
  r.ctx.options.debug = 1;
  visited_cookie(r.ctx);
  r.ctx.state.relay_list.push_back(cookie_relay("http://example.org/again", "visited", "yes"));
  render_counter(r.ctx);
  EXPECT_EQ(r.err.str(), "TKS Debug: Relaying to `http://example.org/again'.\n");
}
#pragma GCC diagnostic pop

TEST(RenderCounter, PictureAnswerHasHeadersAndAGif) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> setup;
    std::string head;
  };
  const Case cases[] = {
      {"full visit", [](Fixture&) {}, kNoCacheHeaders},
      {"redirect before the picture", [](Fixture& f) { f.ctx.state.redirect_url = "http://example.org/"; },
       std::string("Location: http://example.org/\n") + kNoCacheHeaders},
      {"serve rule cancels the relay",
       [](Fixture& f) {
         visited_cookie(f.ctx);
         f.ctx.state.relay_list.push_back(cookie_relay("http://example.org/again", "visited", "yes"));
         // Both rules match the same cookie, and the serve rule comes after the relay. The
         // expected answer is the picture, so the later match has cancelled the earlier one. The
         // URL is reset because this rule has no target.
         RelayRule serve = cookie_relay("", "visited", "yes");
         serve.action = RA_SERVE;
         serve.url.reset();
         f.ctx.state.relay_list.push_back(serve);
       },
       kNoCacheHeaders},
      {"run by hand: no headers", [](Fixture& f) { f.ctx.options.local_use = 1; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    c.setup(f);
    render_counter(f.ctx);
    const std::string written = f.out.str();
    // This must stop the case when the output is too short, because substr throws if its start
    // lies past the end.
    ASSERT_GE(written.size(), c.head.size());
    EXPECT_EQ(written.substr(0, c.head.size()), c.head);
    const std::string gif = written.substr(c.head.size());
    // GIF87a and GIF89a share these four characters, so the case accepts either form.
    EXPECT_EQ(gif.substr(0, 4), "GIF8");
    const Picture picture = decode(gif);
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(gdImageSX(picture.get()), 1);
    EXPECT_GE(gdImageSY(picture.get()), 1);
  }
}

TEST(RenderCounter, FullVisitDrawsTheDigitsFromThePictureDirectory) {
  using testing::Rgb;
  testing::ScopedTempDir dir;
  // Each digit gets its own shade of red, 20 times its value: digit 1 is 20, digit 4 is 80. A
  // pixel's colour thus names the digit that was drawn.
  for (int digit = 0; digit <= 9; ++digit) {
    testing::save_gif(testing::solid_picture(5, 8, Rgb{20 * digit, 0, 0}).get(),
                      dir.file(std::to_string(digit) + ".gif"));
  }
  testing::save_gif(testing::solid_picture(2, 8, Rgb{0, 0, 255}).get(), dir.file("comma.gif"));
  Fixture f;
  f.ctx.state.graphics[GR_DIRECTORY].path = dir.path();
  f.ctx.state.graphics[GR_DIRECTORY].format = PF_GIF;
  // An hour is added to the Expires date, 08:03:09 becoming 09:03:09, and the Cache-Control line
  // is expected to go.
  f.ctx.state.expires = 3600;
  render_counter(f.ctx);

  const std::string head =
      "Last-Modified: Sun, 5 Dec 1999 08:03:09 GMT\n"
      "Expires: Sun, 5 Dec 1999 09:03:09 GMT\n"
      "Content-Type: image/gif\n\n";
  const std::string written = f.out.str();
  ASSERT_EQ(written.substr(0, head.size()), head);
  EXPECT_EQ(written.substr(head.size(), 6), "GIF87a");
  const Picture picture = decode(written.substr(head.size()));
  ASSERT_NE(picture, nullptr);
  // 1,234 takes four digits of 5 pixels and a comma of 2, which makes 22. From the left, digit 1
  // covers columns 0 to 4, the comma 5 and 6, digit 2 starts at 7, and digit 4 ends at 21.
  EXPECT_EQ(gdImageSX(picture.get()), 4 * 5 + 2);
  EXPECT_EQ(gdImageSY(picture.get()), 8);
  EXPECT_EQ(testing::pixel(picture.get(), 0, 7), (Rgb{20, 0, 0}));
  EXPECT_EQ(testing::pixel(picture.get(), 5, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(testing::pixel(picture.get(), 7, 3), (Rgb{40, 0, 0}));
  EXPECT_EQ(testing::pixel(picture.get(), 21, 7), (Rgb{80, 0, 0}));
}

}  // namespace
}  // namespace tks
