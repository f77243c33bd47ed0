#include "writer/quoting.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "script/lexer.h"
#include "writer/script_writer.h"

namespace tks {

namespace {

/// Whether the path has the form realpath gives: absolute, no empty, "." or
/// ".." part, no slash at the end.
bool in_canonical_form(std::string_view path) {
  if (!path.starts_with('/')) return false;
  if (path == "/") return true;
  if (path.ends_with('/')) return false;
  for (std::size_t at = 1; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

/// Whether the path leads to a file through no symbolic link at all: one
/// look at the whole path, where realpath looks at each part in turn. False
/// also where the system cannot tell (a kernel without openat2).
bool reached_without_links(const std::string& path) {
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd < 0) return false;
  close(static_cast<int>(fd));
  return true;
}

}  // namespace

std::string canonical_path(std::string_view path) {
  const std::string request(path);
  // The stored path is mostly realpath's own answer already; that takes one look to confirm.
  if (in_canonical_form(request) && reached_without_links(request)) return request;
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

std::string published_directory(std::string_view path) {
  // Moving a directory's last name, as published_path does for a file, would
  // name a folder inside the default one (".../pix/pix") that no install has.
  constexpr std::string_view kInstalledPictures = "/share/tickard/pix";
  std::string moved(kDefaultPictureDirectory);
  const size_t at = path.find(kInstalledPictures);
  if (at == std::string_view::npos) return moved;
  std::string_view theme = path.substr(at + kInstalledPictures.size());
  if (!theme.empty() && theme.front() != '/') return moved;
  while (!theme.empty() && theme.back() == '/') theme.remove_suffix(1);
  moved += theme;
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
