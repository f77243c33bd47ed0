/*
 * Checks the exact bytes that the printer sends to a captured error sink. Each test sets options
 * and position on a fresh fixture, calls the printer and compares the whole output, so a stray
 * prefix or newline fails as well. The table tests build a new fixture for each case, which keeps
 * text and flags from carrying over.
 */
#include "script/printer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

namespace tks {
namespace {

struct PrinterFixture {
  tks::StringSink err;
  RunOptions options;
  SourcePosition position;
  // Declared last because it takes the three members above by reference, and members are built in
  // declaration order. Changes a test makes to `options` or `position` afterwards are therefore
  // seen by the next message.
  Printer printer{err, options, position};
};

// The script name is set to show that a switched-off message leaves out its prefix too.
TEST(Printer, WarningsAndDebugAreSilentUnlessSwitchedOn) {
  PrinterFixture f;
  f.options.script_name = "counter.tks";
  f.printer.report_warning("Something %s", "odd");
  f.printer.report_debug("Entering the parser");
  EXPECT_EQ(f.err.str(), "");
}

// With both names present the included file wins, and with neither the line starts at the head.
// The two optional fields of a case are the script and the included file, in that order.
TEST(Printer, PrefixComesFromIncludeThenScriptThenNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> script;
    std::optional<std::string> include;
    std::string expected;
  };
  const Case cases[] = {
      {"included file", std::string("main.tks"), std::string("inc.tks"),
       "inc.tks: TKS Warning (line 12): Hello 7.\n"},
      {"script", std::string("main.tks"), std::nullopt, "main.tks: TKS Warning (line 12): Hello 7.\n"},
      {"standard input", std::nullopt, std::nullopt, "TKS Warning (line 12): Hello 7.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterFixture f;
    f.options.warnings = 1;
    f.options.script_name = c.script;
    f.position.include_name = c.include;
    f.position.line_number = 12;
    f.printer.report_warning("Hello %d", 7);
    EXPECT_EQ(f.err.str(), c.expected);
  }
}

TEST(Printer, NullFormatStopsAfterTheHead) {
  PrinterFixture f;
  f.options.warnings = f.options.debug = 1;
  f.printer.report_warning(nullptr);
  f.printer.report_debug(nullptr);
  // Neither head ends its line, so the second follows directly on the first.
  EXPECT_EQ(f.err.str(), "TKS Warning (line 1): TKS Debug: ");
}

TEST(Printer, SyntaxErrorForms) {
  PrinterFixture f;
  f.options.script_name = "s.tks";
  f.position.line_number = 3;
  f.position.token_text = "frobnicate";
  EXPECT_EQ(f.printer.report_syntax_error_token(), 1);
  EXPECT_EQ(f.printer.report_syntax_error("Expected path"), 1);
  EXPECT_EQ(f.err.str(),
            "s.tks: TKS Syntax error in line 3: `frobnicate'.\n"
            "s.tks: TKS Syntax error in line 3 (`frobnicate'): Expected path.\n");
}

TEST(Printer, SystemErrorInPerrorForm) {
  PrinterFixture f;
  // The expected reason is the C library's text for ENOENT.
  f.printer.write_system_error("/no/such", ENOENT);
  // perror prints the reason alone when it is given an empty name.
  f.printer.write_system_error("", ENOENT);
  EXPECT_EQ(f.err.str(), "/no/such: No such file or directory\nNo such file or directory\n");
}

// The script name is set, yet no prefix is expected, since this report writes none. The second
// call finds `no_compile` already 1 and drops the abort notice.
TEST(Printer, OutOfMemoryAbortsCompilationOnce) {
  PrinterFixture f;
  f.options.script_name = "s.tks";
  f.position.line_number = 9;
  f.printer.report_parser_out_of_memory();
  f.printer.report_parser_out_of_memory();
  EXPECT_EQ(f.err.str(),
            "TKS Error: Parser out of memory in line 9. Compilation aborted.\n"
            "TKS Error: Parser out of memory in line 9.\n");
  EXPECT_EQ(f.options.no_compile, 1);
}

// Puts the same control characters through the script name, include name, format argument, token,
// message and system error name, since each reaches the sink by its own call to `visible_text`.
// `write_program_text` is the exception and must keep its newlines and tab.
TEST(Printer, NamesAndTextsCannotBreakOrForgeALine) {
  // A visitor's name for a script: a line break and a log line of the
  // server's own, a carriage return, a terminal's escape, DEL.
  const std::string hostile = "x\n2026/12/18 00:00:00 [crit] 1#1: forged\r\x1b[31m\t\x7f\x01";
  // A raw literal, so each `\n` or `\x1b` here is the visible spelling, not the control character.
  const std::string shown = R"(x\n2026/12/18 00:00:00 [crit] 1#1: forged\r\x1b[31m\t\x7f\x01)";
  struct Case {
    const char* name;
    // Receives the fixture so that a case can set a name or token before it prints.
    std::function<void(PrinterFixture&)> write;
    std::string expected;
  };
  const Case cases[] = {
      {"the script's name before a warning",
       [&](PrinterFixture& f) {
         f.options.script_name = hostile;
         f.printer.report_warning("Hello");
       },
       shown + ": TKS Warning (line 1): Hello.\n"},
      {"an included file's name before a debug message",
       [&](PrinterFixture& f) {
         f.position.include_name = hostile;
         f.printer.report_debug("Hello");
       },
       shown + ": TKS Debug: Hello.\n"},
      {"a name inside a message",
       [&](PrinterFixture& f) { f.printer.report_debug("Failed to open `%s'", hostile.c_str()); },
       "TKS Debug: Failed to open `" + shown + "'.\n"},
      {"a token and a message of a syntax error",
       [&](PrinterFixture& f) {
         f.position.token_text = hostile;
         f.printer.report_syntax_error_token();
         f.printer.report_syntax_error(hostile.c_str());
       },
       "TKS Syntax error in line 1: `" + shown + "'.\nTKS Syntax error in line 1 (`" + shown + "'): " + shown +
           ".\n"},
      {"a name the system cannot open", [&](PrinterFixture& f) { f.printer.write_system_error(hostile, ENOENT); },
       shown + ": No such file or directory\n"},
      {"a message written straight",
       [&](PrinterFixture& f) { f.printer.write_straight("TKS Warning: Ignoring `" + hostile + "'.\n"); },
       "TKS Warning: Ignoring `" + shown + "'.\n"},
      {"the program's own lines, as they are",
       [&](PrinterFixture& f) { f.printer.write_program_text("usage:\n\t-d debug\n"); }, "usage:\n\t-d debug\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterFixture f;
    // Both switches must be on, or the warning and debug cases would print nothing.
    f.options.warnings = f.options.debug = 1;
    c.write(f);
    EXPECT_EQ(f.err.str(), c.expected);
  }
  // Everything else, UTF-8 included, is left as it is.
  EXPECT_EQ(visible_text("Zähler \\n 100%"), "Zähler \\n 100%");
}

}  // namespace
}  // namespace tks
