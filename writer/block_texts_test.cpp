/*
 * Checks the wording that the block functions return for each variant of their arguments. One
 * table-driven test compares headings, and bodies where a case names them. Two smaller tests pin
 * the alignment warnings and the range named in the mindigits text. The blocks are compared as
 * plain data, without frame lines or "## ", so a change of layout does not touch these tests.
 */
#include "writer/block_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/tables.h"

namespace tks {
namespace {

// One call and the text it must give. The block is built while the table is initialised, so each
// row holds a finished result and not a function to call later. Each string in heading and in a
// paragraph stands for one output line, so moving a line break changes the expected value.
struct TextCase {
  const char* name;
  CommentBlock block;
  std::vector<std::string> heading;
  std::vector<std::vector<std::string>> paragraphs;
};

// Pairs the variants of a switch where both matter, such as on and off, so that a swapped
// condition fails. For reverse_block the first argument picks the wording and the second the
// direction in brackets: (false, true) gives "Do not make" with "bottom to top".
TEST(BlockTexts, VariantsFollowTheirSetting) {
  const TextCase cases[] = {
      {"optimize on", optimize_block(true), {"Turn on optimization."}, {}},
      {"optimize off", optimize_block(false), {"Turn off optimization."}, {}},
      {"colorize on", colorize_block(true), {"Turn on colorization."}, {}},
      {"colorize off", colorize_block(false), {"Turn off colorization."}, {}},
      {"seconds on", seconds_block(true), {"Show seconds in timers."}, {}},
      {"seconds off", seconds_block(false), {"Do not show seconds in timers."}, {}},
      {"reverse horizontal",
       reverse_block(true, false),
       {"Make the counter or timer print in reverse (right to left)."},
       {}},
      {"no reverse vertical",
       reverse_block(false, true),
       {"Do not make the counter or timer print in reverse (bottom to top)."},
       {}},
      {"secure on",
       secure_block(true),
       {"Turn security protection ON."},
       {{"This is the default. It is only listed here, so you know it is on."}}},
      {"comma none", text_char_none_block(TC_COMMA), {"Do not use commas in text counters."}, {}},
      {"zone none", text_char_none_block(TC_ZONE), {"Do not use zone character in text timers."}, {}},
      {"comma declared", text_char_block(TC_COMMA), {"Declare the comma character for text counters."}, {}},
      {"colon declared", text_char_block(TC_COLON), {"Declare the colon character for text timers."}, {}},
      {"time declared", text_char_block(TC_TIME), {"Declare the time character for text timers."}, {}},
      {"kern head",
       kern_class_block(KC_HEAD),
       {"Define the head kerning value."},
       {{"This value determines the number of pixels to insert after the head image."}}},
      {"kern spaces",
       kern_class_block(KC_SPACES),
       {"Define the spaces kerning value."},
       {{"This value determines the number of pixels to insert around spaces. This",
         "value is typically 0."}}},
      {"kern zones",
       kern_class_block(KC_ZONES),
       {"Define the zones kerning value."},
       {{"This value determines the number of pixels to insert around zones (`Z')."}}},
      {"horizontal alignment of a vertical counter",
       horizontal_alignment_block(true),
       {"Define horizontal alignment."},
       {}},
      {"vertical alignment of a horizontal counter",
       vertical_alignment_block(false),
       {"Define vertical alignment."},
       {}},
      {"vertical shift with a background",
       vertical_shift_block(true),
       {"Define the number of pixels to shift the counter vertically relative to the.",
        "background graphic."},
       {}},
      {"horizontal shift without a background",
       horizontal_shift_block(false),
       {"Define the number of pixels to shift the counter horizontally relative to.", "background graphic."},
       {{"Since no background graphic is defined, you should comment this shift out."}}},
  };
  for (const TextCase& c : cases) {
    // Adds the case name to a failure message, since every row fails at the same source line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.block.heading, c.heading);
    // Only the paragraphs that a case names are checked here; the fixed bodies
    // stand in full in the golden scripts.
    if (!c.paragraphs.empty()) {
      EXPECT_EQ(c.block.paragraphs, c.paragraphs);
    }
  }
}

// The two functions read the same flag in opposite senses: horizontal alignment is ignored when
// counter_vertical is false, vertical alignment when it is true. Each is checked both ways.
TEST(BlockTexts, IgnoredAxisGetsItsWarning) {
  // The parentheses around the expected value are needed: the preprocessor does not treat braces
  // as grouping, so the commas would split it into extra macro arguments.
  EXPECT_EQ(horizontal_alignment_block(false).paragraphs,
            (std::vector<std::vector<std::string>>{
                {"Ignored by TKS interpreter because this counter is not vertical. You should",
                 "comment it out unless you plan to change the counter into a vertical one at",
                 "some later time."}}));
  EXPECT_EQ(vertical_alignment_block(true).paragraphs,
            (std::vector<std::vector<std::string>>{
                {"Ignored by TKS interpreter because this counter is vertical. You should",
                 "comment it out unless you plan to change the counter to a horizontal one at",
                 "some later time."}}));
  // Emptiness is asserted here because the table test skips the body of a case that lists no
  // paragraphs.
  EXPECT_TRUE(horizontal_alignment_block(true).paragraphs.empty());
  EXPECT_TRUE(vertical_alignment_block(false).paragraphs.empty());
}

TEST(BlockTexts, MindigitsNamesTheRange) {
  const CommentBlock block = mindigits_block();
  // ASSERT and not EXPECT, because the next line indexes paragraphs[1] and must not run on a
  // shorter vector.
  ASSERT_EQ(block.paragraphs.size(), 2u);
  EXPECT_EQ(block.paragraphs[1], std::vector<std::string>{"The acceptable range is 1 - 127."});
}

}  // namespace
}  // namespace tks
