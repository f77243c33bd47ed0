/*
 * Builds each diagnostic from a prefix, a head and a body, and flushes it to the error sink.
 * Warnings and debug messages first check their option, then hand their arguments to a shared last
 * step that formats and escapes them. Line, token and include name are read through a reference at
 * the moment of printing, so a message shows the position as it stands then.
 */
#include "script/printer.h"

#include <cstdarg>
#include <cstring>

#include "script/text_format.h"

namespace tks {

namespace {

std::string vformat_text(const char* format, va_list args) {
  std::string text;
  append_format(text, format, args);
  return text;
}

}  // namespace

std::string visible_text(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  constexpr unsigned char kDelete = 0x7f;
  std::string visible;
  visible.reserve(text.size());
  for (const char c : text) {
    // The unsigned value keeps bytes from 0x80 up out of the control range where char is signed,
    // so UTF-8 passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != kDelete) {
      visible += c;
    } else if (c == '\n') {
      visible += "\\n";
    } else if (c == '\r') {
      visible += "\\r";
    } else if (c == '\t') {
      visible += "\\t";
    } else {
      visible += "\\x";
      // The high half comes first: 0x1b gives `1`, then `b`.
      visible += kHex[byte >> 4];
      visible += kHex[byte & 0xf];
    }
  }
  return visible;
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat_text(format, args);
  va_end(args);
  return text;
}

void Printer::print_message_prefix() {
  if (position_.include_name) {
    err_ << visible_text(*position_.include_name) << ": ";
  } else if (options_.script_name) {
    err_ << visible_text(*options_.script_name) << ": ";
  }
}

// Escaping follows formatting so that text filled in through `%s` is covered too; the closing
// newline is added afterwards and stays real.
void Printer::finish(const char* format, va_list args) {
  if (format == nullptr) {
    err_.flush();
    return;
  }
  err_ << visible_text(vformat_text(format, args)) << ".\n";
  err_.flush();
}

void Printer::report_warning(const char* format, ...) {
  if (!options_.warnings) return;
  print_message_prefix();
  err_ << "TKS Warning (line " << position_.line_number << "): ";
  va_list args;
  va_start(args, format);
  finish(format, args);
  va_end(args);
}

void Printer::report_debug(const char* format, ...) {
  if (!options_.debug) return;
  print_message_prefix();
  err_ << "TKS Debug: ";
  va_list args;
  va_start(args, format);
  finish(format, args);
  va_end(args);
}

int Printer::report_syntax_error_token() {
  print_message_prefix();
  err_ << "TKS Syntax error in line " << position_.line_number << ": `" << visible_text(position_.token_text) << "'.\n";
  err_.flush();
  return 1;
}

int Printer::report_syntax_error(const char* message) {
  print_message_prefix();
  err_ << "TKS Syntax error in line " << position_.line_number << " (`" << visible_text(position_.token_text)
       << "'): " << visible_text(message) << ".\n";
  err_.flush();
  return 1;
}

void Printer::report_parser_out_of_memory() {
  err_ << "TKS Error: Parser out of memory in line " << position_.line_number << ".";
  if (!options_.no_compile) {
    err_ << " Compilation aborted.";
    // The flag also serves as the memory of the first report, so later ones leave out the abort
    // notice.
    options_.no_compile = 1;
  }
  err_ << "\n";
  err_.flush();
}

void Printer::write_straight(const std::string& text) {
  // Only one final newline is kept real: "a\nb\n" prints `a\nb` with a visible `\n` and then ends
  // the line.
  const bool ends_line = !text.empty() && text.back() == '\n';
  err_ << visible_text(std::string_view(text).substr(0, text.size() - (ends_line ? 1 : 0)));
  if (ends_line) err_ << "\n";
  err_.flush();
}

void Printer::write_program_text(std::string_view text) {
  err_ << text;
  err_.flush();
}

void Printer::write_system_error(const std::string& name, int error) {
  write_straight((name.empty() ? std::string() : name + ": ") + std::strerror(error) + "\n");
}

}  // namespace tks
