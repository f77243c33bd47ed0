/*
 * Maps lower-case words to token codes and values, and guesses the known word behind a misspelt
 * one. Both lookups walk the same constant table from the top: find_keyword wants an exact match,
 * while nearest_keyword measures the edit distance to the longer entries and keeps the closest.
 * Words for operators yield the character code itself, so `begin` and `{` give the same token.
 * Results point into the table, which lives as long as the program, so callers need not free them.
 */
#include "script/lexer_keywords.h"

#include <algorithm>
#include <array>
#include <vector>

#include "script/rules.h"
#include "script/tables.h"
#include "script/token.h"

namespace tks {

namespace {

// A row's kind, not its number, tells whether the value counts: `none` is a V row and sets 0,
// while the 0 in a P row such as `bkg` is only filler.
constexpr KeywordKind P = KK_PLAIN;
constexpr KeywordKind V = KK_VALUED;
constexpr KeywordKind C = KK_COMPUTED;

// The words never overlap, so one table serves the frame styles, the
// variables and the keywords alike.
constexpr auto kKeywords = std::to_array<Keyword>({
    // Frame styles, valued by FrameStyle (`none` is its own keyword).
    {"popup", TK_FRAMESTYLE, V, FS_POPUP},
    {"button", TK_FRAMESTYLE, V, FS_BUTTON},
    {"defaultbutton", TK_FRAMESTYLE, V, FS_DEFAULTBUTTON},
    {"shadow", TK_FRAMESTYLE, V, FS_SHADOW},
    {"box", TK_FRAMESTYLE, V, FS_BOX},
    // Variables, valued by their index into ScriptState::vars.
    {"a", TK_VARIABLE, V, 0},
    {"b", TK_VARIABLE, V, 1},
    {"c", TK_VARIABLE, V, 2},
    {"d", TK_VARIABLE, V, 3},
    {"count", TK_VARIABLE, V, 4},
    // Statement words.
    {"bkg", TK_BKG, P, 0},
    {"invis", TK_INVIS, P, 0},
    {"trans", TK_TRANS, P, 0},
    {"expires", TK_EXPIRES, P, 0},
    {"align", TK_ALIGN, P, 0},
    {"shift", TK_SHIFT, P, 0},
    {"frame", TK_FRAME, P, 0},
    {"vertical", TK_VERTICAL, P, 0},
    {"horizontal", TK_HORIZONTAL, P, 0},
    {"kern", TK_KERN, P, 0},
    {"pad", TK_PAD, P, 0},
    {"mindigits", TK_MINDIGITS, P, 0},
    {"optimize", TK_OPTIMIZE, P, 0},
    {"secure", TK_SECURE, P, 0},
    {"cookie", TK_COOKIE, P, 0},
    {"colorize", TK_COLORIZE, P, 0},
    {"silent", TK_SILENT, P, 0},
    {"redirect", TK_REDIRECT, P, 0},
    {"reset", TK_RESET, P, 0},
    {"seconds", TK_SECONDS, P, 0},
    {"fork", TK_FORK, P, 0},
    {"portable", TK_PORTABLE, P, 0},
    {"group", TK_GROUP, P, 0},
    {"reverse", TK_REVERSE, P, 0},
    {"print", TK_PRINT, P, 0},
    {"nocompile", TK_NOCOMPILE, P, 0},
    {"signed", TK_SIGNED, P, 0},
    {"unsigned", TK_UNSIGNED, P, 0},
    {"include", TK_INCLUDE, P, 0},
    {"increment", TK_INCREMENT, P, 0},
    {"fudge", TK_FUDGE, P, 0},
    {"sigma", TK_SIGMA, P, 0},
    {"push", TK_PUSH, P, 0},
    {"if", TK_IF, P, 0},
    {"tri", TK_TRI, P, 0},
    {"then", TK_THEN, P, 0},
    {"from", TK_FROM, P, 0},
    {"nodefault", TK_NODEFAULT, P, 0},
    {"default", TK_DEFAULT, P, 0},
    {"else", TK_ELSE, P, 0},
    {"otherwise", TK_ELSE, P, 0},
    // Families.
    {"inhibit", TK_INHIBIT, V, IA_INHIBIT},
    {"concede", TK_INHIBIT, V, IA_CONCEDE},
    {"relay", TK_RELAY, V, RA_RELAY},
    {"serve", TK_RELAY, V, RA_SERVE},
    {"comma", TK_SEPARATOR, V, TC_COMMA},
    {"colon", TK_SEPARATOR, V, TC_COLON},
    {"dash", TK_SEPARATOR, V, TC_DASH},
    {"time", TK_SEPARATOR, V, TC_TIME},
    {"zone", TK_SEPARATOR, V, TC_ZONE},
    {"stz", TK_TIMEZONE, V, TZ_LOCAL},
    {"utc", TK_TIMEZONE, V, TZ_UTC},
    {"gif", TK_FORMAT, V, PF_GIF},
    {"gd", TK_FORMAT, V, PF_GD},
    {"xbm", TK_FORMAT, V, PF_XBM},
    {"png", TK_FORMAT, V, PF_PNG},
    {"left", TK_LEFTRIGHT, V, PL_LEADING},
    {"right", TK_LEFTRIGHT, V, PL_TRAILING},
    {"up", TK_UPDOWN, V, PL_LEADING},
    {"down", TK_UPDOWN, V, PL_TRAILING},
    {"top", TK_TOPBOTTOM, V, PL_LEADING},
    {"bottom", TK_TOPBOTTOM, V, PL_TRAILING},
    {"middle", TK_MIDDLE, V, PL_MIDDLE},
    {"center", TK_CENTER, V, PL_MIDDLE},
    {"none", TK_NONE, V, 0},
    {"head", TK_KERNCLASS, V, KC_HEAD},
    {"tail", TK_KERNCLASS, V, KC_TAIL},
    {"digits", TK_KERNCLASS, V, KC_DIGITS},
    {"commas", TK_KERNCLASS, V, KC_COMMAS},
    {"spaces", TK_KERNCLASS, V, KC_SPACES},
    {"dots", TK_KERNCLASS, V, KC_DOTS},
    {"dashes", TK_KERNCLASS, V, KC_DASHES},
    {"colons", TK_KERNCLASS, V, KC_COLONS},
    {"plusses", TK_KERNCLASS, V, KC_PLUSSES},
    {"minuses", TK_KERNCLASS, V, KC_MINUSES},
    {"times", TK_KERNCLASS, V, KC_TIMES},
    {"zones", TK_KERNCLASS, V, KC_ZONES},
    {"when", TK_WHEN, V, RC_WHEN},
    {"unless", TK_WHEN, V, RC_UNLESS},
    {"yearly", TK_PERIOD, V, RP_YEARLY},
    {"annually", TK_PERIOD, V, RP_YEARLY},
    {"annualy", TK_PERIOD, V, RP_YEARLY},
    {"monthly", TK_PERIOD, V, RP_MONTHLY},
    {"daily", TK_PERIOD, V, RP_DAILY},
    {"weekly", TK_PERIOD, V, RP_WEEKLY},
    // Numbers computed as they are read.
    {"now", TK_NUMBER, C, CW_NOW},
    {"random", TK_NUMBER, C, CW_RANDOM},
    {"srandom", TK_NUMBER, C, CW_SRANDOM},
    {"pop", TK_NUMBER, C, CW_POP},
    {"tos", TK_NUMBER, C, CW_TOS},
    // Words for operators.
    {"sign", TK_SIGN, P, 0},
    {"and", TK_LAND, P, 0},
    {"xor", TK_LXOR, P, 0},
    {"or", TK_LOR, P, 0},
    {"begin", '{', P, 0},
    {"end", '}', P, 0},
    {"plus", '+', P, 0},
    {"positive", '+', P, 0},
    {"minus", '-', P, 0},
    {"negative", '-', P, 0},
    {"multiplied", '*', P, 0},
    {"divided", '/', P, 0},
    {"modulo", '%', P, 0},
    {"modulus", '%', P, 0},
    {"equal", '=', P, 0},
    {"equals", '=', P, 0},
    {"smaller", '<', P, 0},
    {"lesser", '<', P, 0},
    {"greater", '>', P, 0},
    {"larger", '>', P, 0},
});

}  // namespace

// Compares byte for byte, so a word with a capital letter is not found. Words must stay unique in
// the table: the first matching row wins and a second would never be reached.
const Keyword* find_keyword(std::string_view word) {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word == word) return &keyword;
  }
  return nullptr;
}

