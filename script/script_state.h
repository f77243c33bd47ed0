#pragma once
// Everything one script says, with its built-in defaults. One instance per
// run, owned by the run and passed by reference to every phase.
// The defaults a customized build may change come from builtin_defaults.h.

#include <array>
#include <cstdint>
#include <vector>

#include "script/builtin_defaults.h"
#include "script/rules.h"
#include "script/tables.h"
#include "script/text.h"

namespace tks {

/// Bits of `GraphicDef::flags`.
inline constexpr std::uint8_t kGraphicUsed = 1;       ///< drawn in this image (renderer)
inline constexpr std::uint8_t kGraphicArrayForm = 2;  ///< cut from the array picture
inline constexpr std::uint8_t kGraphicAvailable = 4;  ///< loaded and usable (renderer)

/// How one Graphic is defined. The loaded picture itself is owned by the
/// renderer's picture set, not by this record.
struct GraphicDef {
  Text path;                  ///< picture file; for the directory Graphic, the directory
  int format = PF_UNSET;      ///< PictureFormat of `path`
  int cross_offset = 0;       ///< renderer's placement across the counter direction
  std::uint8_t flags = 0;     ///< kGraphic* bits
  int x = 0;                  ///< array form: left of the rectangle in the array picture
  int y = 0;                  ///< array form: top of the rectangle
  int width = 0;              ///< array form or loaded picture: width
  int height = 0;             ///< array form or loaded picture: height

  bool operator==(const GraphicDef&) const = default;
};

/// Variable indices into `ScriptState::vars`.
inline constexpr int kVarCount = 4;  ///< `count` is vars[4]
inline constexpr int kValueStackSize = 16;

struct ScriptState {
  // --- Counter and counting ---
  std::array<std::int64_t, 5> vars{};   ///< a, b, c, d and count (vars[4])
  int signed_count = 0;                 ///< 1: values are signed 64-bit
  std::int64_t increment_low = 1;       ///< lower bound of the step range
  std::int64_t increment_high = 1;      ///< upper bound of the step range
  std::int64_t increment = 1;           ///< the step drawn for this run
  int sigma_mode = 0;                   ///< 1: count is sigma_mean + increment
  std::int64_t sigma_mean = 0;          ///< mean of sigma mode
  std::uint64_t random_seed = 0;        ///< random generator state, seeded by the run
  int secure = 1;                       ///< 1: command line cannot set the count
  int advance = 1;                      ///< 1: this run adds increment to the count
  int reset = 0;                        ///< 0 never, 1 yearly, 2 monthly, 3 daily, -1 weekly
  int stamp_year = -1;                  ///< year of last run, years since 1900
  int stamp_month = -1;                 ///< month of last run, 0..11
  int stamp_day = -1;                   ///< day of month of last run, 1..31
  int stamp_week = -1;                  ///< week number of last run

  // --- Counter text ---
  std::array<char, kTextCharCount + 1> text_chars = builtin::kTextChars;  ///< by TextCharId; 0 = left out
  int min_digits = 1;                                                     ///< minimum digits, 1..127
  unsigned group_size = builtin::kGroupSize;                              ///< digits per group
  unsigned group_separator = builtin::kGroupSeparator;  ///< kern class 3, 4 or 5 drawn between groups
  int reverse_digits = builtin::kReverseDigits;         ///< digits drawn in reverse order
  int reverse_commas = builtin::kReverseCommas;         ///< separators placed in reverse order
  int seconds = builtin::kSeconds;                      ///< time displays include seconds
  int time_zone = builtin::kTimeZone;                   ///< 0 stz (local), 1 utc
  std::int64_t zone_offset = builtin::kZoneOffset;      ///< seconds added before breaking the time down
  Text print_text;                                      ///< text drawn instead of the counter
  int print_sets_count = 0;                             ///< 1: print_text is read as the count instead

