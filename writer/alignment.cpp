/*
 * Takes a common shift out of the kern classes' offsets, in place, for one axis at a time. The
 * alignments are only read, to choose the reference class.
 */
#include "writer/alignment.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "script/tables.h"

namespace tks {

namespace {

void normalise_shifts(std::array<int, kKernClassCount>& shifts,
                      const std::array<int, kKernClassCount>& aligns,
                      std::initializer_list<int> reference_order) {
  const bool all_shifted = std::all_of(kSingleFormAlignClasses.begin(), kSingleFormAlignClasses.end(),
                                       [&](int k) { return shifts[k] != 0; });
  // The reference is one of these ten and ends at 0, so a second call stops here and changes
  // nothing.
  if (!all_shifted) return;
  int reference = shifts[KC_DIGITS];
  for (const int k : reference_order) {
    if (aligns[k] == 0) {
      reference = shifts[k];
      break;
    }
  }
  // Spaces and dots move along too: with a reference of 2, a dot at 0 goes to -2.
  for (int& shift : shifts) shift -= reference;
}

}  // namespace

void normalise_horizontal_shifts(ScriptState& state) {
  normalise_shifts(state.hashift, state.halign,
                   {KC_DIGITS, KC_COMMAS, KC_HEAD, KC_DASHES, KC_COLONS, KC_PLUSSES, KC_MINUSES, KC_TIMES,
                    KC_ZONES, KC_TAIL});
}

void normalise_vertical_shifts(ScriptState& state) {
  normalise_shifts(
      state.vashift, state.valign,
      {KC_DIGITS, KC_COMMAS, KC_HEAD, KC_DASHES, KC_COLONS, KC_PLUSSES, KC_TIMES, KC_ZONES, KC_TAIL});
}

}  // namespace tks
