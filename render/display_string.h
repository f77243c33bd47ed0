#pragma once
// The display string: what a counter shows, as a short string of character
// codes (each the define character of the Graphic that draws it).

#include <array>

#include "script/run_context.h"

namespace tks {

inline constexpr int kDisplayStringMax = 128;

struct DisplayString {
  std::array<char, kDisplayStringMax> codes{};  ///< the codes, `length` of them
  int length = 0;                               ///< L: number of codes
  int sign_position = 0;                        ///< s: 1 when a count began with a minus
};

/// The string for this run: gallery, date/time/zone, print text or the count.
/// May set `omit_separators`; consumes `print_text` when it uses it.
DisplayString build_display_string(RunContext& ctx);
/// Reverses the codes in place (image output only); the sign position stays.
void reverse_display_string(DisplayString& ds);
/// Number of group separators drawn in image output.
unsigned separator_count(const RunContext& ctx, const DisplayString& ds);
/// Whether a group separator follows position `j` in image output.
bool separator_follows(const RunContext& ctx, const DisplayString& ds, int j);

}  // namespace tks
