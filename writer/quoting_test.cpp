#include "writer/quoting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "writer/script_writer.h"

namespace tks {
namespace {

struct QuoteCase {
  const char* name;
  std::string text;
  std::string expected;
};

TEST(WriteQuoted, EscapesQuotesAndBackslashes) {
  const QuoteCase cases[] = {
      {"plain", "abc", "\"abc\""},
      {"empty", "", "\"\""},
      {"quote and backslash", "v\"q\\", "\"v\\\"q\\\\\""},
      {"newline becomes a blank", "a\nb", "\"a b\""},
      {"other control bytes stay", "a\rb", "\"a\rb\""},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "x";
    EXPECT_EQ(write_quoted(out, c.text, false), c.expected.size());
    EXPECT_EQ(out, "x" + c.expected);
  }
}

TEST(WriteQuoted, PathIsMadeCanonical) {
  char pattern[] = "/tmp/tks_quoting_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = std::filesystem::canonical(pattern);
  std::filesystem::create_directory(dir / "real");
  std::ofstream(dir / "real" / "a.gif") << "x";
  std::filesystem::create_directory_symlink(dir / "real", dir / "link");

  std::string out;
  write_quoted(out, (dir / "link" / ".." / "link" / "a.gif").string(), true);
  EXPECT_EQ(out, "\"" + (dir / "real" / "a.gif").string() + "\"");
  std::filesystem::remove_all(dir);
}

TEST(WriteQuoted, UnresolvablePathIsKeptAsWritten) {
  std::string out;
  write_quoted(out, "/no/such/dir/../x.gif", true);
  EXPECT_EQ(out, "\"/no/such/dir/../x.gif\"");
}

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

}  // namespace
}  // namespace tks
