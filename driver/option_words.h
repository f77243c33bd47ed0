#pragma once
// Where the option words of a visit come from besides the command line: the
// script's "#!" line, which the author writes, and the query of the visit,
// which the visitor writes.

#include <string>
#include <string_view>
#include <vector>

namespace tks {

/// `text` split at blanks (spaces, tabs, carriage returns, vertical tabs and
/// form feeds), without empty words.
std::vector<std::string> split_at_blanks(std::string_view text);

/// The words after the program on the "#!" line that `text` starts with, as
/// the system reads that line to start the script as a program: the line ends
/// at its newline (or a NUL byte), the program is its first word. None when
/// `text` does not start with "#!".
std::vector<std::string> script_line_words(std::string_view text);

/// The words of a query as a web server makes them into a program's
/// arguments: none when the query holds an unencoded "=" (a form's or a
/// cache-busting `v=3`) or an escape that is not "%" and two hexadecimal
/// digits; otherwise the query split at "+", each part with its escapes
/// decoded. Empty parts are left out.
std::vector<std::string> query_words(std::string_view query);

}  // namespace tks
