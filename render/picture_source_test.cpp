#include "render/picture_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "render/test_pictures.h"

namespace tks {
namespace {

using namespace tks::testing;

/// Everything the stream gives from where it stands.
std::string read_rest(std::FILE* stream) {
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) text.append(buffer, n);
  return text;
}

TEST(PictureSource, EveryKindOfFileReadsTheSameThroughTheStream) {
  struct Case {
    const char* name;
    std::string contents;
    bool read_whole;  // decoded from memory
  };
  const Case cases[] = {
      {"small file", "GIF89a and the rest", true},
      {"one byte", "G", true},
      {"empty file", "", false},
      {"larger than is read whole", std::string((1 << 20) + 1, 'x'), false},
  };
  ScopedTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_text(c.contents, dir.file("picture"));
    PictureSource source(dir.file("picture"));
    ASSERT_TRUE(source.is_open());
    EXPECT_EQ(source.whole() != nullptr, c.read_whole);
    if (source.whole() != nullptr) {
      EXPECT_EQ(*source.whole(), c.contents);
    }
    // The header check leaves the stream at the start.
    EXPECT_EQ(source.head(6), c.contents.substr(0, 6));
    ASSERT_NE(source.stream(), nullptr);
    EXPECT_EQ(read_rest(source.stream()), c.contents);
  }
}

TEST(PictureSource, AFileThatGrowsWhileReadEndsAtItsSizeWhenOpened) {
  ScopedTempDir dir;
  const std::string contents((1 << 20) + 1, 'x');
  save_text(contents, dir.file("picture"));
  PictureSource source(dir.file("picture"));
  ASSERT_TRUE(source.is_open());
  EXPECT_EQ(source.head(3), "xxx");
  {
    std::FILE* append = std::fopen(dir.file("picture").c_str(), "ab");
    ASSERT_NE(append, nullptr);
    std::fputs("grown", append);
    std::fclose(append);
  }
  ASSERT_NE(source.stream(), nullptr);
  EXPECT_EQ(read_rest(source.stream()), contents);
}

// A directory, a FIFO (which would wait for a writer for good) or an endless
// device is not opened at all, just as a missing file.
TEST(PictureSource, OnlyARegularFileIsOpened) {
  ScopedTempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir.file("none"), dir.path().string(), dir.file("fifo"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    PictureSource source(path);
    EXPECT_FALSE(source.is_open());
    EXPECT_EQ(source.stream(), nullptr);
    EXPECT_EQ(source.head(6), "");
  }
}

}  // namespace
}  // namespace tks
