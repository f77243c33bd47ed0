#include "writer/quoting.h"

#include <climits>
#include <cstdlib>
#include <memory>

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

size_t append_quoted(std::string& out, std::string_view text) {
  const size_t before = out.size();
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A newline would end the string when the script is read back and leave
    // the rest of the text to be read as statements.
    out += c == '\n' ? ' ' : c;
  }
  out += '"';
  return out.size() - before;
}

size_t write_quoted(std::string& out, std::string_view text, bool as_path) {
  if (!as_path) return append_quoted(out, text);
  return append_quoted(out, canonical_path(text));
}

}  // namespace tks
