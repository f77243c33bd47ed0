/*
 * Turns the effective uid into a name by scanning the text of a password file. effective_user()
 * reads the file into one string and passes it to user_name_in(), which parses views of that text
 * and copies only the name it returns. When the file cannot be opened or no line matches, the
 * empty name makes the number stand in.
 */
#include "driver/user_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string>

namespace tks {

std::string user_name_in(std::string_view passwd, uid_t uid) {
  // name:password:uid:... one user a line.
  while (!passwd.empty()) {
    const std::size_t end = passwd.find('\n');
    const std::string_view line = passwd.substr(0, end);
    // Moves on before the line is parsed, so that `continue` below cannot loop for ever on a
    // malformed line.
    passwd = end == std::string_view::npos ? std::string_view{} : passwd.substr(end + 1);
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    // Without a third colon the count wraps to a huge value, which substr() cuts to the end of the
    // line.
    const std::string_view field = line.substr(second + 1, line.find(':', second + 1) - second - 1);
    unsigned long value = 0;
    const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be digits: "33x" stops early and is refused, and so is an empty field.
    if (error == std::errc{} && rest == field.data() + field.size() && value == uid)
      return std::string(line.substr(0, first));
  }
  return {};
}

EffectiveUser effective_user() {
  const uid_t uid = geteuid();
  // The file is read directly: the C library's lookup would need its shared
  // name-service modules, which a static program cannot load.
  std::string passwd;
  const int fd = open("/etc/passwd", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    char buffer[4096];
    constexpr std::size_t kMostRead = 1 << 20;
    // The limit is tested before each read, so the text can pass it by less than one buffer. A
    // read error ends the loop as end of file does.
    for (ssize_t n; passwd.size() < kMostRead && (n = read(fd, buffer, sizeof buffer)) > 0;)
      passwd.append(buffer, static_cast<std::size_t>(n));
    close(fd);
  }
  const std::string name = user_name_in(passwd, uid);
  const std::string number = std::to_string(uid);
  if (name.empty()) return {number, "uid " + number};
  return {name, name + " (uid " + number + ")"};
}

}  // namespace tks
