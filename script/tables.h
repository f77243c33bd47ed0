#pragma once
// The shared vocabulary of scripts: Graphics, kern classes, text characters,
// frame styles and picture formats. Statements, the writer, the renderer and
// make mode all index these tables with the same numbers.

#include <array>
#include <cstdint>
#include <string_view>

namespace tks {

/// Number of Graphic slots (ids 0..24).
inline constexpr int kGraphicCount = 25;
/// Number of kern classes (ids 0..11).
inline constexpr int kKernClassCount = 12;
/// Number of configurable text characters.
inline constexpr int kTextCharCount = 5;

/// Ids of the Graphics whose number matters outside the digit range.
enum GraphicId : int {
  GR_DASH = 10,
  GR_COLON = 11,
  GR_TIME = 12,
  GR_ZONE = 13,
  GR_MINUS = 14,
  GR_PLUS = 15,
  GR_SPACE = 16,
  GR_DOT = 17,
  GR_COMMA = 18,
  GR_HEAD = 19,
  GR_TAIL = 20,
  GR_BACKGROUND = 21,
  GR_TILE = 22,
  GR_ARRAY = 23,
  GR_DIRECTORY = 24,
};

/// Kern class numbers, also the `token_value` of the class keywords.
enum KernClass : int {
  KC_HEAD = 0,
  KC_TAIL = 1,
  KC_DIGITS = 2,
  KC_COMMAS = 3,
  KC_SPACES = 4,
  KC_DOTS = 5,
  KC_DASHES = 6,
  KC_COLONS = 7,
  KC_PLUSSES = 8,
  KC_MINUSES = 9,
  KC_TIMES = 10,
  KC_ZONES = 11,
  KC_NONE = -1,  ///< background, tile, array and directory have no class
};

/// Index into `ScriptState::text_chars`.
enum TextCharId : int { TC_COMMA = 0, TC_COLON = 1, TC_DASH = 2, TC_TIME = 3, TC_ZONE = 4 };

enum FrameStyle : unsigned {
  FS_NONE = 0,
  FS_POPUP = 1,
  FS_BUTTON = 2,
  FS_DEFAULTBUTTON = 3,
  FS_SHADOW = 4,
  FS_BOX = 5,
};
inline constexpr int kFrameStyleCount = 6;

enum PictureFormat : int { PF_UNSET = 0, PF_GIF = 1, PF_GD = 2, PF_XBM = 3, PF_PNG = 4 };

/// When the count goes back to zero (`ScriptState::reset`); the values are stored as such in customized
/// builds.
enum ResetPeriod : int { RP_NEVER = 0, RP_YEARLY = 1, RP_MONTHLY = 2, RP_DAILY = 3, RP_WEEKLY = -1 };

/// Which clock the time displays read (`ScriptState::time_zone`).
enum TimeZoneChoice : int { TZ_LOCAL = 0, TZ_UTC = 1 };

/// A side or a direction along one axis: left, up and top lead; right, down
/// and bottom trail (alignments, shifts).
enum Placement : int { PL_LEADING = -1, PL_MIDDLE = 0, PL_TRAILING = 1 };

/// One row of the Graphic table.
struct GraphicInfo {
  char define_char;              ///< the character after `#` in a definition
  std::string_view description;  ///< shown in messages and comment blocks
  std::string_view file_base;    ///< name in the picture directory
  int kern_class;                ///< class whose layout values apply, or KC_NONE
};

/// The 25 Graphics in id order.
extern const std::array<GraphicInfo, kGraphicCount> kGraphics;

/// The define characters in id order.
inline constexpr std::string_view kDefineChars = "0123456789-%^@<>~;,:.$+[/";

/// Kern class keywords in class order.
extern const std::array<std::string_view, kKernClassCount> kKernClassNames;

/// Statement keyword and comment-block description of each text character.
struct TextCharInfo {
  std::string_view keyword;
  char default_char;
  std::string_view description;
};
extern const std::array<TextCharInfo, kTextCharCount> kTextChars;

/// The built-in text characters, kept apart so `comma default` can restore one.
inline constexpr std::string_view kDefaultTextChars = ",:-TZ";

/// One row of the frame-style table.
struct FrameStyleInfo {
  std::string_view name;
  int inset_left, inset_top, inset_right, inset_bottom;
  bool may_be_transparent;  ///< `trans` may make the frame layer transparent
};
extern const std::array<FrameStyleInfo, kFrameStyleCount> kFrameStyles;

/// "?", "gif", "gd", "xbm", "png"; codes 1..4 are also file extensions.
extern const std::array<std::string_view, 5> kPictureFormatNames;

}  // namespace tks
