// The "#!" line, Graphic definitions, colours.

#include <cstddef>

#include "script/parser_internal.h"

namespace tks {

// #! interpreter
ParseResult Parser::parse_shebang() {
  // The lexer has already counted the line's end, so a report names the line before.
  if (storing()) state_.shebang = copy_token_text(-1);
  return PR_DONE;
}

// #c nodefault | #c default | #c none | #c text format | #c [x, y, width, height]
ParseResult Parser::parse_graphic(int id) {
  const int token = next();
  if (token == TK_NODEFAULT || token == TK_DEFAULT) {
    if (storing()) state_.nodefault[id] = token == TK_NODEFAULT ? 1 : 0;
    return PR_DONE;
  }
  if (storing()) {
    state_.graphics[id].path.reset();
    state_.graphics[id].format = PF_UNSET;
    state_.nodefault[id] = 0;
  }
  if (token == TK_NONE) return PR_DONE;
  if (is_text(token)) return parse_graphic_path(id);
  if (token == '[') return parse_graphic_array(id);
  return reject(token, "Expected path");
}

// #c text gif|gd|xbm   (after the text)
ParseResult Parser::parse_graphic_path(int id) {
  GraphicDef& def = state_.graphics[id];
  if (storing()) def.path = copy_token_text();
  const int token = next();
  if (token == TK_FORMAT) {
    if (storing() && def.path) def.format = static_cast<int>(lexer_.token_value);
    return PR_DONE;
  }
  if (storing()) def.path.reset();
  return reject(token, "Expected image file format");
}

// #c [x, y, width, height]   (after the `[`; each value is stored as soon as it is read)
ParseResult Parser::parse_graphic_array(int id) {
  struct Part {
    int GraphicDef::*field;
    const char* missing;
  };
  static constexpr Part kParts[] = {
      {&GraphicDef::x, "Expected starting x coordinate"},
      {&GraphicDef::y, "Expected starting y coordinate"},
      {&GraphicDef::width, "Expected x dimension"},
      {&GraphicDef::height, "Expected y dimension"},
  };
  GraphicDef& def = state_.graphics[id];
  for (const Part& part : kParts) {
    const ValueRead value = read_value();
    if (value.token != TK_NUMBER) return reject(value.token, part.missing);
    if (storing()) def.*part.field = static_cast<int>(value.number);
  }
  // A missing `]` is reported but does not cut the statement off, not even at the end of input.
  const int token = next();
  if (token == TK_EOF) {
    ctx_.printer.report_syntax_error("Unexpected end of file");
  } else if (token != ']') {
    ctx_.printer.report_syntax_error("Expected `]'");
    unread(token);
  }
  if (id == GR_ARRAY || id == GR_DIRECTORY) {
    ctx_.printer.report_syntax_error("Expected path, got array");
  } else if (storing()) {
    def.flags |= kGraphicArrayForm;
  }
  return PR_DONE;
}

unsigned Parser::colour_component(std::int64_t value, bool warn) {
  const unsigned stored = static_cast<unsigned>(value) & 0xffu;
  if (warn && static_cast<std::int32_t>(value) > 255) {
    ctx_.printer.report_warning("Color value %u is out of range. Converting to %u",
                                static_cast<unsigned>(value), stored);
  }
  return stored;
}

// bkg R G B | bkg default   (invis alike; a missing component undoes the whole statement)
ParseResult Parser::parse_colour(const ColourFields& fields) {
  const ScriptState defaults;
  unsigned before[3];
  for (std::size_t i = 0; i < 3; ++i) before[i] = state_.*fields[i];
  for (std::size_t i = 0; i < 3; ++i) {
    const ValueRead value = read_value();
    if (i == 0 && value.token == TK_DEFAULT) {
      if (storing()) {
        for (unsigned ScriptState::*field : fields) state_.*field = defaults.*field;
      }
      return PR_DONE;
    }
    if (value.token != TK_NUMBER) {
      if (storing()) {
        for (std::size_t j = 0; j < 3; ++j) state_.*fields[j] = before[j];
      }
      return reject(value.token, "Expected red, green, and blue, values.");
    }
    const unsigned component = colour_component(value.number, storing());
    if (storing()) state_.*fields[i] = component;
  }
  return PR_DONE;
}

// colorize R G B | colorize none | colorize default   (stored all together, or not at all)
ParseResult Parser::parse_colorize() {
  static constexpr const char* kMissing[] = {"Expected red value or `none'", "Expected green value",
                                             "Expected blue value"};
  unsigned rgb[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const ValueRead value = read_value();
    if (i == 0 && is_none_or_default(value.token)) break;
    if (value.token != TK_NUMBER) return reject(value.token, kMissing[i]);
    // Unlike every other conversion warning, this one is given in skipped branches too.
    rgb[i] = colour_component(value.number, true);
  }
  if (storing()) {
    state_.colorize_red = rgb[0];
    state_.colorize_green = rgb[1];
    state_.colorize_blue = rgb[2];
  }
  return PR_DONE;
}

}  // namespace tks
