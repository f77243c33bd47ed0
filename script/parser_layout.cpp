// Layout: frame, padding, kerning, alignment, shift and direction.

#include <string>

#include "script/parser_internal.h"

namespace tks {

// frame popup|button|defaultbutton|shadow|box | frame none|default | frame N
ParseResult Parser::parse_frame() {
  const ValueRead value = read_value();
  unsigned frame = FS_NONE;
  if (value.token == TK_FRAMESTYLE) {
    frame = static_cast<unsigned>(lexer_.token_value);
  } else if (value.is_number()) {
    frame = static_cast<unsigned>(value.number);
    if (frame >= kFrameStyleCount) {
      // The remainder folds a number past the table back into it: with six styles, numbered 0 to
      // 5, `frame 7` becomes 7 % 6 = 1, popup. The warning needs both numbers, so `frame` keeps
      // the written one until it has been reported.
      const unsigned style = frame % kFrameStyleCount;
      if (storing()) {
        ctx_.printer.report_warning("Overriding `frame %u' with `frame %s'", frame,
                                    std::string(kFrameStyles[style].name).c_str());
      }
      frame = style;
    }
  } else if (!is_none_or_default(value.token)) {
    // Returns before the store below, so a bad word leaves the earlier frame in place. `frame
    // trans` still ends as PR_DONE, with `trans` left to begin the next statement.
    return reject(value.token, "Expected frame type");
  }
  if (storing()) state_.frame = frame;
  return PR_DONE;
}

// pad N|none|default | pad left|right|top|bottom N|none|default
ParseResult Parser::parse_pad() {
  const ValueRead value = read_value();
  if (value.is_amount()) {
    const unsigned pixels = static_cast<unsigned>(value.amount());
    if (storing()) state_.pad_top = state_.pad_bottom = state_.pad_left = state_.pad_right = pixels;
    return PR_DONE;
  }
  // A pointer to the chosen field lets one store serve all four sides. It has to be picked before
  // the next read_value, which replaces the direction's token_value: negative for left and top,
  // positive for right and bottom.
  unsigned ScriptState::*side = nullptr;
  if (value.token == TK_LEFTRIGHT) {
    side = lexer_.token_value < 0 ? &ScriptState::pad_left : &ScriptState::pad_right;
  } else if (value.token == TK_TOPBOTTOM) {
    side = lexer_.token_value < 0 ? &ScriptState::pad_top : &ScriptState::pad_bottom;
  } else {
    return reject(value.token, "Expected direction, none, default, or pad value");
  }
  const ValueRead pixels = read_value();
  if (!pixels.is_amount()) return reject(pixels.token, "Expected pad value");
  if (storing()) state_.*side = static_cast<unsigned>(pixels.amount());
  return PR_DONE;
}

// kern N|none|default | kern class N|none|default   (`default` restores the build's own kerning)
ParseResult Parser::parse_kern() {
  const ScriptState defaults;
  const ValueRead value = read_value();
  if (value.is_amount()) {
    if (!storing()) return PR_DONE;
    if (value.token == TK_DEFAULT) {
      state_.kern = defaults.kern;
    } else {
      state_.kern.fill(static_cast<int>(value.amount()));
    }
    return PR_DONE;
  }
  if (value.token != TK_KERNCLASS) return reject(value.token, "Expected kern value or none");
  const int kern_class = static_cast<int>(lexer_.token_value);
  const ValueRead pixels = read_value();
  if (!pixels.is_amount()) return reject(pixels.token, "Expected kern value or none");
  if (storing()) {
    state_.kern[kern_class] =
        pixels.token == TK_DEFAULT ? defaults.kern[kern_class] : static_cast<int>(pixels.amount());
  }
  return PR_DONE;
}

// Writes the alignment and its offset as a pair, so a new alignment without an offset wipes the
// old one: `align tail right 4 align tail right` ends with offset 0. The storing() test sits here,
// which is why the callers don't make it.
void Parser::set_alignment(bool horizontal, int kern_class, int where, int offset) {
  if (!storing()) return;
  (horizontal ? state_.halign : state_.valign)[kern_class] = where;
  (horizontal ? state_.hashift : state_.vashift)[kern_class] = offset;
}

// align left|center|right | align top|middle|bottom | align none|default | align class ...
ParseResult Parser::parse_align() {
  const int token = next();
  const bool horizontal = token == TK_LEFTRIGHT || token == TK_CENTER;
  if (horizontal || token == TK_TOPBOTTOM || token == TK_MIDDLE) {
    // Spaces and dots keep their own alignment unless named.
    for (int k = 0; k < kKernClassCount; ++k) {
      if (k != KC_SPACES && k != KC_DOTS)
        set_alignment(horizontal, k, static_cast<int>(lexer_.token_value), 0);
    }
    return PR_DONE;
  }
  if (is_none_or_default(token)) {
    // Unlike a direction, these words reach spaces and dots too, and both store 0 on each axis.
    for (int k = 0; k < kKernClassCount; ++k) {
      set_alignment(true, k, 0, 0);
      set_alignment(false, k, 0, 0);
    }
    return PR_DONE;
  }
  if (token == TK_KERNCLASS) return parse_align_class(static_cast<int>(lexer_.token_value));
  return reject(token, "Expected alignment type");
}

// align class left|center|right [N] | align class top|middle|bottom [N] | align class none|default
ParseResult Parser::parse_align_class(int kern_class) {
  const int token = next();
  const bool horizontal = token == TK_LEFTRIGHT || token == TK_CENTER;
  if (horizontal || token == TK_TOPBOTTOM || token == TK_MIDDLE) {
    const int where = static_cast<int>(lexer_.token_value);
    const ValueRead offset = read_value();
    // The offset is optional, so whatever else was read goes back: in `align head right kern 2`
    // the `kern` must still begin its own statement. `none` and `default` are not taken as offsets
    // either.
    if (!offset.is_number()) unread(offset.token);
    set_alignment(horizontal, kern_class, where, offset.is_number() ? static_cast<int>(offset.number) : 0);
    return PR_DONE;
  }
  if (token == TK_NONE) {
    set_alignment(true, kern_class, 0, 0);
    set_alignment(false, kern_class, 0, 0);
    return PR_DONE;
  }
  if (token == TK_DEFAULT) {
    // Here `default` parts from `none`: it copies this class's entries from a fresh state rather
    // than writing 0.
    const ScriptState defaults;
    set_alignment(true, kern_class, defaults.halign[kern_class], defaults.hashift[kern_class]);
    set_alignment(false, kern_class, defaults.valign[kern_class], defaults.vashift[kern_class]);
    return PR_DONE;
  }
  // Reported but never cut off: at the end of input the next statement meets the end itself.
  ctx_.printer.report_syntax_error("Expected alignment type");
  // Going through reject would give PR_ABORT when the input stops here; this way `align head`
  // gives PR_DONE and TK_EOF is left for the next call.
  unread(token);
  return PR_DONE;
}

// shift left|right N|none|default | shift up|down N|none|default | shift none|default
ParseResult Parser::parse_shift() {
  const int token = next();
  if (token == TK_LEFTRIGHT) return parse_shift_amount(state_.hshift_flag, state_.hshift);
  if (token == TK_UPDOWN) return parse_shift_amount(state_.vshift_flag, state_.vshift);
  if (is_none_or_default(token)) {
    if (storing()) {
      state_.hshift_flag = state_.vshift_flag = 0;
      state_.hshift = state_.vshift = 0;
    }
    return PR_DONE;
  }
  return reject(token, "Expected shift type or none");
}

// (after the direction) N | none | default   (the direction stays set even when the amount is bad)
ParseResult Parser::parse_shift_amount(int& flag, unsigned& pixels) {
  // Stored before read_value moves token_value on to the amount. For `shift left trans` the flag
  // becomes -1 while the pixels keep their old value.
  if (storing()) flag = static_cast<int>(lexer_.token_value);
  const ValueRead value = read_value();
  if (!value.is_amount()) return reject(value.token, "Expected shift value or none");
  if (storing()) {
    pixels = static_cast<unsigned>(value.amount());
    // `none` and `default` give 0 pixels and also clear the direction, whichever one was named:
    // `shift down 5 shift up default` leaves the axis unshifted. A written 0 keeps its direction.
    if (!value.is_number()) flag = 0;
  }
  return PR_DONE;
}

// vertical [default] | horizontal [default]
ParseResult Parser::parse_direction(int word) {
  const int token = next();
  // `vertical default` is the built-in direction, horizontal.
  bool vertical = word == TK_VERTICAL;
  if (token == TK_DEFAULT) {
    vertical = false;
  } else {
    // The word was only a look ahead and belongs to the next statement. At the end of the input
    // this hands back TK_EOF, so a closing `vertical` is complete.
    unread(token);
  }
  if (storing()) state_.vertical = vertical ? 1 : 0;
  return PR_DONE;
}

}  // namespace tks
