/*
 * Checks the exact text of a framed block, with and without the leading empty line, and the length
 * of the frame.
 */
#include "writer/comment_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace tks {
namespace {

// Parentheses are needed: with braces, 79 would be taken as a character and give a two-character
// string.
const std::string kFrame(79, '#');

struct LayoutCase {
  const char* name;
  CommentBlock block;
  bool first;
  std::string expected;
};

TEST(CommentBlock, LaysOutHeadingAndParagraphs) {
  const LayoutCase cases[] = {
      {"heading only",
       {{"One line."}, {}},
       false,
       "\n" + kFrame + "\n##\n## One line.\n##\n" + kFrame + "\n\n"},
      {"first block has no leading empty line",
       {{"One line."}, {}},
       true,
       kFrame + "\n##\n## One line.\n##\n" + kFrame + "\n\n"},
      {"two heading lines and two paragraphs",
       {{"Head 1.", "Head 2."}, {{"P1 a", "P1 b"}, {"P2"}}},
       false,
       "\n" + kFrame + "\n##\n## Head 1.\n## Head 2.\n##\n## P1 a\n## P1 b\n##\n## P2\n##\n" + kFrame +
           "\n\n"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from existing text shows that the function appends and does not overwrite.
    std::string out = "x\n";
    append_comment_block(out, c.block, c.first);
    EXPECT_EQ(out, "x\n" + c.expected);
  }
}

TEST(CommentBlock, FrameLineIs79Hashes) { EXPECT_EQ(std::string(kFrameLine), kFrame); }

}  // namespace
}  // namespace tks
