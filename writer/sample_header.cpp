#include "writer/sample_header.h"

#include <optional>

#include "script/printer.h"
#include "writer/comment_blocks.h"

namespace tks {

namespace {

std::optional<std::string> non_empty(std::optional<std::string> text) {
  if (text && text->empty()) return std::nullopt;
  return text;
}

std::string title_lines(const RunContext& ctx) {
  std::optional<std::string> title = non_empty(ctx.env.get("TKSSCRIPTNAME"));
  if (!title) title = non_empty(ctx.options.script_base_name);
  return title ? "##\t" + *title + "\n##\n" : "";
}

std::string copyright_lines(const RunContext& ctx) {
  const std::optional<std::string> author = non_empty(ctx.env.get("TKSAUTHOR"));
  if (!author) return "";
  // tm_year counts from 1900, so 124 is printed as 2024.
  return format_text("##\tCopyright (c) %d by %s\n##\n", ctx.clock.now_tm.tm_year + 1900, author->c_str());
}

std::string notes(const RunContext& ctx) {
  const std::string& base_name = ctx.options.script_base_name;
  // The chmod note needs some file name to show; this placeholder stands in when the base name is
  // empty. The title does not serve here, as it may be free text such as `Visitor Counter`.
  const std::string script = base_name.empty() ? "scriptname" : base_name;
  std::string text =
      "## This is a sample TKS (Tallyscript) script. You can use it for\n"
      "## the creation of graphic counters or timers, such as those used on web pages.\n"
      "##\n"
      "## To run this script, you need a TKS compiler/interpreter, which you can\n"
      "## obtain from:\n"
      "##\n"
      "##\t";
  text += kTickardHomeAddress;
  text +=
      "\n"
      "##\n"
      "## Please make sure you have at least version 3.0 of tickard.\n"
      "##\n"
      "## NOTES:\n"
      "##\n"
      "##\t1. You may need to edit any paths in this script to match the paths\n"
      "##\t   on your system. Hint: Use sed. Or use these paths. They are the\n"
      "##\t   recommended defaults.\n"
      "##\n"
      "##\t2. Any line in this script starting with two octothorps (`##')\n"
      "##\t   is a comment. Any line starting with one is a compiler directive.\n"
      "##\t   Blank lines are ignored.\n"
      "##\n"
      "##\t3. It is strongly suggested you use a COPY of this file as your script.\n"
      "##\t   This is because tickard will overwrite it, and you will lose all\n"
      "##\t   these nice comments.\n"
      "##\n"
      "##\t4. Since this script needs to be executed by the shell, and read and\n"
      "##\t   written by tickard, it is important to have the necessary file access\n";
  // Owner may write; everyone else may only read and run it. A script that
  // anyone can rewrite would let anyone choose the commands it runs.
  text += "##\t   permissions set. Using `chmod 755 " + script + "' will do.\n";
  text += "##\n";
  return text;
}

// The options of the script's own "#!" line (a clock's -m, a text counter's
// -t), which decide what the sample shows; "" when it has none.
std::string shebang_options(const RunContext& ctx) {
  const Text& shebang = ctx.state.shebang;
  if (!shebang) return "";
  const std::string& line = *shebang;
  // The first blank ends the program path. In `/opt/bin/tickard -m` it is at index 16 and the
  // options start at 17, which gives ` -m`.
  const size_t blank = line.find_first_of(" \t");
  if (blank == std::string::npos) return "";
  const size_t options = line.find_first_not_of(" \t", blank);
  // Only blanks follow the path, so there are no options and the line must end right after the
  // program name.
  if (options == std::string::npos) return "";
  // One leading space replaces however many blanks stood before the options, so the caller can
  // append the result directly; blanks between or after the options are kept.
  return " " + line.substr(options);
}

}  // namespace

std::string sample_header(const RunContext& ctx) {
  // Only the options come from the script's own line; its program path is replaced by this fixed
  // one, which the warning below tells the reader to adapt.
  std::string header = "#!/usr/local/bin/tickard" + shebang_options(ctx) + "\n";
  header += kFrameLine;
  header += "\n############### CHANGE THE ABOVE PATH AS NEEDED FOR YOUR SYSTEM ###############\n";
  header += kFrameLine;
  header += "\n##\n";
  header += title_lines(ctx);
  header += copyright_lines(ctx);
  header += notes(ctx);
  header += kFrameLine;
  header += "\n\n";
  return header;
}

}  // namespace tks
