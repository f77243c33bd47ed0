/*
 * Turns a script's "#!" line and a visitor's query into option words, by two separate routes. The
 * line is cut at blanks with no decoding; the query is cut at "+" and each part is decoded on its
 * own. Both drop empty words and keep no state between calls.
 */
#include "driver/option_words.h"

#include <algorithm>
#include <optional>

namespace tks {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

/// `part` with its escapes decoded; nullopt when one is malformed.
std::optional<std::string> decode(std::string_view part) {
  std::string word;
  for (std::size_t at = 0; at < part.size(); ++at) {
    if (part[at] != '%') {
      word += part[at];
      continue;
    }
    // Both digits must lie inside the part: "%4" has size 2, so 0 + 2 >= 2 refuses it before
    // part[2] is read.
    if (at + 2 >= part.size()) return std::nullopt;
    const std::optional<int> high = hex_value(part[at + 1]);
    const std::optional<int> low = hex_value(part[at + 2]);
    if (!high || !low) return std::nullopt;
    word += static_cast<char>(*high * 16 + *low);
    at += 2;
  }
  return word;
}

}  // namespace

std::vector<std::string> split_at_blanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

std::vector<std::string> script_line_words(std::string_view text) {
  if (!text.starts_with("#!")) return {};
  std::string_view line = text.substr(2);
  // The explicit length 2 keeps the NUL in the search set; without a match, npos makes substr take
  // the whole rest.
  line = line.substr(0, line.find_first_of(std::string_view("\n\0", 2)));
  std::vector<std::string> words = split_at_blanks(line);
  if (!words.empty()) words.erase(words.begin());
  return words;
}

std::vector<std::string> query_words(std::string_view query) {
  // Looked for before decoding, so "%3D" still yields the word "=".
  if (query.find('=') != std::string_view::npos) return {};
  std::vector<std::string> words;
  // The bound is inclusive: after "-i+" start equals the size, the empty last part is dropped, and
  // start = size + 1 ends the loop.
  for (std::size_t start = 0; start <= query.size();) {
    const std::size_t plus = std::min(query.find('+', start), query.size());
    const std::optional<std::string> word = decode(query.substr(start, plus - start));
    // A query that cannot be made into words whole gives none at all.
    if (!word) return {};
    if (!word->empty()) words.push_back(*word);
    start = plus + 1;
  }
  return words;
}

}  // namespace tks
