#pragma once
// The words the lexer knows: keywords, their synonyms, the frame styles, the
// one-letter variables and the words whose value is computed when read.

#include <cstdint>
#include <string_view>

namespace tks {

/// What a known word does to `token_value`.
enum KeywordKind : int {
  KK_PLAIN,     ///< sets no value
  KK_VALUED,    ///< sets `value`
  KK_COMPUTED,  ///< `value` is a ComputedWord; the lexer computes the number
};

/// The words whose number is computed at the moment they are read.
enum ComputedWord { CW_NOW, CW_RANDOM, CW_SRANDOM, CW_POP, CW_TOS };

struct Keyword {
  std::string_view word;  ///< in lower case
  int token;              ///< the token code it yields
  KeywordKind kind;       ///< how `value` is used
  std::int64_t value;     ///< the token's value, or the ComputedWord
};

/// The entry for a lower-case word, or nullptr when the word is not known.
const Keyword* find_keyword(std::string_view word);

/// The known word that `word` most likely misspells (a letter or two wrong,
/// missing or extra), or an empty view when none is that close. Short words
/// get no guess: prose such as `it` or `the` is dropped on purpose.
std::string_view nearest_keyword(std::string_view word);

}  // namespace tks
