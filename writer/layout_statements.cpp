// Statements about where the pictures go: the room between and around them
// (kern, pad, frame), orientation, per-class alignment and the counter's shift.

#include <algorithm>
#include <array>

#include "script/tables.h"
#include "writer/alignment.h"
#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

namespace {

// The classes whose changed alignment calls for the explanation.
constexpr std::array<int, 4> kExplainedAlignClasses = {KC_HEAD, KC_TAIL, KC_DIGITS, KC_COMMAS};

/// One axis of alignment as the writer sees it.
struct AlignmentAxis {
  const std::array<int, kKernClassCount>& aligns;          ///< -1, 0, 1 by kern class
  const std::array<int, kKernClassCount>& shifts;          ///< offsets by kern class
  const std::array<int, kKernClassCount>& default_aligns;  ///< the build's alignments
  const std::array<int, kKernClassCount>& default_shifts;  ///< the build's offsets
  std::array<const char*, 3> words;                        ///< the words for -1, 0 and 1
  const char* prefix;                                      ///< "## " when the lines are only an example
};

const char* align_word(const AlignmentAxis& axis, int align) {
  return axis.words[align < 0 ? 0 : align > 0 ? 2 : 1];
}

void write_class_line(WriteSession& w, const AlignmentAxis& axis, int k) {
  w.putf("%salign %s %s", axis.prefix, std::string(kKernClassNames[k]).c_str(),
         align_word(axis, axis.aligns[k]));
  if (axis.shifts[k] != 0) {
    w.putf(" %+i\n", axis.shifts[k]);
  } else {
    w.put("\n");
  }
}

/// Whether class `k` differs from the build's default alignment on this axis.
bool class_changed(const AlignmentAxis& axis, int k) {
  return axis.aligns[k] != axis.default_aligns[k] || axis.shifts[k] != axis.default_shifts[k];
}

// The explanation asks less than the lines do: a shift of one of the ten
// classes, or a changed alignment of head, tail, digits or commas.
bool explanation_due(const WriteSession& w, const AlignmentAxis& axis) {
  if (w.portable) return true;
  const auto shifted = [&](int k) { return axis.shifts[k] != axis.default_shifts[k]; };
  if (std::any_of(kSingleFormAlignClasses.begin(), kSingleFormAlignClasses.end(), shifted)) return true;
  return std::any_of(kExplainedAlignClasses.begin(), kExplainedAlignClasses.end(),
                     [&](int k) { return axis.aligns[k] != axis.default_aligns[k]; });
}

template <typename MakeBlock>
void write_alignment(WriteSession& w, const AlignmentAxis& axis, MakeBlock make_block) {
  if (explanation_due(w, axis)) w.explain(make_block);
  const int first = kSingleFormAlignClasses[0];
  const bool uniform = std::all_of(
      kSingleFormAlignClasses.begin(), kSingleFormAlignClasses.end(),
      [&](int k) { return axis.shifts[k] == axis.shifts[first] && axis.aligns[k] == axis.aligns[first]; });
  if (!uniform) {
    for (int k = 0; k < kKernClassCount; ++k) {
      if (w.portable || class_changed(axis, k)) write_class_line(w, axis, k);
    }
    return;
  }
  const bool single_form_due = std::any_of(kSingleFormAlignClasses.begin(), kSingleFormAlignClasses.end(),
                                           [&](int k) { return class_changed(axis, k); });
  if (w.portable || single_form_due)
    w.putf("%salign %s\n", axis.prefix, align_word(axis, axis.aligns[first]));
  // The single form leaves spaces and dots alone, so their own settings need
  // lines of their own or they would be lost when the script is read back.
  for (const int k : {KC_SPACES, KC_DOTS}) {
    if (class_changed(axis, k)) write_class_line(w, axis, k);
  }
}

bool background_defined(const ScriptState& s) {
  const Text& path = s.graphics[GR_BACKGROUND].path;
  return path.has_value() && !path->empty();
}

}  // namespace

