/*
 * Holds the fixed texts of the program and decides which of them a run prints.
 * show_version_and_usage() writes the banner first and the usage second, each through the
 * context's printer, and turns the parsed options into an exit status or permission to go on. The
 * options must therefore be read before it is called. The texts are views of string literals, so
 * they stay valid for the whole run.
 */
#include "driver/version_text.h"

#include <string>

namespace tks {

std::string_view version_banner() {
  return "TKS (Tallyscript), v.3.0:\n"
         "\n"
         "\ttickard, the TKS counter interpreter,\n"
         "\tby the tickard project and its contributors.\n"
         "\n"
         "\tFor more information visit\n"
         "\thttps://tickard.example/\n"
         "\n"
         "\tFor current version visit\n"
         "\thttps://tickard.example/download/\n"
         "\n"
         "\tFor license information read the file LICENSE, or visit\n"
         "\thttps://tickard.example/license/\n"
         "\n";
}

std::string_view version_hint() { return "\tFor command line options enter\n\n\t\ttickard -h\n\n"; }

std::string_view usage_text() {
  // version_text_test.cpp checks the size of this text, so an edit that changes its length must
  // change the number there too.
  return "TKS Usage: tickard [-acdeghiklmnoprstvwz0..9] [<number>] [filename]\n"
         "\n"
         "\t-0 do not override minimum digits,\n"
         "\t-1..9 override minimum digits,\n"
         "\t-a show current date,\n"
         "\t-c compile only,\n"
         "\t-d debugging mode on,\n"
         "\t-e elaborate (insert comments),\n"
         "\t-g gallery (also good as test mode),\n"
         "\t-h help,\n"
         "\t-i inhibit (do not increase count),\n"
         "\t-k make (create custom version),\n"
         "\t-l local use,\n"
         "\t-m show current time,\n"
         "\t-n no compilation,\n"
         "\t-o omit commas,\n"
         "\t-p publish script to stdout,\n"
         "\t-r do not redirect,\n"
         "\t-s do not stay silent,\n"
         "\t-t text output (SSI),\n"
         "\t-v version,\n"
         "\t-w warnings on,\n"
         "\t-z show time zone,\n"
         "\t<number> Set counter to number,\n"
         "\tfilename TKS code file.\n"
         "\n"
         "\tUsing capital letters turns an option OFF (default).\n";
}

std::optional<int> show_version_and_usage(RunContext& ctx) {
  const RunOptions& o = ctx.options;
  if (o.show_version) {
    std::string text(version_banner());
    // The hint only points to -h, so it is left out when the usage follows anyway: -v gives banner
    // and hint, -vh gives banner and usage.
    if (o.help_request == 0) text += version_hint();
    ctx.printer.write_program_text(text);
  }
  if (o.help_request == 0) return std::nullopt;
  ctx.printer.write_program_text(usage_text());
  // The bit is tested before local_use, so a request for help ends with 0 even under -l. Any other
  // nonzero value ends the run only under -l.
  if (o.help_request & kHelpAsked) return 0;
  if (o.local_use) return 3;
  return std::nullopt;
}

}  // namespace tks