  // --- Pictures and layout ---
  std::array<GraphicDef, kGraphicCount> graphics{};              ///< by GraphicId
  std::array<int, kGraphicCount> nodefault{};                    ///< 1: no built-in picture
  unsigned frame = builtin::kFrame;                              ///< FrameStyle
  unsigned pad_top = builtin::kPadTop;                           ///< pixels above the counter layer
  unsigned pad_bottom = builtin::kPadBottom;                     ///< pixels below
  unsigned pad_left = builtin::kPadLeft;                         ///< pixels left
  unsigned pad_right = builtin::kPadRight;                       ///< pixels right
  std::array<int, kKernClassCount> kern = builtin::kKern;        ///< pixels after each picture, by class
  std::array<int, kKernClassCount> halign = builtin::kHalign;    ///< -1 left, 0 center, 1 right
  std::array<int, kKernClassCount> valign = builtin::kValign;    ///< -1 top, 0 middle, 1 bottom
  std::array<int, kKernClassCount> hashift = builtin::kHashift;  ///< horizontal alignment offset
  std::array<int, kKernClassCount> vashift = builtin::kVashift;  ///< vertical alignment offset
  int hshift_flag = builtin::kHshiftFlag;                        ///< -1 left, 1 right, 0 none
  unsigned hshift = builtin::kHshift;                            ///< pixels of horizontal shift
  int vshift_flag = builtin::kVshiftFlag;                        ///< -1 up, 1 down, 0 none
  unsigned vshift = builtin::kVshift;                            ///< pixels of vertical shift
  int vertical = builtin::kVertical;                             ///< counter runs top to bottom
  unsigned bkg_red = builtin::kBkgRed, bkg_green = builtin::kBkgGreen,
           bkg_blue = builtin::kBkgBlue;  ///< frame layer colour
  unsigned invis_red = builtin::kInvisRed, invis_green = builtin::kInvisGreen,
           invis_blue = builtin::kInvisBlue;  ///< the transparent colour
  unsigned colorize_red = builtin::kColorizeRed, colorize_green = builtin::kColorizeGreen,
           colorize_blue = builtin::kColorizeBlue;  ///< colorize colour
  int trans = builtin::kTrans;                      ///< invisible colour transparent in output
  int optimize = builtin::kOptimize;                ///< optimize the output picture

  // --- Output and actions ---
  int silent = 0;                        ///< no image or text is written
  int expires = builtin::kExpires;       ///< seconds to expiry, at most 31536000
  Text redirect_url;                     ///< URL to redirect to
  int redirect_mode = 0;                 ///< 0 none, 1 `redirect`, -1 `redirect ... !`
  std::vector<InhibitRule> inhibit_list; ///< in script order
  std::vector<RelayRule> relay_list;     ///< in script order
  int rule_flags = 0;                    ///< kInhibitTestsCookie | kRelayTestsCookie
  Text fork_command;                     ///< background command
  Text cookie;                           ///< text handed to the background command

  // --- Script rewriting ---
  int portable = 0;                      ///< writer spells out every setting
  int nocompile = 0;                     ///< the script is not rewritten
  Text shebang;                          ///< the "#!" line after its two characters

  // --- Value stack ---
  std::array<std::int64_t, kValueStackSize> stack{};  ///< values saved by push
  unsigned stack_top = 0;                             ///< slot the next push writes, mod 16

  /// Appends a rule at the tail and marks a cookie test in `rule_flags`.
  void add_inhibit_rule(InhibitRule rule);
  void add_relay_rule(RelayRule rule);
  /// Empty a list and clear its cookie bit.
  void free_inhibit_list();
  void free_relay_list();

  /// Stores the step range (swapped into order) and draws this run's step.
  void set_increment_range(std::int64_t a, std::int64_t b);

  /// Frees every owned text, path and rule (the run's clean-up); idempotent.
  void clean_up();

  /// Every field, so that a comparison cannot miss one added later.
  bool operator==(const ScriptState&) const = default;
};

/// The one random step: seed = seed * 19997 + 2199931 (mod 2^64).
std::uint64_t next_random(std::uint64_t& seed);

}  // namespace tks
