#pragma once
// The values a script starts from. A normal build has the language's own; a
// customized build (configured with -DTICKARD_DEFAULTS=<dir>) has a site's,
// as make mode wrote them into tksdefaults.h.

#include <array>
#include <cstdint>
#include <string_view>

#include "script/tables.h"

namespace tks::builtin {

/// The text characters as a customized build reads them: `codes` up to its
/// first 0 are the characters; that 0 is a suppressed character, and the ones
/// after it, which make mode cannot write, keep the language's own.
template <typename Code, std::size_t N>
constexpr std::array<char, kTextCharCount + 1> text_chars_from(const Code (&codes)[N]) {
  std::array<char, kTextCharCount + 1> chars{};
  bool ended = false;
  for (int i = 0; i < kTextCharCount; ++i) {
    if (!ended && static_cast<std::size_t>(i) < N && codes[i] != 0) {
      chars[i] = static_cast<char>(codes[i]);
    } else {
      chars[i] = ended ? kDefaultTextChars[i] : '\0';
      ended = true;
    }
  }
  return chars;
}

}  // namespace tks::builtin

#ifndef TICKARD_CUSTOM_DEFAULTS

namespace tks::builtin {

inline constexpr int kOptimize = 0;
inline constexpr int kTimeZone = 0;
inline constexpr std::int64_t kZoneOffset = 0;
inline constexpr int kSeconds = 0;
inline constexpr int kTrans = 0;
inline constexpr int kVertical = 0;
inline constexpr int kExpires = 0;
inline constexpr unsigned kPadTop = 0, kPadBottom = 0, kPadLeft = 0, kPadRight = 0;
inline constexpr std::array<int, kKernClassCount> kKern{};
inline constexpr unsigned kFrame = FS_NONE;
inline constexpr std::array<int, kKernClassCount> kHalign{};
inline constexpr std::array<int, kKernClassCount> kValign{};
inline constexpr std::array<int, kKernClassCount> kHashift{};
inline constexpr std::array<int, kKernClassCount> kVashift{};
inline constexpr int kHshiftFlag = 0, kVshiftFlag = 0;
inline constexpr unsigned kHshift = 0, kVshift = 0;
inline constexpr unsigned kGroupSize = 3;
inline constexpr unsigned kGroupSeparator = KC_COMMAS;
inline constexpr int kReverseCommas = 0, kReverseDigits = 0;
inline constexpr std::array<char, kTextCharCount + 1> kTextChars{',', ':', '-', 'T', 'Z', '\0'};
inline constexpr unsigned kBkgRed = 255, kBkgGreen = 255, kBkgBlue = 255;
inline constexpr unsigned kInvisRed = 7, kInvisGreen = 17, kInvisBlue = 37;
inline constexpr unsigned kColorizeRed = 0, kColorizeGreen = 0, kColorizeBlue = 0;

}  // namespace tks::builtin

#else

// The words the macros of tksdefaults.h expand to; defined only while the
// values are taken, so that they leak into no other code.
#define STZ 0
#define UTC 1
#define LEFT (-1)
#define CENTER 0
#define RIGHT 1
#define TOP (-1)
#define MIDDLE 0
#define BOTTOM 1
#define UP (-1)
#define DOWN 1
#define COMMAS 3
#define SPACES 4
#define DOTS 5

#include "tksdefaults.h"

