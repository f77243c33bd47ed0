/*
 * Draws counters from small solid GIFs and checks the resulting layer pixel by pixel, along with
 * its size, the changed run state and the messages. A test fills a LayerRun with pictures, sets
 * state and options on `ctx`, and then calls layer(), which loads, measures and draws in one go.
 * Pictures are painted with colour_of(), so expect_at() can tell from one pixel which Graphic was
 * drawn there. Measuring may change kern values and options in `ctx`, so each table case starts
 * from a fresh LayerRun.
 */
#include "render/counter_layer.h"

#include <gtest/gtest.h>

#include "render/test_pictures.h"

namespace tks {
namespace {

using namespace tks::testing;

// A distinct colour for every Graphic, so a test can tell which one was drawn where.
Rgb colour_of(int id) { return {10 + id * 10, 200 - id * 5, 40 + id * 7}; }

struct LayerRun : RunFixture {
  // Must outlast layer(): the files are opened inside compose_counter_layer(), not when picture()
  // names them.
  ScopedTempDir dir;

  // Gives Graphic `id` a `width` by `height` picture in its own colour.
  void picture(int id, int width, int height) {
    const std::string name = dir.file(std::string("g").append(std::to_string(id)).append(".gif"));
    save_gif(solid_picture(width, height, colour_of(id)).get(), name);
    use_file(ctx, id, name, PF_GIF);
  }
  void digits(int width, int height) {
    for (int d = 0; d <= 9; ++d) picture(d, width, height);
  }
  // The PictureSet lasts for this call only, while the returned layer has its own pixels. Changes
  // made to `ctx` while measuring remain, which is how tests can read back the kern values that
  // were given up.
  Picture layer(std::string_view codes, int sign_position = 0) {
    DisplayString ds = display(codes, sign_position);
    PictureSet pictures(ctx);
    return compose_counter_layer(ctx, pictures, ds);
  }
};

// Checks that column `x` of row `y` shows Graphic `id` (or is clear for -1).
void expect_at(gdImagePtr layer, int x, int y, int id) {
  // Clear covers both background that nothing was drawn on and holes within a picture; -1 does not
  // tell them apart.
  EXPECT_EQ(pixel(layer, x, y), id < 0 ? kClear : colour_of(id)) << "at (" << x << ", " << y << ")";
}

// The width is 10 + 6 = 16 and the height that of the taller digit, 20. The 2 leaves 20 - 12 = 8
// rows of room, half of it above, so it covers rows 4 to 15 and the rows just outside, 3 and 16,
// must be clear.
TEST(CounterLayer, DigitsOfDifferentSizesSitSideBySideCentredAcross) {
  LayerRun run;
  run.picture(1, 10, 20);
  run.picture(2, 6, 12);
  Picture layer = run.layer("12");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 16);
  EXPECT_EQ(gdImageSY(layer.get()), 20);
  expect_at(layer.get(), 0, 0, 1);
  expect_at(layer.get(), 9, 19, 1);
  expect_at(layer.get(), 10, 3, -1);
  expect_at(layer.get(), 10, 4, 2);
  expect_at(layer.get(), 15, 15, 2);
  expect_at(layer.get(), 15, 16, -1);
}

// With GIF pictures the layer has a palette, and the invisible colour is allocated before anything
// is drawn, so it must be index 0.
TEST(CounterLayer, LayerIsTransparentInTheInvisibleColour) {
  LayerRun run;
  run.ctx.state.invis_red = 1;
  run.ctx.state.invis_green = 2;
  run.ctx.state.invis_blue = 3;
  Picture digit = solid_picture(4, 4, colour_of(1));
  paint(digit.get(), 0, 0, 1, 1, Rgb{1, 2, 3});
  paint(digit.get(), 3, 3, 1, 1, kWhite);
  // The digit's transparent colour differs from the invisible colour on purpose, so that the two
  // ways of getting a hole are checked apart.
  make_transparent(digit.get(), kWhite);
  save_gif(digit.get(), run.dir.file("d.gif"));
  use_file(run.ctx, 1, run.dir.file("d.gif"), PF_GIF);
  Picture layer = run.layer("1");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageGetTransparent(layer.get()), 0);
  EXPECT_EQ(gdImageRed(layer.get(), 0), 1);
  EXPECT_EQ(gdImageGreen(layer.get(), 0), 2);
  EXPECT_EQ(gdImageBlue(layer.get(), 0), 3);
  expect_at(layer.get(), 0, 0, -1);  // the invisible colour itself
  expect_at(layer.get(), 3, 3, -1);  // the digit's own transparent pixel
  expect_at(layer.get(), 1, 1, 1);
}

