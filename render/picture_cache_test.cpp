#include "render/picture_cache.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

namespace fs = std::filesystem;

Picture square(int side, int red) {
  Picture picture(gdImageCreate(side, side));
  gdImageColorAllocate(picture.get(), red, 0, 0);
  return picture;
}

/// The picture as gd encodes it.
std::string gif_of(gdImagePtr picture) {
  int size = 0;
  void* bytes = gdImageGifPtr(picture, &size);
  std::string gif(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  gdFree(bytes);
  return gif;
}

int red_of(gdImagePtr picture) { return gdImageRed(picture, gdImageGetPixel(picture, 0, 0)); }

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(PictureCache, KeepsThePictureItselfForAsLongAsTheFileStaysTheSame) {
  const testing::ScopedTempDir dir("tks-pictures");
  write(dir / "1.gif", "first");
  const auto key = picture_file_key((dir / "1.gif").string(), 1);
  ASSERT_TRUE(key);
  PictureCache cache;
  EXPECT_EQ(cache.find(*key), nullptr);
  const SharedPicture original = square(2, 200);
  cache.keep(*key, original);
  // Handed out as it is, no copy: a visit that must change it changes a copy of its own.
  EXPECT_EQ(cache.find(*key), original);
  // Read as another format, the same file is another picture.
  auto other_format = *key;
  other_format.format = 2;
  EXPECT_EQ(cache.find(other_format), nullptr);

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"same size, new content", [&] { write(dir / "1.gif", "FIRST"); }},
      {"permissions only", [&] { fs::permissions(dir / "1.gif", fs::perms(0600)); }},
      {"replaced by another file", [&] {
         write(dir / "new.gif", "first");
         fs::rename(dir / "new.gif", dir / "1.gif");
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const auto before = picture_file_key((dir / "1.gif").string(), 1);
    ASSERT_TRUE(before);
    cache.keep(*before, square(2, 100));
    // Timestamps of a fast machine can repeat; the change must still show.
    usleep(10000);
    change.apply();
    const auto after = picture_file_key((dir / "1.gif").string(), 1);
    ASSERT_TRUE(after);
    EXPECT_EQ(cache.find(*after), nullptr);
  }
}

TEST(PictureCache, OnlyRegularFilesHaveAKeyButAnyFileExists) {
  const testing::ScopedTempDir dir("tks-pictures");
  fs::create_directory(dir / "folder.gif");
  ASSERT_EQ(mkfifo((dir / "pipe.gif").c_str(), 0600), 0);
  write(dir / "file.gif", "x");
  fs::create_symlink(dir / "file.gif", dir / "link.gif");
  fs::create_symlink(dir / "nowhere.gif", dir / "dangling.gif");
  struct Case {
    const char* name;
    bool exists;
    bool has_key;
  };
  const Case cases[] = {{"missing.gif", false, false}, {"dangling.gif", false, false},
                        {"folder.gif", true, false},   {"pipe.gif", true, false},
                        {"file.gif", true, true},      {"link.gif", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / c.name).string();
    const PictureFileLook look = look_at_picture_file(path, 1);
    EXPECT_EQ(look.exists, c.exists);
    EXPECT_EQ(look.key.has_value(), c.has_key);
    EXPECT_EQ(picture_file_key(path, 1).has_value(), c.has_key);
    if (look.key) {
      EXPECT_EQ(look.key->path, path);
      EXPECT_EQ(look.key->format, 1);
    }
  }
  // A link and its file are one file, but known by two names.
  EXPECT_EQ(look_at_picture_file((dir / "link.gif").string(), 1).key->inode,
            look_at_picture_file((dir / "file.gif").string(), 1).key->inode);
}

TEST(PictureCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
  const testing::ScopedTempDir dir("tks-pictures");
  std::vector<PictureFileKey> keys;
  for (int i = 0; i < 4; ++i) {
    const fs::path path = dir / (std::to_string(i) + ".gif");
    write(path, std::to_string(i));
    keys.push_back(*picture_file_key(path.string(), 1));
  }
  // Room for three 10x10 palette pictures under names of one length.
  std::size_t one = 0;
  {
    PictureCache probe;
    probe.keep(keys[0], square(10, 0));
    one = probe.bytes();
  }
  PictureCache cache(3 * one);
  for (int i = 0; i < 3; ++i) cache.keep(keys[i], square(10, 10 + i));
  // A visit holding a picture while it is dropped keeps it whole.
  const SharedPicture held = cache.find(keys[1]);
  ASSERT_NE(cache.find(keys[2]), nullptr);
  ASSERT_NE(cache.find(keys[0]), nullptr);  // now the most recently used
  cache.keep(keys[3], square(10, 13));
  EXPECT_EQ(cache.bytes(), 3 * one);
  EXPECT_NE(cache.find(keys[0]), nullptr);
  EXPECT_EQ(cache.find(keys[1]), nullptr);
  EXPECT_NE(cache.find(keys[3]), nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(red_of(held.get()), 11);
  EXPECT_EQ(gif_of(held.get()), gif_of(square(10, 11).get()));
  // A picture larger than the whole budget is not kept, and drops nothing.
  cache.keep(keys[1], square(200, 1));
  EXPECT_EQ(cache.find(keys[1]), nullptr);
  EXPECT_EQ(cache.size(), 3u);
}

// Bytes the C library's allocator has handed out and not had back.
std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST(PictureCache, HoldsItsBudgetInTheMemoryGdTakesWhateverTheShape) {
  // gd allocates each row on its own: a picture one pixel wide takes dozens of
  // times its pixels, and every picture a record of some 7 KiB.
  constexpr std::size_t kBudget = 1u << 20;
  struct Case {
    const char* name;
    int width, height;
    bool true_colour;
    int pictures;
    bool kept;
  };
  const Case cases[] = {
      {"tallest thin", 1, 65535, false, 20, false},
      {"tall thin", 1, 4096, false, 300, true},
      {"tall thin, true colour", 2, 4096, true, 300, true},
      {"wide flat", 65535, 1, false, 300, true},
      {"wide flat, true colour", 65535, 1, true, 300, true},
      {"many small", 1, 1, false, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = heap_in_use();
    std::size_t most = 0;
    {
      PictureCache cache(kBudget);
      for (int i = 0; i < c.pictures; ++i) {
        PictureFileKey key{"/pictures/" + std::to_string(i) + ".gif", 1, static_cast<ino_t>(i + 1)};
        cache.keep(key, SharedPicture(c.true_colour ? gdImageCreateTrueColor(c.width, c.height)
                                                    : gdImageCreate(c.width, c.height),
                                      PictureDeleter()));
        most = std::max(most, heap_in_use() - std::min(before, heap_in_use()));
        ASSERT_LE(cache.bytes(), kBudget);
      }
      // What fits is still kept: the last picture, unless it alone is over the budget.
      const PictureFileKey last{"/pictures/" + std::to_string(c.pictures - 1) + ".gif", 1,
                                static_cast<ino_t>(c.pictures)};
      EXPECT_EQ(cache.find(last) != nullptr, c.kept);
    }
    EXPECT_LE(most, kBudget);
  }
}

}  // namespace
}  // namespace tks