void write_orientation(WriteSession& w) {
  const bool vertical = w.state.vertical != 0;
  if (!w.portable && w.state.vertical == w.defaults.vertical) return;
  w.explain(orientation_block);
  w.put(vertical ? "vertical\n" : "horizontal\n");
}

void write_horizontal_alignment(WriteSession& w) {
  const bool vertical = w.state.vertical != 0;
  const AlignmentAxis axis{w.state.halign,
                           w.state.hashift,
                           w.defaults.halign,
                           w.defaults.hashift,
                           {"left", "center", "right"},
                           w.publish && !vertical ? "## " : ""};
  write_alignment(w, axis, [&] { return horizontal_alignment_block(vertical); });
}

void write_vertical_alignment(WriteSession& w) {
  const bool vertical = w.state.vertical != 0;
  const AlignmentAxis axis{w.state.valign,
                           w.state.vashift,
                           w.defaults.valign,
                           w.defaults.vashift,
                           {"top", "middle", "bottom"},
                           w.publish && vertical ? "## " : ""};
  write_alignment(w, axis, [&] { return vertical_alignment_block(vertical); });
}

void write_vertical_shift(WriteSession& w) {
  const ScriptState& s = w.state;
  if (s.vshift == 0 && !(w.portable && !w.publish)) return;
  w.explain([&] { return vertical_shift_block(background_defined(s)); });
  if (s.vshift_flag != 0) w.putf("shift %s %u\n", s.vshift_flag < 0 ? "up" : "down", s.vshift);
}

void write_horizontal_shift(WriteSession& w) {
  const ScriptState& s = w.state;
  if (s.hshift == 0 && !(w.portable && !w.publish)) return;
  w.explain([&] { return horizontal_shift_block(background_defined(s)); });
  if (s.hshift_flag != 0) w.putf("shift %s %u\n", s.hshift_flag < 0 ? "left" : "right", s.hshift);
}

void write_frame(WriteSession& w) {
  const unsigned frame = w.state.frame;
  if (!w.portable && frame == w.defaults.frame) return;
  w.explain(frame_block);
  const std::string_view name = frame < kFrameStyleCount ? kFrameStyles[frame].name : kFrameStyles[0].name;
  w.putf("frame %.*s\n", static_cast<int>(name.size()), name.data());
}

void write_kern(WriteSession& w) {
  const auto& kern = w.state.kern;
  const auto& defaults = w.defaults.kern;
  if (std::all_of(kern.begin(), kern.end(), [&](int k) { return k == kern[0]; })) {
    if (!w.portable && kern == defaults) return;
    w.explain(kern_block);
    w.putf("kern %i\n", kern[0]);
    return;
  }
  for (int k = 0; k < kKernClassCount; ++k) {
    if (!w.portable && kern[k] == defaults[k]) continue;
    w.explain([&] { return kern_class_block(k); });
    w.putf("kern %s %i\n", std::string(kKernClassNames[k]).c_str(), kern[k]);
  }
}

void write_pad(WriteSession& w) {
  const ScriptState& s = w.state;
  const ScriptState& d = w.defaults;
  const std::array<unsigned, 4> sides = {s.pad_top, s.pad_bottom, s.pad_left, s.pad_right};
  const std::array<unsigned, 4> default_sides = {d.pad_top, d.pad_bottom, d.pad_left, d.pad_right};
  static constexpr const char* kSideNames[] = {"top", "bottom", "left", "right"};
  if (!w.portable && sides == default_sides) return;
  w.explain(pad_block);
  if (std::all_of(sides.begin(), sides.end(), [&](unsigned p) { return p == sides[0]; })) {
    w.putf("pad %u\n", sides[0]);
    return;
  }
  for (int side = 0; side < 4; ++side) {
    if (w.portable || sides[side] != default_sides[side])
      w.putf("pad %s %u\n", kSideNames[side], sides[side]);
  }
}

}  // namespace tks
