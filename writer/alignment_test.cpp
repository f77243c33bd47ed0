/*
 * Checks how the shared offset is chosen and subtracted, on both axes. The horizontal cases run
 * from a table; two further tests use the same offsets on each axis to show that the search orders
 * differ. Arrays are written out in class order, so a new or moved class means editing the rows.
 */
#include "writer/alignment.h"

#include <gtest/gtest.h>

#include <array>

#include "script/tables.h"

namespace tks {
namespace {

using Shifts = std::array<int, kKernClassCount>;

struct NormaliseCase {
  const char* name;
  Shifts shifts;
  Shifts aligns;
  Shifts expected;
};

// An alignment of 0 means centred, and {} centres all classes. In the second case digits (-1) and
// commas (1) are passed over, head is centred with offset 4, and so 4 comes off all twelve: digits
// go from 2 to -2.
TEST(NormaliseShifts, ReferenceIsFirstCentredClass) {
  // Class order: head, tail, digits, commas, spaces, dots, dashes, colons, plusses, minuses, times, zones.
  const NormaliseCase cases[] = {
      {"all centred: digits are the reference",
       {5, 5, 2, 5, 9, 0, 5, 5, 5, 5, 5, 5},
       {},
       {3, 3, 0, 3, 7, -2, 3, 3, 3, 3, 3, 3}},
      {"digits and commas aligned: head is the reference",
       {4, 1, 2, 3, 0, 0, 1, 1, 1, 1, 1, 1},
       {0, 0, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, -3, -2, -1, -4, -4, -3, -3, -3, -3, -3, -3}},
      {"none centred: digits are the reference",
       {4, 1, 2, 3, 0, 0, 1, 1, 1, 1, 1, 1},
       {-1, -1, -1, -1, 0, 0, -1, -1, -1, -1, -1, -1},
       {2, -1, 0, 1, -2, -2, -1, -1, -1, -1, -1, -1}},
      {"one class unshifted: nothing changes",
       {4, 1, 2, 3, 7, 7, 1, 1, 1, 1, 1, 0},
       {},
       {4, 1, 2, 3, 7, 7, 1, 1, 1, 1, 1, 0}},
      {"spaces and dots do not count",
       {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1},
       {},
       {0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0}},
  };
  for (const NormaliseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptState state;
    state.hashift = c.shifts;
    state.halign = c.aligns;
    normalise_horizontal_shifts(state);
    EXPECT_EQ(state.hashift, c.expected);
  }
}

TEST(NormaliseShifts, VerticalSearchSkipsMinuses) {
  ScriptState state;
  // Every searched class is aligned top except minuses, which is centred but not searched.
  state.valign.fill(-1);
  state.valign[KC_MINUSES] = 0;
  // No searched class is centred, so the digits' 6 is the reference and minuses end at 9 - 6 = 3.
  state.vashift = {1, 1, 6, 1, 0, 0, 1, 1, 1, 9, 1, 1};
  normalise_vertical_shifts(state);
  EXPECT_EQ(state.vashift, (Shifts{-5, -5, 0, -5, -6, -6, -5, -5, -5, 3, -5, -5}));
}

TEST(NormaliseShifts, HorizontalSearchIncludesMinuses) {
  ScriptState state;
  state.halign.fill(-1);
  state.halign[KC_MINUSES] = 0;
  // Here minuses are found, so 9 comes off: digits end at 6 - 9 = -3.
  state.hashift = {1, 1, 6, 1, 0, 0, 1, 1, 1, 9, 1, 1};
  normalise_horizontal_shifts(state);
  EXPECT_EQ(state.hashift, (Shifts{-8, -8, -3, -8, -9, -9, -8, -8, -8, 0, -8, -8}));
}

}  // namespace
}  // namespace tks
