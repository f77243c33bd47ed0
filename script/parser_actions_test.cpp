/*
 * Runs the print, redirect, cookie, fork and silent statements from script text and compares the
 * state and messages they leave. The first table parses whole scripts. The second looks at a
 * statement's own result and at the token left for the next one, which shows whether a rejected
 * word was put back. A nullptr in place of a state change means the state ends as it began.
 */
#include <gtest/gtest.h>

#include "script/parser_test_support.h"

namespace tks {
namespace {

using testing::run_script_cases;
using testing::run_statement_cases;
using testing::syntax_error;
using testing::token_error;

// `silent` accepts `none` but not `default`, so `silent default` sets the flag, puts `default`
// back and has it reported as a stray token.
TEST(ParserActions, AcceptedForms) {
  run_script_cases({
      {"silent", "silent", [](ScriptState& s) { s.silent = 1; }},
      {"silent none", "silent silent none", nullptr},
      {"silent default is no form of silent", "silent default", [](ScriptState& s) { s.silent = 1; },
       token_error("default")},
      {"print", "print \"hello\"", [](ScriptState& s) { s.print_text = "hello"; }},
      {"print sets the count",
       "print $COUNTER !",
       [](ScriptState& s) {
         // The stored text is the value of COUNTER from the row's environment, not its name.
         s.print_text = "42";
         s.print_sets_count = 1;
       },
       "",
       0,
       false,
       {{"COUNTER", "42"}}},
      {"print none", "print \"x\" ! print none", nullptr},
      {"print default", "print \"x\" print default", nullptr},
      {"print again drops the mark", "print \"x\" ! print \"y\"", [](ScriptState& s) { s.print_text.emplace("y"); }},
      {"redirect", "redirect \"u\"",
       [](ScriptState& s) {
         s.redirect_url.emplace("u");
         s.redirect_mode = 1;
       }},
      {"redirect !", "redirect \"u\" !",
       [](ScriptState& s) {
         s.redirect_url.emplace("u");
         // The mode is -1 with the mark, 1 without it and 0 when there is no URL.
         s.redirect_mode = -1;
       }},
      {"redirect none", "redirect \"u\" redirect none", nullptr},
      {"cookie", "cookie = \"c\"", [](ScriptState& s) { s.cookie.emplace("c"); }},
      {"cookie :=", "cookie := \"c\"", [](ScriptState& s) { s.cookie.emplace("c"); }},
      {"cookie none", "cookie = \"c\" cookie none", nullptr},
      {"fork", "fork \"cmd arg\"", [](ScriptState& s) { s.fork_command = "cmd arg"; }},
      {"fork none", "fork \"cmd\" fork none", nullptr},
      {"fork default", "fork \"cmd\" fork default", nullptr},
  });
}

// Print, redirect and cookie drop the old value before reading their argument, so a bad argument
// leaves nothing; fork reads first, so "cmd" survives `fork 5`. At the end of input the message
// names the last word read.
TEST(ParserActions, Messages) {
  run_statement_cases({
      {"print clears before it fails", "print \"x\" print trans", PR_DONE,
       syntax_error("trans", "Expected a string, environment variable, or command"), TK_TRANS, nullptr, 2},
      {"print cut off", "print", PR_ABORT, syntax_error("print", "Unexpected end of file"), TK_EOF},
      {"redirect clears before it fails", "redirect \"u\" redirect 5", PR_DONE,
       syntax_error("5", "Expected `none' or URL"), TK_NUMBER, nullptr, 2},
      {"redirect cut off", "redirect", PR_ABORT, syntax_error("redirect", "Unexpected end of file"), TK_EOF},
      {"cookie default", "cookie = \"c\" cookie default", PR_DONE, syntax_error("default", "Expected `='"),
       TK_DEFAULT, nullptr, 2},
      {"cookie string", "cookie = trans", PR_DONE, syntax_error("trans", "Expected cookie string"), TK_TRANS},
      {"cookie string cut off", "cookie =", PR_ABORT, syntax_error("=", "Unexpected end of file"), TK_EOF},
      {"fork keeps the old command", "fork \"cmd\" fork 5", PR_DONE,
       syntax_error("5", "Expected script path or `none'"), TK_NUMBER,
       [](ScriptState& s) { s.fork_command = "cmd"; }, 2},
      {"fork cut off", "fork", PR_ABORT, syntax_error("fork", "Unexpected end of file"), TK_EOF},
      {"print then statement", "print \"x\" trans", PR_DONE, "", TK_TRANS,
       [](ScriptState& s) { s.print_text.emplace("x"); }},
  });
}

}  // namespace
}  // namespace tks
