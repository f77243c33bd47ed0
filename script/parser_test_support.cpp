/*
 * Runs table-driven parser tests and builds the texts they expect. Each case gets a fresh
 * ParserHarness, parses its script, and has its status or result, its error output and its final
 * state compared. The expected state starts as a default ScriptState that the case's callback may
 * alter, and expect_state turns both states into labelled text when they differ. The message
 * builders spell out the line format in one place, so the cases give only the parts that vary.
 */
#include "script/parser_test_support.h"

#include <gtest/gtest.h>

namespace tks::testing {

ParserHarness::ParserHarness(const std::string& script, const std::map<std::string, std::string>& vars)
    : env(vars), lexer(ctx, std::make_unique<StringCharStream>(script)) {
  // On from the start so that skipped words and adjusted values appear in err and must be named by
  // the case.
  ctx.options.warnings = 1;
}

namespace {

// The quotes keep an empty text, shown as two quote marks, apart from an absent one, shown as the
// bare word none.
std::string text(const Text& t) { return t ? "\"" + *t + "\"" : "none"; }

template <typename Array>
std::string list(const Array& values) {
  std::string line;
  for (const auto& v : values) line += std::to_string(v) + " ";
  return line;
}

}  // namespace

// A field added to ScriptState needs a place here as well, or a mismatch in it is reported without
// saying which field it was.
std::string describe(const ScriptState& s) {
  std::ostringstream o;
  o << "vars " << list(s.vars) << "\nsigned_count " << s.signed_count << "\nincrement " << s.increment_low
    << " " << s.increment_high << " " << s.increment << "\nsigma " << s.sigma_mode << " " << s.sigma_mean
    << "\nrandom_seed " << s.random_seed << "\nsecure " << s.secure << "\nadvance " << s.advance << "\nreset "
    << s.reset << "\nstamp " << s.stamp_year << " " << s.stamp_month << " " << s.stamp_day << " "
    << s.stamp_week << "\ntext_chars";
  // The casts print each character as a number from 0 to 255; without the inner one a byte above
  // 127 would come out negative where char is signed.
  for (char c : s.text_chars) o << " " << static_cast<int>(static_cast<unsigned char>(c));
  o << "\nmin_digits " << s.min_digits << "\ngroup " << s.group_size << " " << s.group_separator
    << "\nreverse " << s.reverse_digits << " " << s.reverse_commas << "\nseconds " << s.seconds
    << "\ntime_zone " << s.time_zone << " " << s.zone_offset << "\nprint " << text(s.print_text) << " "
    << s.print_sets_count << "\n";
  for (int g = 0; g < kGraphicCount; ++g) {
    const GraphicDef& d = s.graphics[g];
    o << "graphic " << g << " " << text(d.path) << " " << d.format << " " << d.cross_offset << " "
      << static_cast<int>(d.flags) << " " << d.x << " " << d.y << " " << d.width << " " << d.height
      << " nodefault " << s.nodefault[g] << "\n";
  }
  o << "frame " << s.frame << "\npad " << s.pad_top << " " << s.pad_bottom << " " << s.pad_left << " "
    << s.pad_right << "\nkern " << list(s.kern) << "\nhalign " << list(s.halign) << "\nvalign "
    << list(s.valign) << "\nhashift " << list(s.hashift) << "\nvashift " << list(s.vashift) << "\nshift "
    << s.hshift_flag << " " << s.hshift << " " << s.vshift_flag << " " << s.vshift << "\nvertical "
    << s.vertical << "\nbkg " << s.bkg_red << " " << s.bkg_green << " " << s.bkg_blue << "\ninvis "
    << s.invis_red << " " << s.invis_green << " " << s.invis_blue << "\ncolorize " << s.colorize_red << " "
    << s.colorize_green << " " << s.colorize_blue << "\ntrans " << s.trans << "\noptimize " << s.optimize
    << "\nsilent " << s.silent << "\nexpires " << s.expires << "\nredirect " << text(s.redirect_url) << " "
    << s.redirect_mode << "\n";
  for (const InhibitRule& r : s.inhibit_list) {
    o << "inhibit rule " << static_cast<int>(r.op) << " " << r.condition << " " << r.action << " " << r.name
      << " " << r.value << " " << r.is_cookie << " " << r.is_from << "\n";
  }
  for (const RelayRule& r : s.relay_list) {
    o << "relay rule " << static_cast<int>(r.op) << " " << r.condition << " " << r.action << " " << r.name
      << " " << r.value << " " << r.is_cookie << " " << r.is_from << " " << text(r.url) << "\n";
  }
  o << "rule_flags " << s.rule_flags << "\nfork " << text(s.fork_command) << "\ncookie " << text(s.cookie)
    << "\nportable " << s.portable << "\nnocompile " << s.nocompile << "\nshebang " << text(s.shebang)
    << "\nstack " << list(s.stack) << "\nstack_top " << s.stack_top << "\n";
  return o.str();
}

void expect_state(const ScriptState& actual, const ScriptState& expected) {
  if (actual == expected) return;
  // describe() names the field that differs; a field it does not show yet
  // still fails the comparison.
  EXPECT_EQ(describe(actual), describe(expected));
  if (describe(actual) == describe(expected)) ADD_FAILURE() << "the states differ in a field describe() leaves out";
}

void run_script_cases(const std::vector<ScriptCase>& cases) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParserHarness h(c.script, c.env);
    h.ctx.options.debug = c.debug ? 1 : 0;
    EXPECT_EQ(parse_script(h.ctx, h.lexer), c.status);
    EXPECT_EQ(h.err.str(), c.err);
    ScriptState expected;
    // A case lists only the changes, so an absent callback means that the state must equal the
    // defaults.
    if (c.expect) c.expect(expected);
    expect_state(h.ctx.state, expected);
  }
}

void run_statement_cases(const std::vector<StatementCase>& cases) {
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParserHarness h(c.script);
    // Starts at 1 because the last statement is the one under test: with `statements` at 3, two
    // run first and must give PR_DONE. A failed ASSERT_EQ leaves the function, so the remaining
    // cases are not run.
    for (int i = 1; i < c.statements; ++i) ASSERT_EQ(h.parser.parse_statement(), PR_DONE);
    EXPECT_EQ(h.parser.parse_statement(), c.result);
    EXPECT_EQ(h.err.str(), c.err);
    // Reads on past the statement, so it comes after the check of err; anything the lexer reports
    // while fetching this token is not held against the statement.
    EXPECT_EQ(h.lexer.next_token(), c.next_token);
    ScriptState expected;
    if (c.expect) c.expect(expected);
    expect_state(h.ctx.state, expected);
  }
}

std::string syntax_error(const std::string& token, const std::string& message, unsigned line) {
  return "TKS Syntax error in line " + std::to_string(line) + " (`" + token + "'): " + message + ".\n";
}

std::string token_error(const std::string& token, unsigned line) {
  return "TKS Syntax error in line " + std::to_string(line) + ": `" + token + "'.\n";
}

std::string warning(const std::string& text, unsigned line) {
  return "TKS Warning (line " + std::to_string(line) + "): " + text + ".\n";
}

}  // namespace tks::testing