namespace {

/// Letters to insert, delete or change to turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough. After pass i, row[j] is the cost of turning the first
  // i letters of `a` into the first j of `b`; before the first pass that is j insertions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous pass's value from one column to the left, which the new row[j - 1] has
    // already overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The choices are to delete a[i - 1], to insert b[j - 1], or to match or change the letter.
      // Two swapped neighbours have no step of their own and cost 2.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string_view nearest_keyword(std::string_view word) {
  constexpr std::size_t kShortestGuessed = 4;
  constexpr std::size_t kMostEdits = 2;
  if (word.size() < kShortestGuessed) return {};
  std::string_view best;
  // One above the limit, so even the first candidate must be within 2 edits. Only a smaller
  // distance replaces the best, so the earlier row wins a tie: `commaz` is one edit from both
  // `comma` and `commas` and gives `comma`.
  std::size_t best_distance = kMostEdits + 1;
  for (const Keyword& keyword : kKeywords) {
    // Keeps short words from being offered: `bkgs` is one letter away from `bkg` but does not get
    // it as a guess.
    if (keyword.word.size() < kShortestGuessed) continue;
    // The size test below grants a word of four letters one edit, as 3 <= 5 but 6 > 5, and a word
    // of five letters two, as 6 <= 6. So `fraem` gives `frame`, but `kenr` does not give `kern`.
    const std::size_t distance = edit_distance(word, keyword.word);
    // About a third of the word may be wrong, so that a guess stays a near miss.
    if (distance < best_distance && distance * 3 <= word.size() + 1) {
      best = keyword.word;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace tks
