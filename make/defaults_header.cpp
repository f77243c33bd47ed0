/*
 * Turns a ScriptState into the text of a C header, one #define line per setting.
 * write_defaults_header writes the opening, then hands a MacroWriter over the same sink to the
 * layout, text and colour groups in turn, and ends with the closing. The helpers share nothing but
 * that sink, so the order of the calls is the order of the lines in the output. Each macro writes
 * its newline before itself, not after, and the opening and closing strings are shaped to fit
 * that.
 */
#include "make/defaults_header.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace tks {

namespace {

// The last line ends in a newline and the first macro brings its own, which leaves one blank line
// below the guard.
constexpr std::string_view kHeaderOpening =
    "/*\n"
    " * Tallyscript\n"
    " *\n"
    " * Customized defaults\n"
    " *\n"
    " * Automaticaly created by TKS 3.0\n"
    " *\n"
    " * Written by tickard -k; a later run replaces it and keeps this one as .old.\n"
    " * Build tickard with -DTICKARD_DEFAULTS=<this directory> to make these the defaults.\n"
    " */\n"
    "\n"
    "#ifndef\tTKSDEFAULTS_H\n"
    "#define\tTKSDEFAULTS_H\n";

// The first newline ends the last macro's line; the second makes the blank line before #endif.
constexpr std::string_view kHeaderClosing = "\n\n#endif\t/* TKSDEFAULTS_H not defined */\n";

/// Emits one macro per call; every macro starts on a line of its own.
class MacroWriter {
 public:
  explicit MacroWriter(ByteSink& out) : out_(out) {}

  /// A signed 32-bit value; negative ones in parentheses so they expand safely.
  void number(std::string_view name, std::int64_t field) {
    // Fields of different widths arrive widened to 64 bits and are cut to 32 here, so an unsigned
    // 4294967295 is written as (-1).
    const auto value = static_cast<std::int32_t>(field);
    out_ << "\n#define\t" << name << '\t';
    if (value < 0) {
      out_ << '(' << value << ')';
    } else {
      out_ << value;
    }
  }
  void word(std::string_view name, std::string_view word) { out_ << "\n#define\t" << name << '\t' << word; }
  void string(std::string_view name, std::string_view text) {
    out_ << "\n#define\t" << name << "\t\"" << text << '"';
  }
  /// A long constant: the low 32 bits of the field with the letter L.
  void long_number(std::string_view name, std::int64_t field) {
    // Going through the unsigned type keeps just the low half: (1 << 32) + 3600 is written as
    // 3600L. A result with the top bit set is negative, and the parentheses then enclose the
    // suffix too, as in (-3600L).
    const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(field));
    out_ << "\n#define\t" << name << '\t';
    if (value < 0) {
      out_ << '(' << value << "L)";
    } else {
      out_ << value << 'L';
    }
  }
  /// One macro per kern class, named `prefix` plus the class keyword in capitals.
  template <typename Emit>
  void per_class(std::string_view prefix, const std::array<int, kKernClassCount>& fields, Emit emit) {
    // The class index selects both the keyword and the field, so kKernClassNames and the arrays in
    // ScriptState must keep the same order.
    for (int kc = 0; kc < kKernClassCount; ++kc) {
      std::string name(prefix);
      // toupper is defined only for unsigned char values and EOF, and a plain char may be
      // negative, hence the cast.
      for (char c : kKernClassNames[kc])
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      emit(*this, name, fields[kc]);
    }
  }
  // Ends the current line; the blank line appears because whatever follows starts with a newline
  // of its own.
  void empty_line() { out_ << '\n'; }

 private:
  ByteSink& out_;  ///< the header being written
};

std::string_view by_sign(int value, std::string_view below, std::string_view zero, std::string_view above) {
  return value < 0 ? below : value == 0 ? zero : above;
}

// Any value other than KC_COMMAS and KC_DOTS falls through to SPACES.
std::string_view separator_word(unsigned group_separator) {
  if (group_separator == KC_COMMAS) return "COMMAS";
  if (group_separator == KC_DOTS) return "DOTS";
  return "SPACES";
}

