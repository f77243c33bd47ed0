/*
 * Turns a display string into counter text, one code at a time. write_text_output settles once
 * whether separators apply, then maps each code to the script's character and hands it to
 * put_text_char, which escapes it for HTML or, run by hand, writes it plain. A zero character
 * means "leave out" all along this path, so a script can drop a character by setting it to zero.
 */
#include "render/text_output.h"

namespace tks {

namespace {

/// The character placed between digit groups, or one that is left out.
char text_separator(const ScriptState& state) {
  switch (state.group_separator) {
    case KC_COMMAS:
      return state.text_chars[TC_COMMA];
    case KC_DOTS:
      return '.';
    default:
      return ' ';
  }
}

/// The text character a display code stands for; 0 leaves it out.
char text_char_for_code(const ScriptState& state, char code) {
  if (code >= '0' && code <= '9') return code;
  switch (code) {
    case '%':
      return state.text_chars[TC_COLON];
    case ',':
      return state.text_chars[TC_COMMA];
    case '-':
      return state.text_chars[TC_DASH];
    case '^':
      return state.text_chars[TC_TIME];
    case '@':
      return state.text_chars[TC_ZONE];
    case ';':
      return '.';
    case '<':
      return '-';
    case '>':
      return '+';
    case '~':
      return ' ';
    default:
      return 0;
  }
}

}  // namespace

void put_text_char(ByteSink& out, char c, bool local_use) {
  if (c == 0) return;
  if (local_use) {
    out << c;
    return;
  }
  // Plain char may be signed; without this cast 0xE9 would be negative, miss the test below and
  // not print as 233.
  const auto byte = static_cast<unsigned char>(c);
  switch (c) {
    case ' ':
      out << "&nbsp;";
      return;
    case '"':
      out << "&quot;";
      return;
    case '&':
      out << "&amp;";
      return;
    case '<':
      out << "&lt;";
      return;
    case '>':
      out << "&gt;";
      return;
    case '#':
    case '$':
    case '%':
    case '@':
      out << "&#" << static_cast<unsigned>(byte) << ';';
      return;
    default:
      if (byte >= 127) {
        out << "&#" << static_cast<unsigned>(byte) << ';';
      } else {
        out << c;
      }
  }
}

void write_text_output(RunContext& ctx, const DisplayString& ds) {
  const ScriptState& state = ctx.state;
  const bool local = ctx.options.local_use != 0;
  ctx.printer.report_debug("Creating text output (`-t' specified)");
  if (!local) ctx.out << "Content-Type: text/html\n\n";
  const char separator = text_separator(state);
  // A zero or control character as separator switches grouping off. The test of group_size also
  // keeps the remainder in the loop from dividing by zero.
  const bool separators =
      !ctx.options.omit_separators && static_cast<unsigned char>(separator) > 31 && state.group_size != 0;
  for (int j = 0; j < ds.length; ++j) {
    // Groups are counted from the right: in 1234 three codes remain at j = 1, so the separator
    // goes before the 2. The sign_position test stops one from opening the number, as in 123456,
    // where six codes remain at j = 0.
    if (separators && j > ds.sign_position && static_cast<unsigned>(ds.length - j) % state.group_size == 0) {
      put_text_char(ctx.out, separator, local);
    }
    put_text_char(ctx.out, text_char_for_code(state, ds.codes[j]), local);
  }
  ctx.out.flush();
}

}  // namespace tks
