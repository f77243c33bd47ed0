#include "script/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

namespace fs = std::filesystem;

// Every kind of name a visit may be pointed at. A FIFO with no writer would
// hold an ordinary open for good: the test itself hangs if it is not refused
// at once (ctest's timeout then fails it).
TEST(RegularFile, OnlyARegularFileIsOpened) {
  const testing::ScopedTempDir scratch("tks-regular");
  const fs::path& dir = scratch.path();
  std::ofstream(dir / "plain") << "abc";
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  struct Case {
    const char* name;
    std::string path;
    int error;  ///< 0: opened
  };
  const Case cases[] = {
      {"regular file", (dir / "plain").string(), 0},    {"FIFO", (dir / "fifo").string(), ENXIO},
      {"directory", (dir / "folder").string(), EISDIR}, {"endless device", "/dev/zero", ENXIO},
      {"missing", (dir / "none").string(), ENOENT},     {"empty name", "", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    const RegularFile file = open_regular_file(c.path);
    if (c.error == 0) {
      ASSERT_GE(file.fd, 0);
      EXPECT_EQ(file.size, 3);
      char bytes[8];
      EXPECT_EQ(read(file.fd, bytes, sizeof bytes), 3);
      close(file.fd);
    } else {
      EXPECT_EQ(file.fd, -1);
      EXPECT_EQ(errno, c.error);
    }
  }
}

}  // namespace
}  // namespace tks