namespace tks::builtin {

/// One value per kern class, in class order: head, tail, digits, commas,
/// spaces, dots, dashes, colons, plusses, minuses, times, zones.
#define TKS_PER_CLASS(prefix)                                                                          \
  {                                                                                                    \
    prefix##HEAD, prefix##TAIL, prefix##DIGITS, prefix##COMMAS, prefix##SPACES, prefix##DOTS,          \
        prefix##DASHES, prefix##COLONS, prefix##PLUSSES, prefix##MINUSES, prefix##TIMES, prefix##ZONES \
  }

inline constexpr int kOptimize = TKSDEFAULTOPTIMIZE;
inline constexpr int kTimeZone = TKSDEFAULTTIMEZONE;
inline constexpr std::int64_t kZoneOffset = TKSDEFAULTTIMEZONEOFFSET;
inline constexpr int kSeconds = TKSDEFAULTSHOWSECONDS;
inline constexpr int kTrans = TKSDEFAULTTRANSPARENT;
inline constexpr int kVertical = TKSDEFAULTVERTICAL;
inline constexpr int kExpires = TKSDEFAULTEXPIRES;
inline constexpr unsigned kPadTop = static_cast<unsigned>(TKSDEFAULTTPAD);
inline constexpr unsigned kPadBottom = static_cast<unsigned>(TKSDEFAULTBPAD);
inline constexpr unsigned kPadLeft = static_cast<unsigned>(TKSDEFAULTLPAD);
inline constexpr unsigned kPadRight = static_cast<unsigned>(TKSDEFAULTRPAD);
inline constexpr std::array<int, kKernClassCount> kKern = TKS_PER_CLASS(TKSDEFAULTKERN);
inline constexpr unsigned kFrame = static_cast<unsigned>(TKSDEFAULTFRAMETYPE);
inline constexpr std::array<int, kKernClassCount> kHalign = TKS_PER_CLASS(TKSDEFAULTHALIGN);
inline constexpr std::array<int, kKernClassCount> kValign = TKS_PER_CLASS(TKSDEFAULTVALIGN);
inline constexpr std::array<int, kKernClassCount> kHashift = TKS_PER_CLASS(TKSDEFAULTHASHIFT);
inline constexpr std::array<int, kKernClassCount> kVashift = TKS_PER_CLASS(TKSDEFAULTVASHIFT);
inline constexpr int kHshiftFlag = TKSDEFAULTHSHIFTFLAG;
inline constexpr int kVshiftFlag = TKSDEFAULTVSHIFTFLAG;
inline constexpr unsigned kHshift = static_cast<unsigned>(TKSDEFAULTHSHIFT);
inline constexpr unsigned kVshift = static_cast<unsigned>(TKSDEFAULTVSHIFT);
inline constexpr unsigned kGroupSize = static_cast<unsigned>(TKSDEFAULTGROUP);
inline constexpr unsigned kGroupSeparator = TKSDEFAULTGROUPSEPARATOR;
inline constexpr int kReverseCommas = TKSDEFAULTREVCOM;
inline constexpr int kReverseDigits = TKSDEFAULTREVDIG;
#ifdef TICKARD_CUSTOM_TEXT_CHARS
// The build took the characters out of the header as codes, so that a quote
// or a backslash among them means itself.
inline constexpr unsigned char kTextCharCodes[] = {TICKARD_CUSTOM_TEXT_CHARS 0};
inline constexpr std::array<char, kTextCharCount + 1> kTextChars = text_chars_from(kTextCharCodes);
#else
inline constexpr std::array<char, kTextCharCount + 1> kTextChars = text_chars_from(TKSDEFAULTDEFINECHAR);
#endif
inline constexpr unsigned kBkgRed = static_cast<unsigned>(BKGRED);
inline constexpr unsigned kBkgGreen = static_cast<unsigned>(BKGGREEN);
inline constexpr unsigned kBkgBlue = static_cast<unsigned>(BKGBLUE);
inline constexpr unsigned kInvisRed = static_cast<unsigned>(INVISRED);
inline constexpr unsigned kInvisGreen = static_cast<unsigned>(INVISGREEN);
inline constexpr unsigned kInvisBlue = static_cast<unsigned>(INVISBLUE);
inline constexpr unsigned kColorizeRed = static_cast<unsigned>(TTRED);
inline constexpr unsigned kColorizeGreen = static_cast<unsigned>(TTGREEN);
inline constexpr unsigned kColorizeBlue = static_cast<unsigned>(TTBLUE);

#undef TKS_PER_CLASS

}  // namespace tks::builtin

#undef STZ
#undef UTC
#undef LEFT
#undef CENTER
#undef RIGHT
#undef TOP
#undef MIDDLE
#undef BOTTOM
#undef UP
#undef DOWN
#undef COMMAS
#undef SPACES
#undef DOTS

// The colour macros have short names; keep them out of other code as well.
#undef BKGRED
#undef BKGGREEN
#undef BKGBLUE
#undef INVISRED
#undef INVISGREEN
#undef INVISBLUE
#undef TTRED
#undef TTGREEN
#undef TTBLUE

#endif
