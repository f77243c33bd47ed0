#include "writer/quoting.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "script/lexer.h"
#include "writer/script_writer.h"

namespace tks {

std::string canonical_path(std::string_view path) {
  const std::string request(path);
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(request.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : request;
}

std::string published_path(std::string_view path) {
  std::string moved(kDefaultPictureDirectory);
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    moved += '/';
    moved += path;
  } else {
    moved += path.substr(slash);
  }
  return moved;
}

std::string storable_path(std::string preferred, std::string_view given) {
  // A longer form would lose its closing quote, and the format after it, when read back.
  return preferred.size() <= kClosedStringLimit ? preferred : std::string(given);
}

size_t append_quoted(std::string& out, std::string_view text) {
  const size_t before = out.size();
  // The lexer stops at a zero byte and at the longest closed string; what it
  // would drop is not written, so the stored text reads back the same.
  text = text.substr(0, std::min(text.find('\0'), kClosedStringLimit));
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A newline would end the string and leave the rest to be read as
    // statements; a tab reads back as a blank.
    out += c == '\n' || c == '\t' ? ' ' : c;
  }
  out += '"';
  return out.size() - before;
}

size_t write_quoted(std::string& out, std::string_view text, bool as_path) {
  if (!as_path) return append_quoted(out, text);
  return append_quoted(out, storable_path(canonical_path(text), text));
}

}  // namespace tks
