#pragma once
// Who a visit runs as, in words an admin can act on.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace tks {

/// The name `passwd` gives user `uid`, or "" when it names none. `passwd` is the
/// text of a password file (the system's own is /etc/passwd).
std::string user_name_in(std::string_view passwd, uid_t uid);

/// The user this process runs as.
struct EffectiveUser {
  std::string owner;        ///< for chown: the name, or the number when unnamed
  std::string description;  ///< "www-data (uid 33)", or "uid 33" when unnamed
};
EffectiveUser effective_user();

}  // namespace tks