// With no picture at all the counter measures 0 by 0; create_layer() raises each side to 1.
TEST(CounterLayer, NothingAvailableGivesOneTransparentPixel) {
  LayerRun run;
  Picture layer = run.layer("123");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 1);
  EXPECT_EQ(gdImageSY(layer.get()), 1);
  expect_at(layer.get(), 0, 0, -1);
}

TEST(CounterLayer, KerningIsTheLaterClassOrTheEarlierBeforeADigit) {
  struct Case {
    const char* name;
    std::string codes;
    std::vector<std::pair<int, int>> kerns;  // class, value
    int width;
    std::vector<std::pair<int, int>> starts;  // x, Graphic drawn from there
  };
  // Digits are 10 wide and the dash 5. With dashes at 4, the dash starts at 10 + 4 = 14 and the 2
  // takes the dash's value again: 14 + 5 + 4 = 23, so the width is 33. The digits' value counts
  // only between two digits, so in the last case their 4 changes nothing and the width is 25.
  const Case cases[] = {
      {"negative digits", "12", {{KC_DIGITS, -3}}, 17, {{0, 1}, {7, 2}}},
      {"positive digits", "12", {{KC_DIGITS, 2}}, 22, {{0, 1}, {10, -1}, {12, 2}}},
      {"dash between digits",
       "1-2",
       {{KC_DIGITS, 1}, {KC_DASHES, 4}},
       33,
       {{10, -1}, {14, GR_DASH}, {23, 2}}},
      {"digits class before a dash", "1-2", {{KC_DIGITS, 4}, {KC_DASHES, 0}}, 25, {{10, GR_DASH}, {15, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerRun run;
    run.digits(10, 20);
    run.picture(GR_DASH, 5, 20);
    for (auto [kern_class, value] : c.kerns) run.ctx.state.kern[static_cast<std::size_t>(kern_class)] = value;
    Picture layer = run.layer(c.codes);
    ASSERT_TRUE(layer);
    EXPECT_EQ(gdImageSX(layer.get()), c.width);
    // Row 10 lies inside all the pictures, so only x decides. Where digits overlap the later one
    // wins: at -3, column 7 already shows the 2.
    for (auto [x, id] : c.starts) expect_at(layer.get(), x, 10, id);
  }
}

// Two 10-wide digits at -15 measure 5, less than a single digit. Zeroing the digits' value gives
// 20, which fits, so the retry stops before it reaches the dots and their -5 stays.
TEST(CounterLayer, InspectorKernGivesUpNegativeKerningAndSaysSo) {
  LayerRun run;
  run.picture(1, 10, 20);
  run.picture(2, 10, 20);
  run.ctx.state.kern[KC_DIGITS] = -15;
  run.ctx.state.kern[KC_DOTS] = -5;
  run.ctx.options.debug = 1;
  Picture layer = run.layer("12");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 20);
  EXPECT_EQ(run.ctx.state.kern[KC_DIGITS], 0);
  // The log also fixes the order of work: a picture is loaded when the first measuring meets its
  // digit, the second round lists the digits without loading again, and pictures are destroyed
  // only after drawing.
  EXPECT_EQ(run.ctx.state.kern[KC_DOTS], -5);
  EXPECT_EQ(run.err.str(),
            "TKS Debug: Digit[0] = 1.\n"
            "TKS Debug: Creating digit `1' image from GIF.\n"
            "TKS Debug: Successfully created digit `1' image.\n"
            "TKS Debug: Digit[1] = 2.\n"
            "TKS Debug: Creating digit `2' image from GIF.\n"
            "TKS Debug: Successfully created digit `2' image.\n"
            "TKS Debug: Inspector Kern says: \"Forget it, Buster!\"\n"
            "TKS Debug: Overriding specified kerning and trying again.\n"
            "TKS Debug: Digit[0] = 1.\n"
            "TKS Debug: Digit[1] = 2.\n"
            "TKS Debug: Inspector Kern says: \"Much better!\"\n"
            "TKS Debug: Creating counter layer (width = 20, height = 20).\n"
            "TKS Debug: Copying digit `1' horizontally at x = 0, y = 0.\n"
            "TKS Debug: Copying digit `2' horizontally at x = 10, y = 0.\n"
            "TKS Debug: Destroyed digit `1' image.\n"
            "TKS Debug: Destroyed digit `2' image.\n");
}

TEST(CounterLayer, RetryOrderEndsWithHeadAndTail) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> kerns;  // class, value
    std::vector<std::pair<int, int>> after;  // class, value expected afterwards
    int width;
  };
  // The pictures add up to 10 + 4 + 4 + 10 = 28. In the first case the dots' -30 makes that -2;
  // the commas are zeroed first, which does not help because the leading comma gets no kerning,
  // and a further round zeroes the dots. In the last case 28 - 30 + 3 = 1 is still below 10, and
  // head and tail are zeroed together, the tail's positive 3 included.
  const Case cases[] = {
      {"commas before dots", {{KC_COMMAS, -30}, {KC_DOTS, -30}}, {{KC_COMMAS, 0}, {KC_DOTS, 0}}, 28},
      {"spaces come last", {{KC_SPACES, -1}, {KC_DOTS, -30}}, {{KC_DOTS, 0}, {KC_SPACES, -1}}, 28},
      {"then head and tail", {{KC_HEAD, -30}, {KC_TAIL, 3}}, {{KC_HEAD, 0}, {KC_TAIL, 0}}, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerRun run;
    run.picture(GR_HEAD, 10, 5);
    run.picture(GR_COMMA, 4, 5);
    run.picture(GR_DOT, 4, 5);
    run.picture(GR_TAIL, 10, 5);
    // Only head, tail and the two characters are to be measured; no group separator may add to the
    // sizes.
    run.ctx.options.omit_separators = 1;
    for (auto [kern_class, value] : c.kerns) run.ctx.state.kern[static_cast<std::size_t>(kern_class)] = value;
    Picture layer = run.layer(",;");
    ASSERT_TRUE(layer);
    for (auto [kern_class, value] : c.after) {
      EXPECT_EQ(run.ctx.state.kern[static_cast<std::size_t>(kern_class)], value)
          << kKernClassNames[kern_class];
    }
    EXPECT_EQ(gdImageSX(layer.get()), c.width);
  }
}

// A single digit measures exactly its own size, and equality counts as fitting, so the first
// measure is approved.
TEST(CounterLayer, InspectorApprovesAFittingCounter) {
  LayerRun run;
  run.picture(1, 10, 20);
  run.ctx.options.debug = 1;
  run.layer("1");
  EXPECT_NE(run.err.str().find("TKS Debug: Inspector Kern approved.\n"), std::string::npos);
  EXPECT_EQ(run.err.str().find("Buster"), std::string::npos);
}

TEST(CounterLayer, GroupSeparatorsFallEveryThreeDigitsFromTheRight) {
  struct Case {
    const char* name;
    std::string codes;
    int sign;
    unsigned separator_class;
    bool reverse;
    int width;
    std::vector<int> separator_x;
    std::string message;
  };
  // Digits are 5 wide, separators 2 and the minus sign 4. In 1234567 separators follow the 1 at x
  // = 5 and the 4 at 5 + 2 + 15 = 22, and the width is 35 + 4 = 39. Reversed, the groups are 765,
  // 432 and 1, which puts the separators at 15 and 32. The minus sign is not counted in a group:
  // its separator comes after the 1, at 4 + 5 = 9.
  const Case cases[] = {
      {"commas", "1234567", 0, KC_COMMAS, false, 39, {5, 22}, "Image will contain 2 group separators"},
      {"after a minus sign", "<1234", 1, KC_COMMAS, false, 26, {9}, "Image will contain 1 group separator"},
      {"dots", "1234", 0, KC_DOTS, false, 22, {5}, "Image will contain 1 group separator"},
      {"spaces", "1234", 0, KC_SPACES, false, 22, {5}, "Image will contain 1 group separator"},
      {"reversed", "1234567", 0, KC_COMMAS, true, 39, {15, 32}, "Image will contain 2 group separators"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerRun run;
    run.digits(5, 10);
    run.picture(GR_MINUS, 4, 10);
    const int separator = c.separator_class == KC_COMMAS ? GR_COMMA
                          : c.separator_class == KC_DOTS ? GR_DOT
                                                         : GR_SPACE;
    run.picture(separator, 2, 10);
    run.ctx.state.group_separator = c.separator_class;
    run.ctx.state.reverse_digits = c.reverse;
    run.ctx.state.reverse_commas = c.reverse;
    run.ctx.options.debug = 1;
    Picture layer = run.layer(c.codes, c.sign);
    ASSERT_TRUE(layer);
    EXPECT_EQ(gdImageSX(layer.get()), c.width);
    for (int x : c.separator_x) {
      expect_at(layer.get(), x, 5, separator);
      expect_at(layer.get(), x + 1, 5, separator);
    }
    EXPECT_NE(run.err.str().find("TKS Debug: " + c.message + ".\n"), std::string::npos);
  }
}

// Groups go by position in the string, so the 3 keeps its place in the group although it takes no
// room: 5 + 2 + 5 + 5 = 17, with the 4 directly after the 2.
TEST(CounterLayer, MissingDigitIsLeftOutButStillCountsForGroups) {
  LayerRun run;
  run.digits(5, 10);
  run.picture(GR_COMMA, 2, 10);
  // Replaces the path that digits() set with a file that was never written, so this one picture
  // cannot be loaded.
  run.ctx.state.graphics[3].path = run.dir.file("none.gif");
  Picture layer = run.layer("1234");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 17);
  expect_at(layer.get(), 0, 5, 1);
  expect_at(layer.get(), 5, 5, GR_COMMA);
  expect_at(layer.get(), 7, 5, 2);
  expect_at(layer.get(), 12, 5, 4);
}

// prepare_graphics() finds no separator picture and sets omit_separators itself, so the option
// reads back as 1 and four digits measure just 20.
TEST(CounterLayer, WithoutSeparatorPictureGroupsAreOmitted) {
  LayerRun run;
  run.digits(5, 10);
  Picture layer = run.layer("1234");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 20);
  EXPECT_EQ(run.ctx.options.omit_separators, 1);
}

