/*
 * Compares the generated C source, character by character, with expected text for small pictures
 * built in memory. Each image test picks a rectangle whose pixels can be worked out by hand and
 * joins the row arrays, the palette and a common tail into one string. The remaining tests cover
 * the opening comment and the pointer table.
 */
#include "make/defaults_source.h"

#include <gtest/gtest.h>

#include <string>

#include "make/sample_pictures.h"

namespace tks {
namespace {

/// `piece` written `times` times.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

/// A record's tail after the colour lists: open flags of all 256 entries (the
/// first `allocated` in use), the transparent index and the empty members.
std::string open_flags_and_tail(int allocated, int transparent) {
  // Starts by closing the blue list, so the text put before it must stop right after the last blue
  // value.
  std::string text = "\n\t},\n\t{";
  // The count is spelled out instead of taken from gdMaxColors, so the expected text does not
  // depend on the constant the writer uses.
  for (int i = 0; i < 256; ++i)
    text += std::string(i == 0 ? "\n" : ",\n") + (i < allocated ? "\t\t0" : "\t\t1");
  return text + "\n\t},\n\t" + std::to_string(transparent) +
         ",\n\tNULL,\n\t0,\n\tNULL,\n\tNULL,\n\t{ 0 },\n\t{ 0 },\n\t0,\n\t0,\n\tNULL,\n\t0\n};";
}

using sample_pictures::array_picture;
using sample_pictures::two_by_three;

// Red, green and blue of array_picture, whose entry i is (10i, 20i, 30i): entry 4 gives 40, 80 and
// 120. It leaves the last list open for open_flags_and_tail to close.
const std::string kArrayPalette =
    "\n\t{\n\t\t0,\n\t\t10,\n\t\t20,\n\t\t30,\n\t\t40"
    "\n\t},\n\t{\n\t\t0,\n\t\t20,\n\t\t40,\n\t\t60,\n\t\t80"
    "\n\t},\n\t{\n\t\t0,\n\t\t30,\n\t\t60,\n\t\t90,\n\t\t120";

std::string block_for(int id, const gdImage& source, const PictureRect& rect) {
  tks::StringSink out;
  write_image_block(out, id, source, rect);
  return out.str();
}

TEST(DefaultsSource, OpeningCommentBlockEndsWithoutNewline) {
  tks::StringSink out;
  write_defaults_source_opening(out);
  EXPECT_EQ(out.str(),
            "/*\n"
            " * Tallyscript\n"
            " *\n"
            " * C defaults source file\n"
            " *\n"
            " * Automatically created by TKS 3.0\n"
            " *\n"
            " * Written by tickard -k; a later run replaces it and keeps this one as .old.\n"
            " * Build tickard with -DTICKARD_DEFAULTS=<this directory> to make these the built-in pictures.\n"
            " */");
}

// The rectangle covers the entire picture, so the rows are 0 1, 1 0 and 1 1. White and red differ
// only in green and blue, which gives the lists 255 255, 255 0 and 255 0. The tail has two entries
// in use and index 1 as transparent.
TEST(DefaultsSource, TwoByThreePictureOfDigitZero) {
  const Picture picture = two_by_three();
  const std::string expected =
      "\n\n/* Define digit `0' image. */"
      "\nstatic unsigned char defpic_0_0[2] = {\n\t0,\n\t1\n};"
      "\nstatic unsigned char defpic_0_1[2] = {\n\t1,\n\t0\n};"
      "\nstatic unsigned char defpic_0_2[2] = {\n\t1,\n\t1\n};"
      "\n\nstatic unsigned char *defpic_0[3] = {\n\tdefpic_0_0,\n\tdefpic_0_1,\n\tdefpic_0_2\n};"
      "\n\nstatic gdImage img_0 = {\n\tdefpic_0,\n\t2,\n\t3,\n\t2,\n\t{"
      "\n\t\t255,\n\t\t255\n\t},\n\t{\n\t\t255,\n\t\t0\n\t},\n\t{\n\t\t255,\n\t\t0" +
      open_flags_and_tail(2, 1);
  EXPECT_EQ(block_for(0, *picture, {0, 0, 2, 3}), expected);
}

// Pixel (x, y) has index (x + y) % 5, so the corner (10, 5) gives 15 % 5 = 0 and the row reads 0 1
// 2 3; the next row starts at 16 % 5 = 1. The first row does not use index 4, yet the record takes
// all five colours. The -1 is gd's value for no transparent colour.
TEST(DefaultsSource, ArrayFormRectangleCarriesTheArrayPalette) {
  const Picture picture = array_picture();
  const std::string expected =
      "\n\n/* Define \"T\" image. */"
      "\nstatic unsigned char defpic_12_0[4] = {\n\t0,\n\t1,\n\t2,\n\t3\n};"
      "\nstatic unsigned char defpic_12_1[4] = {\n\t1,\n\t2,\n\t3,\n\t4\n};"
      "\n\nstatic unsigned char *defpic_12[2] = {\n\tdefpic_12_0,\n\tdefpic_12_1\n};"
      "\n\nstatic gdImage img_12 = {\n\tdefpic_12,\n\t4,\n\t2,\n\t5," +
      kArrayPalette + open_flags_and_tail(5, -1);
  EXPECT_EQ(block_for(12, *picture, {10, 5, 4, 2}), expected);
}

// The picture is 16 by 8, so (15, 7) is its last pixel, with index 22 % 5 = 2. Columns 16 and 17
// lie beyond the edge and must give 0.
TEST(DefaultsSource, PixelsOutsideTheSourceAreWrittenAsZero) {
  const Picture picture = array_picture();
  const std::string expected =
      "\n\n/* Define tile image. */"
      "\nstatic unsigned char defpic_22_0[3] = {\n\t2,\n\t0,\n\t0\n};"
      "\n\nstatic unsigned char *defpic_22[1] = {\n\tdefpic_22_0\n};"
      "\n\nstatic gdImage img_22 = {\n\tdefpic_22,\n\t3,\n\t1,\n\t5," +
      kArrayPalette + open_flags_and_tail(5, -1);
  EXPECT_EQ(block_for(22, *picture, {15, 7, 3, 1}), expected);
}

// A width of 0 still produces one empty array per row and a pointer array naming them. A height of
// 0 produces no row arrays, just an empty pointer array. The palette and the tail are the same in
// both.
TEST(DefaultsSource, EmptyRectanglesAreWrittenAsTheyAre) {
  const Picture picture = array_picture();
  const std::string zero_width =
      "\n\n/* Define dash image. */"
      "\nstatic unsigned char defpic_10_0[0] = {\n};"
      "\nstatic unsigned char defpic_10_1[0] = {\n};"
      "\n\nstatic unsigned char *defpic_10[2] = {\n\tdefpic_10_0,\n\tdefpic_10_1\n};"
      "\n\nstatic gdImage img_10 = {\n\tdefpic_10,\n\t0,\n\t2,\n\t5," +
      kArrayPalette + open_flags_and_tail(5, -1);
  EXPECT_EQ(block_for(10, *picture, {1, 1, 0, 2}), zero_width);
  const std::string zero_height =
      "\n\n/* Define dash image. */"
      "\n\nstatic unsigned char *defpic_10[0] = {\n};"
      "\n\nstatic gdImage img_10 = {\n\tdefpic_10,\n\t3,\n\t0,\n\t5," +
      kArrayPalette + open_flags_and_tail(5, -1);
  EXPECT_EQ(block_for(10, *picture, {1, 1, 3, 0}), zero_height);
}

// Marks the first and last built-in ids, which leaves 21 null entries between them. The two
// further nulls are ids 23 and 24, which lie past the end of the flags.
TEST(DefaultsSource, TableHasAnEntryPerGraphic) {
  std::array<bool, kBuiltinGraphicCount> written{};
  written[0] = true;
  written[22] = true;
  tks::StringSink out;
  write_default_table(out, written);
  EXPECT_EQ(out.str(), "\n\nstatic gdImagePtr const defaultimage[GRAPHICS] = {\n\t&img_0" +
                           repeat(",\n\tNULL", 21) + ",\n\t&img_22,\n\tNULL,\n\tNULL\n};\n\n");
  // With no flag set, the table still has its 25 entries: the first one and 24 repeats.
  tks::StringSink empty;
  write_default_table(empty, {});
  EXPECT_EQ(empty.str(), "\n\nstatic gdImagePtr const defaultimage[GRAPHICS] = {\n\tNULL" +
                             repeat(",\n\tNULL", 24) + "\n};\n\n");
}

}  // namespace
}  // namespace tks
