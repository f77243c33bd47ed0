/*
 * Checks the exact text that the fork, silent and redirect writers append to a script. Most cases
 * are table rows of a label, a write mode, a setup that fills the run's state and the expected
 * text, with the writer under test passed last. One test builds its own session instead, to see
 * two writers follow each other with comments turned on.
 */
#include <gtest/gtest.h>

#include "writer/statement_test_support.h"
#include "writer/statements.h"

namespace tks {
namespace {

using testing::expect_statements;
using enum testing::Mode;
using testing::no_setup;

// With no command, only the portable mode writes a line. Publish mode is portable too, as the
// redirect cases below show by their "redirect none", so it is the separate publish check in
// write_fork that keeps "fork none" out.
TEST(ForkStatement, QuotedCommandOrNone) {
  expect_statements({{"none", WM_NORMAL, no_setup, ""},
                     {"none portable", WM_PORTABLE, no_setup, "fork none\n"},
                     {"none publish", WM_PUBLISH, no_setup, ""},
                     {"command with a quote", WM_NORMAL,
                      [](RunContext& c) { c.state.fork_command = "echo \"hi\" >/dev/null"; },
                      "fork \"echo \\\"hi\\\" >/dev/null\"\n"},
                     {"publish command", WM_PUBLISH, [](RunContext& c) { c.state.fork_command = "log"; },
                      "fork \"log\"\n"}},
                    write_fork);
}

// The blank in place of a line end is right only if write_redirect runs next and does write
// something; both ask the same condition. Portable mode always writes a redirect, "none" if need
// be, so silent ends in a blank there even without a URL.
TEST(SilentStatement, BlankWhenTheRedirectFollowsOnTheSameLine) {
  expect_statements({{"off", WM_NORMAL, no_setup, ""},
                     {"alone", WM_NORMAL, [](RunContext& c) { c.state.silent = 1; }, "silent\n"},
                     {"with redirect", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.silent = 1;
                        c.state.redirect_url = "http://x/";
                      },
                      "silent "},
                     {"portable", WM_PORTABLE, [](RunContext& c) { c.state.silent = 1; }, "silent "}},
                    write_silent);
}

// GCC 12 takes the fresh optional<std::string> set here for one that may hold
// an uninitialized string (GCC bug 80635, a false positive of
// -Wmaybe-uninitialized); only this test is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(SilentStatement, OwnLineWhenCommentsFollow) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  ctx.state.silent = 1;
  ctx.state.redirect_url = "http://x/";
  // Comments are on, so the redirect's comment block comes between the two statements. Silent must
  // then end its own line, or the block would start behind it.
  ctx.options.elaborate = 1;
  std::string text;
  WriteSession w(ctx, text);
  // Both writers append to the same text, so their order here is the order in the expected string.
  write_silent(w);
  write_redirect(w);
  // The rule of 79 signs above and below each comment block.
  const std::string frame(79, '#');
  EXPECT_EQ(text, "\n" + frame + "\n##\n## Do not produce any output.\n##\n" + frame + "\n\nsilent\n\n" +
                      frame +
                      "\n##\n"
                      "## Redirect browser to a different URL. Must contain the full URL, starting\n"
                      "## with \"http://\" or \"ftp://\" and such. Typically combined with \"silent.\"\n"
                      "##\n"
                      "## May be followed by an exclamation point to turn off inhibition when using\n"
                      "## the `-r' command line override.\n"
                      "##\n"
                      "## Without the exclamation point, TKS interprets the \"redirect\" keyword as\n"
                      "## \"redirect as well as inhibit\".\n"
                      "##\n" +
                      frame + "\n\nredirect \"http://x/\"\n");
}
#pragma GCC diagnostic pop

// Unlike fork, a missing URL is written as "redirect none" in publish mode as well.
TEST(RedirectStatement, QuotedUrlWithOptionalBang) {
  expect_statements({{"none", WM_NORMAL, no_setup, ""},
                     {"url", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.redirect_url = "http://x/";
                        c.state.redirect_mode = 1;
                      },
                      "redirect \"http://x/\"\n"},
                     {"url with bang", WM_NORMAL,
                      [](RunContext& c) {
                        c.state.redirect_url = "http://x/";
                        // A mode below zero is what adds the exclamation point; 1 in the case
                        // before leaves it out.
                        c.state.redirect_mode = -1;
                      },
                      "redirect \"http://x/\"!\n"},
                     {"none portable", WM_PORTABLE, no_setup, "redirect none\n"},
                     {"none publish", WM_PUBLISH, no_setup, "redirect none\n"}},
                    write_redirect);
}

}  // namespace
}  // namespace tks
