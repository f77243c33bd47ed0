// Statements about the room between and around the pictures: kern and pad.

#include <algorithm>
#include <array>

#include "script/tables.h"
#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

void write_kern(WriteSession& w) {
  const auto& kern = w.state.kern;
  const auto& defaults = w.defaults.kern;
  // When all classes agree, one line without a class name covers them: twelve times 3 becomes
  // `kern 3`.
  if (std::all_of(kern.begin(), kern.end(), [&](int k) { return k == kern[0]; })) {
    if (!w.portable && kern == defaults) return;
    w.explain(kern_block);
    w.putf("kern %i\n", kern[0]);
    return;
  }
  for (int k = 0; k < kKernClassCount; ++k) {
    // A class left at its default is skipped unless the script is portable, so a lone change to
    // head gives just `kern head 2`.
    if (!w.portable && kern[k] == defaults[k]) continue;
    w.explain([&] { return kern_class_block(k); });
    // The temporary string supplies the terminated text that %s needs and lives until putf has
    // returned.
    w.putf("kern %s %i\n", std::string(kKernClassNames[k]).c_str(), kern[k]);
  }
}

void write_pad(WriteSession& w) {
  const ScriptState& s = w.state;
  const ScriptState& d = w.defaults;
  const std::array<unsigned, 4> sides = {s.pad_top, s.pad_bottom, s.pad_left, s.pad_right};
  const std::array<unsigned, 4> default_sides = {d.pad_top, d.pad_bottom, d.pad_left, d.pad_right};
  static constexpr const char* kSideNames[] = {"top", "bottom", "left", "right"};
  // The sides are compared as a whole before the explanation, so an unchanged pad leaves no
  // comment block without a statement.
  if (!w.portable && sides == default_sides) return;
  w.explain(pad_block);
  if (std::all_of(sides.begin(), sides.end(), [&](unsigned p) { return p == sides[0]; })) {
    w.putf("pad %u\n", sides[0]);
    return;
  }
  for (int side = 0; side < 4; ++side) {
    // Mixed sides follow the per-class rule of write_kern, but share the one comment block above.
    if (w.portable || sides[side] != default_sides[side])
      w.putf("pad %s %u\n", kSideNames[side], sides[side]);
  }
}

}  // namespace tks
