/*
 * Looks uids up in a small password text with a malformed line in the middle and no newline after
 * the last user.
 */
#include "driver/user_name.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

TEST(UserName, FoundByNumberNotByAPrefixOfIt) {
  const std::string passwd =
      "root:x:0:0:root:/root:/bin/bash\n"
      "broken line\n"
      "www-data:x:33:33:www-data:/var/www:/usr/sbin/nologin\n"
      "alice:x:330:330::/home/alice:/bin/sh";
  EXPECT_EQ(user_name_in(passwd, 33), "www-data");
  EXPECT_EQ(user_name_in(passwd, 0), "root");
  EXPECT_EQ(user_name_in(passwd, 330), "alice");
  // 3 begins both 33 and 330, so comparing by prefix would find a name here.
  EXPECT_EQ(user_name_in(passwd, 3), "");
  EXPECT_EQ(user_name_in("", 33), "");
}

}  // namespace
}  // namespace tks