// The head's kerning goes after the head and the tail's before the tail: 3 + 2 + 10 + 1 + 4 = 20.
// Columns 3, 4 and 15 therefore stay clear.
TEST(CounterLayer, HeadAndTailFrameTheCharacters) {
  LayerRun run;
  run.digits(5, 10);
  run.picture(GR_HEAD, 3, 10);
  run.picture(GR_TAIL, 4, 10);
  run.ctx.state.kern[KC_HEAD] = 2;
  run.ctx.state.kern[KC_TAIL] = 1;
  Picture layer = run.layer("12");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 20);
  expect_at(layer.get(), 0, 5, GR_HEAD);
  expect_at(layer.get(), 2, 5, GR_HEAD);
  expect_at(layer.get(), 3, 5, -1);
  expect_at(layer.get(), 5, 5, 1);
  expect_at(layer.get(), 10, 5, 2);
  expect_at(layer.get(), 15, 5, -1);
  expect_at(layer.get(), 16, 5, GR_TAIL);
  expect_at(layer.get(), 19, 5, GR_TAIL);
}

// Heights add up, 2 + 10 + 1 + 6 = 19, and the width is that of the widest picture, 7. Centring
// puts the head at column (7 - 3) / 2 = 2 and the 1 at (7 - 5) / 2 = 1; the kerning of 1 leaves
// row 12 clear.
TEST(CounterLayer, VerticalCounterRunsTopToBottom) {
  LayerRun run;
  run.picture(1, 5, 10);
  run.picture(2, 7, 6);
  run.picture(GR_HEAD, 3, 2);
  run.ctx.state.vertical = 1;
  run.ctx.state.kern[KC_DIGITS] = 1;
  Picture layer = run.layer("12");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 7);
  EXPECT_EQ(gdImageSY(layer.get()), 19);
  expect_at(layer.get(), 2, 0, GR_HEAD);
  expect_at(layer.get(), 1, 1, -1);
  expect_at(layer.get(), 1, 2, 1);
  expect_at(layer.get(), 0, 2, -1);
  expect_at(layer.get(), 5, 11, 1);
  expect_at(layer.get(), 3, 12, -1);
  expect_at(layer.get(), 0, 13, 2);
  expect_at(layer.get(), 6, 18, 2);
}

