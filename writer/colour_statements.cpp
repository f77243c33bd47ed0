// Statements about colours, transparency and the frame.

#include "script/tables.h"
#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

// The three components stand or fall together: one that differs from the default writes all of
// them, so blue 0 on a white default gives "bkg 255 255 0".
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

// Colorization counts as off only when all three components are zero.
void write_colorize(WriteSession& w) {
  const ScriptState& s = w.state;
  const ScriptState& d = w.defaults;
  if (!w.portable && s.colorize_red == d.colorize_red && s.colorize_green == d.colorize_green &&
      s.colorize_blue == d.colorize_blue)
    return;
  // The block needs an argument, so a lambda wraps the call; 0 0 9 picks the "on" text.
  w.explain(
      [&] { return colorize_block(s.colorize_red != 0 || s.colorize_green != 0 || s.colorize_blue != 0); });
  w.putf("colorize %u %u %u\n", s.colorize_red, s.colorize_green, s.colorize_blue);
}

// With trans set and a box frame, nothing is written unless portable is set, which writes the
// statement whatever the frame.
void write_trans(WriteSession& w) {
  const bool trans = w.state.trans != 0;
  // A frame layer is always opaque, so without portable `trans` is only kept
  // where no frame overrides it.
  if (!w.portable && !(w.state.trans != w.defaults.trans && w.state.frame == FS_NONE)) return;
  w.explain(trans_block);
  w.put(trans ? "trans\n" : "trans none\n");
}

void write_frame(WriteSession& w) {
  const unsigned frame = w.state.frame;
  if (!w.portable && frame == w.defaults.frame) return;
  w.explain(frame_block);
  // A frame number past the table falls back to entry 0, which keeps the index in range.
  const std::string_view name = frame < kFrameStyleCount ? kFrameStyles[frame].name : kFrameStyles[0].name;
  // A string_view need not end in a null character, so its length is passed as the precision.
  w.putf("frame %.*s\n", static_cast<int>(name.size()), name.data());
}

}  // namespace tks
