/*
 * Checks how a text becomes a quoted script string and how a picture path is rewritten for storing
 * or publishing. The quoting and publishing tests compare exact strings from tables of cases, as
 * those functions work on the text alone. The path tests build files, links and a pipe in a
 * scratch directory, because canonical_path asks the file system. Two of them also change the
 * working directory, which the whole process shares, and put it back before they end.
 */
#include "writer/quoting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "writer/script_writer.h"
#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct QuoteCase {
  const char* name;
  // A std::string, not a C string, so a case can carry a zero byte: all five bytes of "ab\0cd"
  // must reach the writer for the cut after "ab" to be tested.
  std::string text;
  std::string expected;
};

// The limit counts characters before escaping. Of 1030 quotes, 1023 are kept and each gains a
// backslash, so the result is 2046 bytes plus the two outer quotes, 2048 in all.
TEST(WriteQuoted, EscapesQuotesAndBackslashes) {
  const QuoteCase cases[] = {
      {"plain", "abc", "\"abc\""},
      {"empty", "", "\"\""},
      {"quote and backslash", "v\"q\\", "\"v\\\"q\\\\\""},
      {"newline becomes a blank", "a\nb", "\"a b\""},
      {"other control bytes stay", "a\rb", "\"a\rb\""},
      {"tab becomes the blank it reads back as", "a\tb", "\"a b\""},
      {"nothing from a zero byte on", std::string("ab\0cd", 5), "\"ab\""},
      {"longest closed string kept", std::string(1023, 'x'), std::string("\"").append(1023, 'x').append("\"")},
      {"longer text cut to it", std::string(1024, 'x') + "!", std::string("\"").append(1023, 'x').append("\"")},
      {"escapes count as the character they stand for", std::string(1030, '"'),
       std::string("\"").append(repeated("\\\"", 1023)).append("\"")},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts non-empty to show that the text is appended and that the returned size leaves out
    // what was there: for "abc" it is 5, while out grows to 6 bytes.
    std::string out = "x";
    EXPECT_EQ(write_quoted(out, c.text, false), c.expected.size());
    EXPECT_EQ(out, "x" + c.expected);
  }
}

TEST(WriteQuoted, PathIsMadeCanonical) {
  const testing::ScopedTempDir scratch("tks-quoting");
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directory(dir / "real");
  std::ofstream(dir / "real" / "a.gif") << "x";
  std::filesystem::create_directory_symlink(dir / "real", dir / "link");

  std::string out;
  write_quoted(out, (dir / "link" / ".." / "link" / "a.gif").string(), true);
  EXPECT_EQ(out, std::string("\"").append((dir / "real" / "a.gif").string()).append("\""));
}

TEST(CanonicalPath, AgreesWithRealpath) {
  const testing::ScopedTempDir scratch("tks-quoting");
  // Free of links from the start, so that a path such as d + "/real/a.gif" can pass the check that
  // skips realpath; the links made below send other cases the long way.
  const std::filesystem::path dir = std::filesystem::canonical(scratch.path());
  std::filesystem::create_directories(dir / "real" / "inner");
  std::ofstream(dir / "real" / "a.gif") << "x";
  std::filesystem::create_directory_symlink(dir / "real", dir / "link");
  std::filesystem::create_symlink("real/a.gif", dir / "file-link");
  std::filesystem::create_symlink("nowhere", dir / "dangling");
  // canonical_path looks with O_PATH, which does not open the pipe itself; an ordinary open for
  // reading would wait here for a writer.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::filesystem::path before = std::filesystem::current_path();
  // Gives the relative cases a meaning: "../a.gif" becomes real/a.gif and "." becomes real/inner.
  std::filesystem::current_path(dir / "real" / "inner");
  const std::string d = dir.string();
  for (const std::string& path :
       {d + "/real/a.gif", d + "/real", d + "/link/a.gif", d + "/link", d + "/link/../link/inner/..", d + "/file-link",
        d + "//real/./a.gif", d + "/real/", d + "/pipe", std::string("../a.gif"), std::string("."), std::string("/"),
        d + "/dangling", d + "/real/a.gif/", d + "/real/a.gif/x", d + "/missing", d + "/missing/../real",
        std::string("")}) {
    SCOPED_TRACE(path);
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    EXPECT_EQ(canonical_path(path), resolved ? std::string(resolved.get()) : path);
  }
  std::filesystem::current_path(before);
}

TEST(WriteQuoted, UnresolvablePathIsKeptAsWritten) {
  std::string out;
  write_quoted(out, "/no/such/dir/../x.gif", true);
  EXPECT_EQ(out, "\"/no/such/dir/../x.gif\"");
}

TEST(WriteQuoted, PathTooLongWhenMadeCanonicalKeepsTheScriptsForm) {
  // A directory deep enough that the absolute form of a file in it is longer
  // than a string the script can hold; the script names the file from there.
  const testing::ScopedTempDir scratch("tks-quoting");
  const std::filesystem::path& top = scratch.path();
  std::filesystem::path deep = top;
  // Six names of 200 bytes, each with a slash, add 1206 bytes, past the limit of 1023 however
  // short the scratch path is.
  for (int level = 0; level < 6; ++level) deep /= std::string(200, static_cast<char>('a' + level));
  std::filesystem::create_directories(deep);
  std::ofstream(deep / "a.gif") << "x";
  ASSERT_GT((deep / "a.gif").string().size(), 1023u);

  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  std::string out;
  write_quoted(out, "a.gif", true);
  std::filesystem::current_path(before);
  EXPECT_EQ(out, "\"a.gif\"");
}

// The last slash is kept, so a path that ends in one gives the default directory and a slash, with
// no name.
TEST(PublishedPath, MovedIntoTheDefaultPictureDirectory) {
  const QuoteCase cases[] = {
      {"absolute", "/home/me/pix/zero.gif", "/usr/local/share/tickard/pix/zero.gif"},
      {"bare name", "zero.gif", "/usr/local/share/tickard/pix/zero.gif"},
      {"directory with trailing slash", "/home/me/pix/", "/usr/local/share/tickard/pix/"},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(published_path(c.text), c.expected);
  }
}

// For "pixels" the search does find the installed part, but what follows is "els" and not a slash,
// so it counts as no theme.
TEST(PublishedDirectory, AnInstalledThemeStaysAndAnyOtherFolderBecomesTheDefault) {
  const QuoteCase cases[] = {
      {"the default directory itself", "/usr/local/share/tickard/pix", "/usr/local/share/tickard/pix"},
      {"with a trailing slash", "/usr/local/share/tickard/pix/", "/usr/local/share/tickard/pix"},
      {"a theme", "/usr/local/share/tickard/pix/led", "/usr/local/share/tickard/pix/led"},
      {"a theme under another prefix", "/opt/tickard/share/tickard/pix/led/vertical/",
       "/usr/local/share/tickard/pix/led/vertical"},
      {"a folder of the site's own", "/home/me/pix", "/usr/local/share/tickard/pix"},
      {"a name that only starts alike", "/opt/share/tickard/pixels", "/usr/local/share/tickard/pix"},
      {"a relative folder", "pix", "/usr/local/share/tickard/pix"},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(published_directory(c.text), c.expected);
  }
}

}  // namespace
}  // namespace tks
