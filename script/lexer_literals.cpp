// The `#` forms, numbers and strings.

#include <limits>
#include <string_view>

#include "script/lexer_impl.h"
#include "script/tables.h"

namespace tks {

namespace {

bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int Lexer::Impl::read_hash_form() {
  int d = get();
  if (d == '!') return read_shebang();
  if (d == '?') return TK_INCLUDE;
  // The end of input is tested first because -1 cast to char would look like a real byte. The
  // position found in kDefineChars becomes the token's value.
  const std::size_t graphic = d >= 0 ? kDefineChars.find(static_cast<char>(d)) : std::string_view::npos;
  if (graphic != std::string_view::npos) {
    owner.token_value = static_cast<std::int64_t>(graphic);
    return TK_DEFINE;
  }
  // A comment runs to the end of its line.
  while (d >= 0 && d != '\n') d = get();
  if (d == '\n') count_newline();
  return kDropped;
}

int Lexer::Impl::read_shebang() {
  std::string& line = text();
  line.clear();
  int c = get();
  for (; c >= 0 && c != '\n'; c = get()) {
    // Past the limit the rest of the line is read and dropped.
    if (line.size() < kTokenTextLimit) line.push_back(static_cast<char>(c));
  }
  if (c == '\n') count_newline();
  // Cutting comes before trimming, so blanks that stood just before the NUL go too.
  cut_at_nul(line);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
  return line.size() == 2 ? kDropped : TK_SHEBANG;
}

int Lexer::Impl::read_number(int c) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::string& digits = text();
  digits.clear();
  std::uint64_t number = 0;
  bool too_large = false;
  do {
    digits.push_back(static_cast<char>(c));
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since the product would wrap. With number at 1844674407370955161
    // a digit 5 still fits and gives kMax, while a digit 6 sets the flag, which then stays set.
    if (number > (kMax - digit) / 10) too_large = true;
    number = number * 10 + digit;
    c = get();
  } while (is_ascii_digit(c) && digits.size() < kTokenTextLimit);
  unget(c);
  // In the signed token value kMax reads as -1, and numbers from 2^63 up turn negative.
  owner.token_value = static_cast<std::int64_t>(too_large ? kMax : number);
  return TK_NUMBER;
}

int Lexer::Impl::read_string() {
  std::string& stored = text();
  stored.clear();
  while (stored.size() < kStringLimit) {
    int c = get();
    if (c < 0 || c == '"') break;
    if (c == '\n') {
      count_newline();
      break;
    }
    if (c == '\\') {
      // A backslash only strips the next character of its special meaning: `\"` stores a quote,
      // and `\n` stores the letter n.
      c = get();
      if (c < 0) break;
      if (c == '\n') {
        // A continued line: this newline and any that follow are skipped.
        count_newline();
        while ((c = get()) == '\n') count_newline();
        // Put back so that a quote or backslash at the start of the next line keeps its usual
        // meaning.
        unget(c);
        continue;
      }
    }
    stored.push_back(c == '\t' ? ' ' : static_cast<char>(c));
  }
  cut_at_nul(stored);
  return TK_STRING;
}

}  // namespace tks
