// The Graphic definitions, each headed (with -e) by what it defines, and the
// notes that name the Graphics a script leaves to the built-in pictures; then
// the colours and transparency the pictures are drawn with.

#include "script/tables.h"
#include "writer/quoting.h"
#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

namespace {

bool has_text(const Text& text) { return text.has_value() && !text->empty(); }

bool defined_by_path(const GraphicDef& def) { return has_text(def.path) && def.format != PF_UNSET; }

bool defined_as_array(const GraphicDef& def) { return (def.flags & kGraphicArrayForm) != 0; }

void write_definition(WriteSession& w, int g) {
  const GraphicDef& def = w.state.graphics[g];
  const char define_char = kGraphics[g].define_char;
  if (defined_as_array(def)) {
    w.putf("#%c [%i, %i, %i, %i]\n", define_char, def.x, def.y, def.width, def.height);
    return;
  }
  w.putf("#%c ", define_char);
  if (w.publish && g == GR_DIRECTORY && !def.path->empty()) {
    w.put_quoted(storable_path(published_directory(*def.path), *def.path));
  } else {
    w.put_quoted(*def.path, /*as_path=*/true);
  }
  const int format = def.format >= PF_GIF && def.format <= PF_PNG ? def.format : PF_GIF;
  w.putf(" %s\n", std::string(kPictureFormatNames[format]).c_str());
}

void write_definition_heading(WriteSession& w, int g) {
  const GraphicInfo& info = kGraphics[g];
  w.putf("%s## Define `#%c' (%s)", g == 0 ? "" : "\n", info.define_char,
         std::string(info.description).c_str());
  // A published path points into the default directory, which may not be the reader's.
  const bool path_to_change = w.publish && !defined_as_array(w.state.graphics[g]);
  w.put(path_to_change ? "  ===> CHANGE THE PATH BELOW AS NEEDED <===\n" : ":\n");
}

}  // namespace

bool graphic_defined(const GraphicDef& def) { return defined_as_array(def) || defined_by_path(def); }

void write_graphics(WriteSession& w) {
  if (w.elaborate) append_comment_block(w.out, graphics_block(), /*first_of_output=*/true);
  // With a picture directory every Graphic has somewhere to come from, so none is noted as unused.
  const bool directory_defined = defined_by_path(w.state.graphics[GR_DIRECTORY]);
  bool first_item = true;
  bool previous_was_note = false;
  for (int g = 0; g < kGraphicCount; ++g) {
    const GraphicDef& def = w.state.graphics[g];
    if (graphic_defined(def)) {
      if (w.elaborate) write_definition_heading(w, g);
      write_definition(w, g);
      first_item = previous_was_note = false;
    } else if (w.elaborate && !directory_defined && (!w.publish || g <= GR_TILE)) {
      w.putf("%s## Graphic `#%c' (%s) not used in this script.\n",
             first_item || previous_was_note ? "" : "\n", kGraphics[g].define_char,
             std::string(kGraphics[g].description).c_str());
      first_item = false;
      previous_was_note = true;
    }
    if (w.state.nodefault[g] != 0) w.putf("#%c nodefault\n", kGraphics[g].define_char);
  }
}

void write_bkg(WriteSession& w) {
  const ScriptState& s = w.state;
  const ScriptState& d = w.defaults;
  if (!w.portable && s.bkg_red == d.bkg_red && s.bkg_green == d.bkg_green && s.bkg_blue == d.bkg_blue) return;
  w.explain(bkg_block);
  w.putf("bkg %i %i %i\n", static_cast<int>(s.bkg_red), static_cast<int>(s.bkg_green),
         static_cast<int>(s.bkg_blue));
}

void write_invis(WriteSession& w) {
  const ScriptState& s = w.state;
  const ScriptState& d = w.defaults;
  if (!w.portable && s.invis_red == d.invis_red && s.invis_green == d.invis_green &&
      s.invis_blue == d.invis_blue)
    return;
  w.explain(invis_block);
  w.putf("invis %u %u %u\n", s.invis_red, s.invis_green, s.invis_blue);
}

void write_colorize(WriteSession& w) {
  const ScriptState& s = w.state;
  const ScriptState& d = w.defaults;
  if (!w.portable && s.colorize_red == d.colorize_red && s.colorize_green == d.colorize_green &&
      s.colorize_blue == d.colorize_blue)
    return;
  w.explain(
      [&] { return colorize_block(s.colorize_red != 0 || s.colorize_green != 0 || s.colorize_blue != 0); });
  w.putf("colorize %u %u %u\n", s.colorize_red, s.colorize_green, s.colorize_blue);
}

void write_trans(WriteSession& w) {
  const bool trans = w.state.trans != 0;
  // A frame layer is always opaque, so without portable `trans` is only kept
  // where no frame overrides it.
  if (!w.portable && !(w.state.trans != w.defaults.trans && w.state.frame == FS_NONE)) return;
  w.explain(trans_block);
  w.put(trans ? "trans\n" : "trans none\n");
}

void write_optimize(WriteSession& w) {
  if (w.publish) return;
  const bool optimize = w.state.optimize != 0;
  if (!w.portable && w.state.optimize == w.defaults.optimize) return;
  w.explain([&] { return optimize_block(optimize); });
  w.put(optimize ? "optimize\n" : "optimize none\n");
}

}  // namespace tks