void write_layout_macros(MacroWriter& m, const ScriptState& s) {
  m.number("TKSDEFAULTTPAD", s.pad_top);
  m.number("TKSDEFAULTBPAD", s.pad_bottom);
  m.number("TKSDEFAULTLPAD", s.pad_left);
  m.number("TKSDEFAULTRPAD", s.pad_right);
  m.per_class("TKSDEFAULTKERN", s.kern, [](MacroWriter& w, std::string_view n, int v) { w.number(n, v); });
  m.number("TKSDEFAULTFRAMETYPE", s.frame);
  m.per_class("TKSDEFAULTHALIGN", s.halign, [](MacroWriter& w, std::string_view n, int v) {
    w.word(n, by_sign(v, "LEFT", "CENTER", "RIGHT"));
  });
  m.per_class("TKSDEFAULTVALIGN", s.valign, [](MacroWriter& w, std::string_view n, int v) {
    w.word(n, by_sign(v, "TOP", "MIDDLE", "BOTTOM"));
  });
  m.per_class("TKSDEFAULTHASHIFT", s.hashift,
              [](MacroWriter& w, std::string_view n, int v) { w.number(n, v); });
  m.per_class("TKSDEFAULTVASHIFT", s.vashift,
              [](MacroWriter& w, std::string_view n, int v) { w.number(n, v); });
  // The flags carry the direction and the amounts follow as separate macros; a flag of zero gives
  // the word 0 instead of a direction.
  m.word("TKSDEFAULTHSHIFTFLAG", by_sign(s.hshift_flag, "LEFT", "0", "RIGHT"));
  m.word("TKSDEFAULTVSHIFTFLAG", by_sign(s.vshift_flag, "UP", "0", "DOWN"));
  m.number("TKSDEFAULTHSHIFT", s.hshift);
  m.number("TKSDEFAULTVSHIFT", s.vshift);
}

void write_text_macros(MacroWriter& m, const ScriptState& s) {
  m.number("TKSDEFAULTGROUP", s.group_size);
  m.word("TKSDEFAULTGROUPSEPARATOR", separator_word(s.group_separator));
  m.number("TKSDEFAULTREVCOM", s.reverse_commas);
  m.number("TKSDEFAULTREVDIG", s.reverse_digits);
  m.empty_line();
  // Written as they are: a suppressed character (0) ends the text there.
  m.string("TKSDEFAULTDEFINECHAR", std::string_view(s.text_chars.data()));
  m.empty_line();
}

void write_colour_macros(MacroWriter& m, const ScriptState& s) {
  m.number("BKGRED", s.bkg_red);
  m.number("BKGGREEN", s.bkg_green);
  m.number("BKGBLUE", s.bkg_blue);
  m.number("INVISRED", s.invis_red);
  m.number("INVISGREEN", s.invis_green);
  m.number("INVISBLUE", s.invis_blue);
  m.number("TTRED", s.colorize_red);
  m.number("TTGREEN", s.colorize_green);
  m.number("TTBLUE", s.colorize_blue);
}

}  // namespace

void write_defaults_header(ByteSink& out, const ScriptState& state) {
  out << kHeaderOpening;
  MacroWriter m(out);
  m.number("TKSDEFAULTOPTIMIZE", state.optimize);
  m.word("TKSDEFAULTTIMEZONE", state.time_zone != 0 ? "UTC" : "STZ");
  m.long_number("TKSDEFAULTTIMEZONEOFFSET", state.zone_offset);
  m.number("TKSDEFAULTSHOWSECONDS", state.seconds);
  m.number("TKSDEFAULTTRANSPARENT", state.trans);
  m.number("TKSDEFAULTVERTICAL", state.vertical);
  m.number("TKSDEFAULTEXPIRES", state.expires);
  write_layout_macros(m, state);
  write_text_macros(m, state);
  write_colour_macros(m, state);
  out << kHeaderClosing;
}

}  // namespace tks
