/*
 * Fills the constant tables that give each Graphic, kern class, text character, frame style and
 * picture format its names and properties. A row's position is its id, so rows must keep the order
 * of the matching enums.
 */
#include "script/tables.h"

namespace tks {

// The first column must spell kDefineChars: '%' stands at index 11 in both, which is GR_COLON.
const std::array<GraphicInfo, kGraphicCount> kGraphics = {{
    {'0', "digit `0'", "0", KC_DIGITS},
    {'1', "digit `1'", "1", KC_DIGITS},
    {'2', "digit `2'", "2", KC_DIGITS},
    {'3', "digit `3'", "3", KC_DIGITS},
    {'4', "digit `4'", "4", KC_DIGITS},
    {'5', "digit `5'", "5", KC_DIGITS},
    {'6', "digit `6'", "6", KC_DIGITS},
    {'7', "digit `7'", "7", KC_DIGITS},
    {'8', "digit `8'", "8", KC_DIGITS},
    {'9', "digit `9'", "9", KC_DIGITS},
    {'-', "dash", "dash", KC_DASHES},
    {'%', "colon", "colon", KC_COLONS},
    {'^', "\"T\"", "time", KC_TIMES},
    {'@', "\"Z\"", "zone", KC_ZONES},
    {'<', "minus", "minus", KC_MINUSES},
    {'>', "plus", "plus", KC_PLUSSES},
    {'~', "space", "space", KC_SPACES},
    {';', "dot", "dot", KC_DOTS},
    {',', "comma", "comma", KC_COMMAS},
    {':', "head", "head", KC_HEAD},
    {'.', "tail", "tail", KC_TAIL},
    {'$', "background", "bkg", KC_NONE},
    {'+', "tile", "tile", KC_NONE},
    {'[', "array", "array", KC_NONE},
    {'/', "picture directory", "", KC_NONE},
}};

// Class order differs from Graphic order: "commas" is 3 here, while the comma Graphic is 18.
const std::array<std::string_view, kKernClassCount> kKernClassNames = {
    "head", "tail", "digits", "commas", "spaces", "dots",
    "dashes", "colons", "plusses", "minuses", "times", "zones",
};

// The default characters repeat kDefaultTextChars in the same order.
const std::array<TextCharInfo, kTextCharCount> kTextChars = {{
    {"comma", ',', "commas"},
    {"colon", ':', "colons"},
    {"dash", '-', "dashes"},
    {"time", 'T', "time character"},
    {"zone", 'Z', "zone character"},
}};

// Insets run left, top, right, bottom, so "shadow" takes 2 pixels at the left and top but 3 at the
// right and bottom.
const std::array<FrameStyleInfo, kFrameStyleCount> kFrameStyles = {{
    {"none", 0, 0, 0, 0, true},
    {"popup", 2, 2, 2, 2, false},
    {"button", 2, 2, 2, 2, false},
    {"defaultbutton", 3, 3, 3, 3, false},
    {"shadow", 2, 2, 3, 3, false},
    {"box", 3, 3, 3, 3, false},
}};

const std::array<std::string_view, 5> kPictureFormatNames = {"?", "gif", "gd", "xbm", "png"};

}  // namespace tks
