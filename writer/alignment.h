#pragma once
// Alignment offsets: a shift shared by every class moves nothing relative to
// the others, so it is taken out before the alignment is written (and the
// renderer then draws from the same normalised values).

#include <array>

#include "script/script_state.h"
#include "script/tables.h"

namespace tks {

/// The classes the single-form `align` statement sets: all but spaces and dots.
inline constexpr std::array<int, 10> kSingleFormAlignClasses = {
    KC_HEAD, KC_TAIL, KC_DIGITS, KC_COMMAS, KC_DASHES, KC_COLONS, KC_PLUSSES, KC_MINUSES, KC_TIMES, KC_ZONES};

/// When all ten classes that the single-form `align` sets (all but spaces and
/// dots) have a nonzero horizontal offset, subtracts a reference offset from
/// all twelve: the offset of the first centred class among digits, commas,
/// head, dashes, colons, plusses, minuses, times, zones, tail, else the digits'.
void normalise_horizontal_shifts(ScriptState& state);

/// The same for the vertical offsets; minuses are not searched for the reference.
void normalise_vertical_shifts(ScriptState& state);

}  // namespace tks