TEST(CounterLayer, EachAlignmentPlacesTheSmallerPictureAcross) {
  struct Case {
    const char* name;
    bool vertical;
    int alignment;
    int shift;
    int across_size;  // layer height (horizontal) or width (vertical)
    int comma_at;     // comma's top (horizontal) or left (vertical)
    int digit_at;     // digit's top or left
  };
  // The digit measures 20 across and the comma 8, so 12 are left to share out. A positive shift
  // means up in a horizontal counter and right in a vertical one. Top shifted up 3 would put the
  // comma at -3, so everything moves by 3: comma at 0, digit at 3, size 23. Right shifted right 2
  // gives 12 + 2 = 14, and 14 + 8 = 22 widens the layer.
  const Case cases[] = {
      {"top", false, -1, 0, 20, 0, 0},
      {"middle", false, 0, 0, 20, 6, 0},
      {"bottom", false, 1, 0, 20, 12, 0},
      {"bottom shifted up 2", false, 1, 2, 20, 10, 0},
      {"top shifted up 3", false, -1, 3, 23, 0, 3},
      {"left", true, -1, 0, 20, 0, 0},
      {"center", true, 0, 0, 20, 6, 0},
      {"right", true, 1, 0, 20, 12, 0},
      {"right shifted right 2", true, 1, 2, 22, 14, 0},
      {"left shifted left 3", true, -1, -3, 23, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerRun run;
    run.ctx.state.vertical = c.vertical;
    // Width and height are swapped for a vertical counter, so the sizes along and across stay the
    // same and one set of expected numbers serves both directions.
    run.picture(1, c.vertical ? 20 : 10, c.vertical ? 10 : 20);
    run.picture(GR_COMMA, c.vertical ? 8 : 4, c.vertical ? 4 : 8);
    std::array<int, kKernClassCount>& alignment = c.vertical ? run.ctx.state.halign : run.ctx.state.valign;
    std::array<int, kKernClassCount>& shift = c.vertical ? run.ctx.state.hashift : run.ctx.state.vashift;
    alignment[KC_COMMAS] = c.alignment;
    shift[KC_COMMAS] = c.shift;
    Picture layer = run.layer("1,");
    ASSERT_TRUE(layer);
    if (c.vertical) {
      EXPECT_EQ(gdImageSX(layer.get()), c.across_size);
      expect_at(layer.get(), c.comma_at, 10, GR_COMMA);
      expect_at(layer.get(), c.comma_at + 3, 13, GR_COMMA);
      if (c.comma_at > 0) expect_at(layer.get(), c.comma_at - 1, 10, -1);
      expect_at(layer.get(), c.digit_at, 0, 1);
    } else {
      EXPECT_EQ(gdImageSY(layer.get()), c.across_size);
      expect_at(layer.get(), 10, c.comma_at, GR_COMMA);
      expect_at(layer.get(), 13, c.comma_at + 3, GR_COMMA);
      if (c.comma_at > 0) expect_at(layer.get(), 10, c.comma_at - 1, -1);
      expect_at(layer.get(), 0, c.digit_at, 1);
    }
  }
}

// A rectangle keeps its full size in the layer even where it lies outside the array picture, and
// that part stays clear. The width is therefore 5 + 10 + 5 + 0 = 20.
TEST(CounterLayer, ArrayFormRectanglesAreClippedToTheArrayPicture) {
  LayerRun run;
  Picture array = solid_picture(30, 10, colour_of(0));
  paint(array.get(), 25, 0, 5, 10, colour_of(2));
  save_gif(array.get(), run.dir.file("array.gif"));
  use_file(run.ctx, GR_ARRAY, run.dir.file("array.gif"), PF_GIF);
  use_array_rectangle(run.ctx, 1, -3, 0, 5, 10);     // hangs over the left edge
  use_array_rectangle(run.ctx, 2, 25, 0, 10, 10);    // hangs over the right edge
  use_array_rectangle(run.ctx, 3, 100, 100, 5, 10);  // wholly outside
  use_array_rectangle(run.ctx, 4, 0, 0, 0, 0);       // empty
  Picture layer = run.layer("1234");
  ASSERT_TRUE(layer);
  EXPECT_EQ(gdImageSX(layer.get()), 20);
  EXPECT_EQ(gdImageSY(layer.get()), 10);
  // From here on the ids stand for colours within the array picture, not for the digits drawn. The
  // 1 covers source columns -3 to 1, so its first three columns are clear and the last two show
  // the array's left part.
  expect_at(layer.get(), 2, 5, -1);
  expect_at(layer.get(), 3, 5, 0);
  expect_at(layer.get(), 4, 5, 0);
  expect_at(layer.get(), 5, 5, 2);
  expect_at(layer.get(), 9, 5, 2);
  expect_at(layer.get(), 10, 5, -1);
  expect_at(layer.get(), 15, 5, -1);
}

TEST(CounterLayer, TooLargeForAGifGivesNoLayer) {
  LayerRun run;
  run.digits(5, 10);
  // 5 + 70000 + 5 = 70010 is more than the 65535 that a GIF's 16-bit size fields can hold.
  // Positive kerning is not given up, so the size stands.
  run.ctx.state.kern[KC_DIGITS] = 70000;
  EXPECT_FALSE(run.layer("12"));
  // Twice this value plus three digits is 4000000015, beyond a 32-bit int. The sum has to be kept
  // in 64 bits to be recognised as too large instead of wrapping.
  run.ctx.state.kern[KC_DIGITS] = 2000000000;
  EXPECT_FALSE(run.layer("123"));
}

}  // namespace
}  // namespace tks
