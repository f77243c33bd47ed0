// Statements about the counter text (grouping, order, digits, characters) and
// the script options: portable, secure and the output's lifetime.

#include "script/tables.h"
#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

void write_group_size(WriteSession& w) {
  if (!w.portable && w.state.group_size == w.defaults.group_size) return;
  w.explain(group_size_block);
  w.putf("group %u\n", w.state.group_size);
}

void write_group_separator(WriteSession& w) {
  // The separators in the order the choices are offered; the unused two stay
  // behind as comments so a reader can switch by moving the "##".
  static constexpr unsigned kChoices[] = {KC_COMMAS, KC_DOTS, KC_SPACES};
  const unsigned chosen = w.state.group_separator == KC_DOTS || w.state.group_separator == KC_SPACES
                              ? w.state.group_separator
                              : static_cast<unsigned>(KC_COMMAS);
  w.explain(group_separator_block);
  w.putf("group %s\n", std::string(kKernClassNames[chosen]).c_str());
  for (const unsigned choice : kChoices) {
    if (choice != chosen) w.putf("## group %s\n", std::string(kKernClassNames[choice]).c_str());
  }
}

void write_reverse(WriteSession& w) {
  const bool digits = w.state.reverse_digits != 0;
  const bool commas = w.state.reverse_commas != 0;
  const bool default_digits = w.defaults.reverse_digits != 0;
  const bool default_commas = w.defaults.reverse_commas != 0;
  if (!w.portable && digits == default_digits && commas == default_commas) return;
  // The short forms set one flag and leave the other at its default, which is
  // only right when that default is off.
  const bool explicit_forms = w.portable || default_digits || default_commas;
  const char* line = "reverse none\n";
  if (digits && commas) {
    line = "reverse\n";
  } else if (digits) {
    line = explicit_forms ? "reverse digits reverse commas none\n" : "reverse digits\n";
  } else if (commas) {
    line = explicit_forms ? "reverse digits none reverse commas\n" : "reverse commas\n";
  }
  w.explain([&] { return reverse_block(digits || commas, w.state.vertical != 0); });
  w.put(line);
}

void write_mindigits(WriteSession& w) {
  if (!w.portable && w.state.min_digits == w.defaults.min_digits) return;
  w.explain(mindigits_block);
  w.putf("mindigits %i\n", w.state.min_digits);
}

void write_text_chars(WriteSession& w) {
  for (int t = 0; t < kTextCharCount; ++t) {
    const TextCharInfo& info = kTextChars[t];
    const std::string keyword(info.keyword);
    const char c = w.state.text_chars[t];
    if (c == '\0') {
      w.explain([&] { return text_char_none_block(t); });
      w.putf("%s none\n", keyword.c_str());
    } else if ((w.portable && !w.publish) || c != w.defaults.text_chars[t]) {
      w.explain([&] { return text_char_block(t); });
      w.putf("%s = %u\t## `%c'\n", keyword.c_str(), static_cast<unsigned>(static_cast<unsigned char>(c)), c);
    }
  }
}

void write_portable(WriteSession& w) {
  if (!w.portable || w.publish) return;
  w.explain(portable_block);
  w.put("portable\n");
}

void write_secure(WriteSession& w) {
  if (w.publish) return;
  const bool secure = w.state.secure != 0;
  if (!w.portable && w.state.secure == w.defaults.secure) return;
  w.explain([&] { return secure_block(secure); });
  w.put(secure ? "secure\n" : "secure none\n");
}

void write_expires(WriteSession& w) {
  if (w.publish || (!w.portable && w.state.expires == w.defaults.expires)) return;
  w.explain(expires_block);
  w.putf("expires %i\n", w.state.expires);
}

}  // namespace tks
