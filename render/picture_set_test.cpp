/*
 * Drives PictureSet in the order a run uses it: the script state is filled in,
 * prepare_array_picture settles the array picture, then load_graphic is called for single
 * Graphics. The input is mostly picture files written to a temporary directory, and the results
 * are read back from the flags and rectangles in the script state, from the pixels of image() and
 * from the messages in f.err. The later tests let several runs share one PictureCache or one
 * built-in picture. They check that colorizing stays inside a run's own copies and that a changed
 * directory is noticed in time.
 */
#include "render/picture_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "render/picture_cache.h"
#include "render/picture_loading.h"
#include "render/test_pictures.h"
#include "tests/png_bytes.h"

namespace tks {
namespace {

using namespace tks::testing;

// These two differ from each other and from black and white, so a single pixel tells which file
// was loaded or which run's colour was painted.
constexpr Rgb kRed{200, 0, 0};
constexpr Rgb kGreen{0, 160, 0};

GraphicDef& graphic(RunFixture& f, int id) { return f.ctx.state.graphics[static_cast<std::size_t>(id)]; }

// Tells that the Graphic can be drawn, not that it has a picture of its own: one cut from the
// array picture is available while image() gives null for it.
bool available(RunFixture& f, int id) { return (graphic(f, id).flags & kGraphicAvailable) != 0; }

// Turns on warnings and debug messages together, so that f.err can be compared as the whole trail
// of a load, the order of its lines included.
void speak(RunFixture& f) {
  f.ctx.options.warnings = 1;
  f.ctx.options.debug = 1;
}

// Writes the same small picture in each form, names the file as digit 1's own, and expects the
// same pixels back. The case name picks the writer, while `format` is what the script would
// declare; three gd layouts share PF_GD, so the reader has to tell them apart itself.
TEST(PictureSet, ReadsGifGdXbmAndPngFiles) {
  struct Case {
    const char* name;
    int format;
    const char* source;  // as named in the debug message
  };
  const Case cases[] = {{"gif", PF_GIF, "GIF"},
                        {"gd 1.x", PF_GD, "GD"},
                        {"gd 2.x", PF_GD, "GD"},
                        {"gd 2.x true colour", PF_GD, "GD"},
                        {"xbm", PF_XBM, "Xbm"},
                        {"png palette", PF_PNG, "PNG"},
                        {"png true colour", PF_PNG, "PNG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    const std::string name = dir.file("one");
    const std::string form = c.name;
    // White, 4 by 3, with black at (1, 2) and a transparent red at (3, 0). The three XBM rows
    // below repeat just the black pixel: third row, second column.
    Picture picture = solid_picture(4, 3, kWhite);
    paint(picture.get(), 1, 2, 1, 1, kBlack);
    paint(picture.get(), 3, 0, 1, 1, kRed);
    make_transparent(picture.get(), kRed);
    if (form == "gif") save_gif(picture.get(), name);
    if (form == "gd 1.x") save_gd(picture.get(), name, GF_1X);
    if (form == "gd 2.x") save_gd(picture.get(), name, GF_2X_PALETTE);
    if (form == "gd 2.x true colour") {
      Picture true_colour(gdImageCreateTrueColor(4, 3));
      // gdImageCopy skips source pixels in the transparent colour, so (3, 0) is not carried over
      // and has to be set by hand before red is declared transparent here too.
      gdImageCopy(true_colour.get(), picture.get(), 0, 0, 0, 0, 4, 3);
      gdImageSetPixel(true_colour.get(), 3, 0, gdTrueColor(kRed.red, kRed.green, kRed.blue));
      gdImageColorTransparent(true_colour.get(), gdTrueColor(kRed.red, kRed.green, kRed.blue));
      save_gd(true_colour.get(), name, GF_2X_TRUE_COLOUR);
    }
    if (form == "xbm") save_xbm({"....", "....", ".#.."}, name);
    if (form == "png palette") save_png(picture.get(), name);
    if (form == "png true colour") {
      Picture true_colour(gdImageCreateTrueColor(4, 3));
      // With blending off, gdImageSetPixel stores the alpha it is given. Blending would mix the
      // half-transparent pixel below into the white under it, and there would be no alpha of 64
      // left to check.
      gdImageAlphaBlending(true_colour.get(), 0);
      gdImageCopy(true_colour.get(), picture.get(), 0, 0, 0, 0, 4, 3);
      gdImageSetPixel(true_colour.get(), 3, 0, gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
      gdImageSetPixel(true_colour.get(), 2, 0, gdTrueColorAlpha(10, 20, 30, 64));
      save_png(true_colour.get(), name);
    }
    RunFixture f;
    speak(f);
    use_file(f.ctx, 1, name, c.format);
    PictureSet pictures(f.ctx);
    pictures.prepare_array_picture(true);
    pictures.load_graphic(1);

    EXPECT_TRUE(available(f, 1));
    EXPECT_FALSE(graphic(f, 1).path.has_value());
    EXPECT_EQ(graphic(f, 1).width, 4);
    EXPECT_EQ(graphic(f, 1).height, 3);
    ASSERT_NE(pictures.image(1), nullptr);
    EXPECT_EQ(pixel(pictures.image(1), 1, 2), kBlack);
    EXPECT_EQ(pixel(pictures.image(1), 0, 0), kWhite);
    // The XBM was written without a transparent pixel, and the PNG forms are checked through their
    // alpha values further down.
    if (c.format != PF_XBM && c.format != PF_PNG) {
      EXPECT_EQ(pixel(pictures.image(1), 3, 0), kClear);
    }
    EXPECT_EQ(pictures.from_png(1), c.format == PF_PNG);
    if (form == "png palette") {
      EXPECT_FALSE(gdImageTrueColor(pictures.image(1)));
      EXPECT_EQ(gdImageAlpha(pictures.image(1), gdImageGetPixel(pictures.image(1), 3, 0)), gdAlphaTransparent);
    }
    if (form == "png true colour") {
      EXPECT_TRUE(gdImageTrueColor(pictures.image(1)));
      // A true-colour pixel keeps its alpha, 0 to 127, above three colour bytes, so shifting by 24
      // leaves the alpha alone; the colour beneath a fully transparent pixel is not compared.
      EXPECT_EQ(gdImageGetPixel(pictures.image(1), 3, 0) >> 24, gdAlphaTransparent);
      EXPECT_EQ(gdImageGetPixel(pictures.image(1), 2, 0), gdTrueColorAlpha(10, 20, 30, 64));
    }
    // Comparing the whole text also shows that prepare_array_picture stays silent when the script
    // names neither an array picture nor a picture directory.
    EXPECT_EQ(f.err.str(), std::string("TKS Debug: Creating digit `1' image from ") + c.source +
                               ".\nTKS Debug: Successfully created digit `1' image.\n");
  }
}

// Broken PNGs and those declaring more pixels than any counter needs are
// refused (the huge ones before gd allocates anything); rare well-formed kinds
// (16 bits, grey with alpha, interlaced) are read.
TEST(PictureSet, HostilePngsAreRefusedAndRareKindsRead) {
  for (const HostilePng& c : hostile_pngs()) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    save_text(c.bytes, dir.file("odd.png"));
    RunFixture f;
    use_file(f.ctx, 1, dir.file("odd.png"), PF_PNG);
    PictureSet pictures(f.ctx);
    pictures.prepare_array_picture(true);
    pictures.load_graphic(1);
    EXPECT_EQ(available(f, 1), c.drawable);
    // The PNG mark is set from the declared format before the file is read, so a refused file
    // answers false here because no picture is held, not because the mark is missing.
    EXPECT_EQ(pictures.from_png(1), c.drawable);
  }
}

// Starts from a well-formed gd file and damages its bytes, so that each case fails for the one
// reason its name gives.
TEST(PictureSet, ShortOrStrangeGdFilesAreNotPictures) {
  ScopedTempDir dir;
  Picture picture = solid_picture(4, 3, kWhite);
  save_gd(picture.get(), dir.file("whole.gd"), GF_2X_PALETTE);
  std::string bytes;
  {
    std::FILE* file = std::fopen(dir.file("whole.gd").c_str(), "rb");
    // `c` is an int so that a byte of 0xFF stays distinct from EOF; as a char it could end the
    // loop early.
    for (int c; (c = std::getc(file)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(file);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The count is stored high byte first: 1 * 256 + 1 = 257, one more than the 256 entries a gd
  // palette can hold.
  std::string too_many_colours = bytes;
  too_many_colours[7] = 1;  // colour count 257
  too_many_colours[8] = 1;
  // The cut after 6 bytes falls before the colour count at offsets 7 and 8, while the third case
  // lacks a single byte at the very end, so a reader that checks just its header would accept it.
  const Case cases[] = {
      {"empty", ""},
      {"header only", bytes.substr(0, 6)},
      {"pixels cut short", bytes.substr(0, bytes.size() - 1)},
      {"too many colours", too_many_colours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_text(c.bytes, dir.file("bad.gd"));
    RunFixture f;
    use_file(f.ctx, 1, dir.file("bad.gd"), PF_GD);
    PictureSet pictures(f.ctx);
    pictures.prepare_array_picture(true);
    pictures.load_graphic(1);
    EXPECT_FALSE(available(f, 1));
  }
}

// A failure is told twice, as a warning and as a debug line. How far the reader came shows in the
// "Creating" line: it is absent when the file cannot be opened or no format is set, and present
// when decoding was tried.
TEST(PictureSet, ReportsFilesThatCannotBeReadAndLeavesThemOut) {
  ScopedTempDir dir;
  save_text("this is no picture at all", dir.file("junk.gif"));
  // This file is well formed, so the cases that use it fail because of the declared format alone.
  save_gif(solid_picture(2, 2, kRed).get(), dir.file("fine.gif"));
  struct Case {
    const char* name;
    std::string path;
    int format;
    std::string messages;
  };
  const std::string missing = dir.file("missing.gif");
  const Case cases[] = {
      {"missing file", missing, PF_GIF,
       "TKS Warning (line 1): Failed to open dash picture file `" + missing +
           "'.\nTKS Debug: Failed to open dash picture file `" + missing + "'.\n"},
      {"undecodable file", dir.file("junk.gif"), PF_GIF,
       "TKS Debug: Creating dash image from GIF.\nTKS Warning (line 1): Failed to create dash image.\n"
       "TKS Debug: Failed to create dash image.\n"},
      {"wrong format", dir.file("fine.gif"), PF_XBM,
       "TKS Debug: Creating dash image from Xbm.\nTKS Warning (line 1): Failed to create dash image.\n"
       "TKS Debug: Failed to create dash image.\n"},
      {"format unset", dir.file("fine.gif"), PF_UNSET,
       "TKS Warning (line 1): Failed to create dash image.\nTKS Debug: Failed to create dash image.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFixture f;
    speak(f);
    use_file(f.ctx, GR_DASH, c.path, c.format);
    // After a failed read load_graphic turns to the built-in table, so the expectations below hold
    // as long as that table has no dash picture.
    PictureSet pictures(f.ctx);
    pictures.prepare_array_picture(true);
    pictures.load_graphic(GR_DASH);
    EXPECT_FALSE(available(f, GR_DASH));
    EXPECT_EQ(pictures.image(GR_DASH), nullptr);
    EXPECT_FALSE(graphic(f, GR_DASH).path.has_value());
    EXPECT_EQ(f.err.str(), c.messages);
  }
}

// The name is put together from the Graphic's base name in kGraphics and the directory's format,
// so the background is looked for as "bkg" and the time separator as "time".
TEST(PictureSet, ComposesFileNamesInThePictureDirectory) {
  ScopedTempDir dir;
  // The widths 2, 3, 5, 7 and 4 are all different, so the width alone proves which file was read.
  save_xbm({"##", "##"}, dir.file("dot.xbm"));
  save_xbm({"###", "###", "###"}, dir.file("bkg.xbm"));
  save_gif(solid_picture(5, 6, kRed).get(), dir.file("time.gif"));
  save_png(solid_picture(7, 6, kRed).get(), dir.file("tail.png"));
  save_png(solid_picture(4, 6, kRed).get(), dir.file("tile.png"));
  struct Case {
    const char* name;
    std::string directory;
    int format;
    int id;
    int width;
  };
  const Case cases[] = {
      {"dot as xbm", dir.path(), PF_XBM, GR_DOT, 2},
      {"dot with a trailing slash", dir.path().string() + "/", PF_XBM, GR_DOT, 2},
      {"background is bkg", dir.path(), PF_XBM, GR_BACKGROUND, 3},
      {"T is time", dir.path().string() + "/", PF_GIF, GR_TIME, 5},
      {"tail as png", dir.path(), PF_PNG, GR_TAIL, 7},
      {"tile as png", dir.path(), PF_PNG, GR_TILE, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFixture f;
    use_file(f.ctx, GR_DIRECTORY, c.directory, c.format);
    PictureSet pictures(f.ctx);
    // Needed even though the directory holds no array picture: this call works out whether the
    // directory name ends in a slash, and load_graphic relies on that when it composes names.
    pictures.prepare_array_picture(true);
    pictures.load_graphic(c.id);
    EXPECT_TRUE(available(f, c.id));
    EXPECT_EQ(graphic(f, c.id).width, c.width);
    // A Graphic found in the directory takes over the directory's format, which the reader then
    // goes by.
    EXPECT_EQ(graphic(f, c.id).format, c.format);
  }
}

// The directory is searched just for Graphics without a path. The comma has one, so the readable
// comma.gif beside it must stay unused although nowhere.gif does not exist.
TEST(PictureSet, UnreadableOwnFileDoesNotFallBackToTheDirectory) {
  ScopedTempDir dir;
  save_gif(solid_picture(5, 6, kRed).get(), dir.file("comma.gif"));
  RunFixture f;
  use_file(f.ctx, GR_DIRECTORY, dir.path(), PF_GIF);
  use_file(f.ctx, GR_COMMA, dir.file("nowhere.gif"), PF_GIF);
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(GR_COMMA);
  EXPECT_FALSE(available(f, GR_COMMA));
}

TEST(PictureSet, OverlongComposedNameCountsAsAbsent) {
  RunFixture f;
  // 1 + 1100 characters exceed the 1024 of kPicturePathBufferSize before a base name is even
  // added. No name is composed, which load_graphic treats like a file that is not there, so the
  // path stays unset.
  use_file(f.ctx, GR_DIRECTORY, "/" + std::string(1100, 'x'), PF_GIF);
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(0);
  EXPECT_FALSE(available(f, 0));
  EXPECT_FALSE(graphic(f, 0).path.has_value());
}

TEST(PictureSet, ArrayPictureFromTheDirectoryServesArrayForms) {
  ScopedTempDir dir;
  Picture array = solid_picture(20, 10, kWhite);
  save_gif(array.get(), dir.file("array.gif"));
  RunFixture f;
  speak(f);
  use_file(f.ctx, GR_DIRECTORY, dir.path(), PF_GIF);
  // A rectangle at (5, 1), 4 wide and 8 high, which lies inside the 20 by 10 array picture.
  use_array_rectangle(f.ctx, 3, 5, 1, 4, 8);
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(3);

  ASSERT_NE(pictures.image(GR_ARRAY), nullptr);
  EXPECT_EQ(gdImageSX(pictures.image(GR_ARRAY)), 20);
  EXPECT_TRUE(available(f, 3));
  // For an array form load_graphic sets the available flag and returns at once. The Graphic gets
  // no picture of its own, and the rectangle keeps the script's values instead of being reset to
  // 0, 0 and a picture's size.
  EXPECT_EQ(pictures.image(3), nullptr);
  EXPECT_EQ(graphic(f, 3).x, 5);
  EXPECT_EQ(graphic(f, 3).width, 4);
  EXPECT_EQ(f.err.str(),
            "TKS Debug: Creating array image from GIF.\nTKS Debug: Successfully created array image.\n"
            "TKS Debug: Using array image for digit `3'.\n");
}

TEST(PictureSet, WithoutArrayPictureArrayFormsFallBackToFiles) {
  ScopedTempDir dir;
  save_gif(solid_picture(7, 9, kGreen).get(), dir.file("3.gif"));
  RunFixture f;
  use_file(f.ctx, GR_DIRECTORY, dir.path(), PF_GIF);
  // The directory has no array.gif, so these rectangles have nothing to be cut from.
  // prepare_array_picture then clears the array-form flag of every Graphic, and digit 3 is looked
  // for as a file: width 7 from 3.gif, not 1 from the rectangle.
  for (int id = 0; id < GR_ARRAY; ++id) use_array_rectangle(f.ctx, id, 0, 0, 1, 1);
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  for (const GraphicDef& g : f.ctx.state.graphics) EXPECT_EQ(g.flags & kGraphicArrayForm, 0);
  pictures.load_graphic(3);
  EXPECT_TRUE(available(f, 3));
  EXPECT_EQ(graphic(f, 3).width, 7);
  EXPECT_EQ(pixel(pictures.image(3), 0, 0), kGreen);
}

TEST(PictureSet, ColorizePaintsTheArrayPicturesBlack) {
  constexpr Rgb kGold{250, 200, 0};
  struct Case {
    const char* name;
    std::vector<Rgb> palette;  // the array picture's colours, first one filling it
    Rgb transparent;           // kClear: none
    Rgb colorize;
    bool do_colorize;
    std::vector<Rgb> expected;
  };
  // In the second case entries 0 and 2 are both exact black and just entry 0 turns gold. In the
  // third there is no exact black, so {30, 30, 30} is repainted as the nearest. A colour of 0, 0,
  // 0 counts as no colorizing at all.
  const Case cases[] = {
      {"black repainted", {kWhite, kBlack}, kClear, kGold, true, {kWhite, kGold}},
      {"lowest exact black", {kBlack, kRed, kBlack}, kClear, kGold, true, {kGold, kRed, kBlack}},
      {"closest to black", {kWhite, Rgb{30, 30, 30}}, kClear, kGold, true, {kWhite, kGold}},
      {"colorize 0, 0, 0", {kWhite, kBlack}, kClear, kBlack, true, {kWhite, kBlack}},
      {"black is transparent", {kWhite, kBlack}, kBlack, kGold, true, {kWhite, kBlack}},
      {"colorize off", {kWhite, kBlack}, kClear, kGold, false, {kWhite, kBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    Picture array(gdImageCreate(4, 1));
    // Pixel i is drawn with palette entry i, so reading the row back shows what became of each
    // entry. gdImageColorAllocate makes a new entry even for a colour already present, which keeps
    // the two blacks apart.
    for (std::size_t i = 0; i < c.palette.size(); ++i) {
      const int index =
          gdImageColorAllocate(array.get(), c.palette[i].red, c.palette[i].green, c.palette[i].blue);
      gdImageSetPixel(array.get(), static_cast<int>(i), 0, index);
    }
    if (!(c.transparent == kClear)) make_transparent(array.get(), c.transparent);
    save_gif(array.get(), dir.file("a.gif"));
    RunFixture f;
    use_file(f.ctx, GR_ARRAY, dir.file("a.gif"), PF_GIF);
    f.ctx.state.colorize_red = static_cast<unsigned>(c.colorize.red);
    f.ctx.state.colorize_green = static_cast<unsigned>(c.colorize.green);
    f.ctx.state.colorize_blue = static_cast<unsigned>(c.colorize.blue);
    PictureSet pictures(f.ctx);
    pictures.prepare_array_picture(c.do_colorize);
    gdImagePtr loaded = pictures.image(GR_ARRAY);
    ASSERT_NE(loaded, nullptr);
    // Drops the transparent mark once colorizing is done, so that pixel() gives the stored colour
    // in the case where black was transparent. Writing to the picture is acceptable here because
    // this run was given no cache to share it with.
    gdImageColorTransparent(loaded, -1);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(pixel(loaded, static_cast<int>(i), 0), c.expected[i]) << "pixel " << i;
    }
  }
}

// Colorizing reaches the array picture and built-in pictures. A file read for a single Graphic
// keeps its black, even with a colour set and colorizing asked for.
TEST(PictureSet, SingleGraphicFilesAreNotColorized) {
  ScopedTempDir dir;
  save_gif(solid_picture(2, 2, kBlack).get(), dir.file("5.gif"));
  RunFixture f;
  use_file(f.ctx, 5, dir.file("5.gif"), PF_GIF);
  f.ctx.state.colorize_red = 250;
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(5);
  EXPECT_EQ(pixel(pictures.image(5), 0, 0), kBlack);
}

TEST(PictureSet, NodefaultWithoutFileLeavesTheGraphicUnavailable) {
  RunFixture f;
  // nodefault makes load_graphic return before it takes a built-in picture, so the available flag
  // is never set.
  f.ctx.state.nodefault[GR_PLUS] = 1;
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(GR_PLUS);
  EXPECT_FALSE(available(f, GR_PLUS));
}

// Gives paths to four Graphics but loads just digit 0 and the array picture, to tell apart letting
// go of a picture and freeing a path.
TEST(PictureSet, ReleaseDestroysLoadedPicturesAndFreesPathsWhenAsked) {
  ScopedTempDir dir;
  save_gif(solid_picture(2, 2, kRed).get(), dir.file("p.gif"));
  RunFixture f;
  use_file(f.ctx, 0, dir.file("p.gif"), PF_GIF);
  use_file(f.ctx, GR_ARRAY, dir.file("p.gif"), PF_GIF);
  use_file(f.ctx, GR_TAIL, dir.file("p.gif"), PF_GIF);
  use_file(f.ctx, GR_DIRECTORY, dir.path(), PF_GIF);
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(0);
  // Switched on after loading, so that f.err collects the messages about destroying and not those
  // about creating.
  f.ctx.options.debug = 1;

  // Covers the ids from 0 up to the tail. The tail was never loaded, so it is not reported, and
  // its path stays because freeing was not asked for; the array picture has a higher id and
  // survives.
  pictures.release_graphic_pictures(GR_TAIL, false);
  EXPECT_EQ(f.err.str(), "TKS Debug: Destroyed digit `0' image.\n");
  EXPECT_EQ(pictures.image(0), nullptr);
  EXPECT_TRUE(graphic(f, GR_TAIL).path.has_value());
  EXPECT_NE(pictures.image(GR_ARRAY), nullptr);

  f.err.clear();
  // Walks from 0 again, now past the array picture. Digit 0 has nothing left to destroy and is not
  // reported a second time.
  pictures.release_graphic_pictures(GR_DIRECTORY, true);
  EXPECT_EQ(f.err.str(), "TKS Debug: Destroyed array image.\n");
  EXPECT_EQ(pictures.image(GR_ARRAY), nullptr);
  for (const GraphicDef& g : f.ctx.state.graphics) EXPECT_FALSE(g.path.has_value());
}

// The answer comes from the pointer the set holds, which the first call resets. With no built-in
// picture in use for the tile, image() then has nothing to fall back on.
TEST(PictureSet, DestroyOwnImageGoesOnlyOnce) {
  ScopedTempDir dir;
  save_gif(solid_picture(2, 2, kRed).get(), dir.file("t.gif"));
  RunFixture f;
  use_file(f.ctx, GR_TILE, dir.file("t.gif"), PF_GIF);
  PictureSet pictures(f.ctx);
  pictures.prepare_array_picture(true);
  pictures.load_graphic(GR_TILE);
  EXPECT_TRUE(pictures.destroy_own_image(GR_TILE));
  EXPECT_FALSE(pictures.destroy_own_image(GR_TILE));
  EXPECT_EQ(pictures.image(GR_TILE), nullptr);
}


// A white picture with one black pixel at (1, 0), whose black a run colorizes.
Picture white_with_black() {
  Picture picture = solid_picture(3, 1, kWhite);
  paint(picture.get(), 1, 0, 1, 1, kBlack);
  return picture;
}

// Passing kBlack leaves colorizing off, since a colour of 0, 0, 0 is taken as none set.
void colorize_with(RunFixture& f, Rgb colour) {
  f.ctx.state.colorize_red = static_cast<unsigned>(colour.red);
  f.ctx.state.colorize_green = static_cast<unsigned>(colour.green);
  f.ctx.state.colorize_blue = static_cast<unsigned>(colour.blue);
}

// Each case runs three overlapping visits on one cache: one paints gold, one paints nothing, one
// paints green. Both ways of naming the array picture are tried because they reach the cache
// through different overloads of read_picture_file, with and without a key from the directory
// look.
TEST(PictureSet, ColorizingOneVisitNeverReachesTheCacheOrOtherVisits) {
  constexpr Rgb kGold{250, 200, 0};
  struct Case {
    const char* name;
    bool from_directory;  // else the script names the file itself
  };
  const Case cases[] = {{"array picture found in the directory", true}, {"array picture named", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    save_gif(white_with_black().get(), dir.file("array.gif"));
    PictureCache cache;
    const auto visit = [&](RunFixture& f) {
      f.ctx.picture_cache = &cache;
      if (c.from_directory) {
        use_file(f.ctx, GR_DIRECTORY, dir.path(), PF_GIF);
      } else {
        use_file(f.ctx, GR_ARRAY, dir.file("array.gif"), PF_GIF);
      }
    };
    RunFixture first, second, third;
    visit(first);
    visit(second);
    visit(third);
    colorize_with(first, kGold);
    colorize_with(third, kGreen);
    // The three visits overlap: each holds its pictures until it ends.
    PictureSet colorizing(first.ctx), plain(second.ctx), recolorizing(third.ctx);
    // The first visit reads the file and shares the result with the cache, so it has to copy
    // before painting. Had it painted the shared picture, the second visit would draw gold instead
    // of black.
    colorizing.prepare_array_picture(true);
    plain.prepare_array_picture(true);
    recolorizing.prepare_array_picture(true);

    const SharedPicture kept = cache.find(*picture_file_key(dir.file("array.gif"), PF_GIF));
    ASSERT_NE(kept, nullptr);
    // One entry for three visits: the colorized copies stay with their runs and are not put into
    // the cache.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(pixel(kept.get(), 1, 0), kBlack);
    EXPECT_EQ(pixel(colorizing.image(GR_ARRAY), 1, 0), kGold);
    EXPECT_EQ(pixel(plain.image(GR_ARRAY), 1, 0), kBlack);
    EXPECT_EQ(pixel(recolorizing.image(GR_ARRAY), 1, 0), kGreen);
    // Only a visit that changes the picture pays for a copy.
    EXPECT_EQ(plain.image(GR_ARRAY), kept.get());
    EXPECT_NE(colorizing.image(GR_ARRAY), kept.get());
  }
}

TEST(PictureSet, ACopyDrawsAndEncodesAsTheOriginal) {
  // A transparent colour and a line thickness as a decoder leaves them; gd's clone drops both.
  Picture original = white_with_black();
  gdImageColorTransparent(original.get(), gdImageColorAllocate(original.get(), 1, 2, 3));
  original->thick = 0;
  const Picture copy = copy_picture(original.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(gdImageGetTransparent(copy.get()), gdImageGetTransparent(original.get()));
  EXPECT_EQ(copy->thick, 0);
  int original_size = 0, copy_size = 0;
  void* original_gif = gdImageGifPtr(original.get(), &original_size);
  // Equal GIF bytes mean equal palette, pixels and transparency at once. The strings are built
  // with explicit lengths because GIF data may contain zero bytes.
  void* copy_gif = gdImageGifPtr(copy.get(), &copy_size);
  EXPECT_EQ(std::string(static_cast<char*>(copy_gif), static_cast<std::size_t>(copy_size)),
            std::string(static_cast<char*>(original_gif), static_cast<std::size_t>(original_size)));
  // gd allocated both buffers, so they go back through gdFree rather than free or delete.
  gdFree(original_gif);
  gdFree(copy_gif);
}

// A customized build's built-in pictures: one table for the whole process,
// as every visit of a resident process sees it.
Picture& builtin_seven() {
  static Picture picture = white_with_black();
  return picture;
}
// Hands out a bare pointer while the static keeps ownership, so the picture outlives the sets that
// draw it.
gdImagePtr builtin_table(int id) { return id == 7 ? builtin_seven().get() : nullptr; }

TEST(PictureSet, ColorizingUsesItsOwnCopyOfABuiltInPicture) {
  constexpr Rgb kGold{250, 200, 0};
  // One complete run against the shared table. The lambda returns nothing, as ASSERT_TRUE
  // requires, and a failed assertion leaves this visit but not the loop that calls it.
  const auto visit = [](RunFixture& f, Rgb colour, Rgb drawn) {
    f.ctx.options.debug = 1;
    colorize_with(f, colour);
    PictureSet pictures(f.ctx, builtin_table);
    pictures.prepare_array_picture(true);
    pictures.load_graphic(7);
    ASSERT_TRUE(available(f, 7));
    EXPECT_EQ(pixel(pictures.image(7), 1, 0), drawn);
    pictures.release_graphic_pictures(GR_DIRECTORY, true);
    EXPECT_EQ(pictures.image(7), nullptr);
    // A built-in picture, colorized or not, is never reported destroyed.
    EXPECT_EQ(f.err.str(), "TKS Debug: Using default digit `7' image.\n");
  };
  struct Case {
    const char* name;
    Rgb colour;  // kBlack: no colorizing
    Rgb drawn;
  };
  // The order matters: the second visit sets no colour and so draws the shared picture itself. If
  // the first had painted that instead of a copy, gold would show up here.
  const Case visits[] = {{"first colorizes", kGold, kGold},
                         {"next does not", kBlack, kBlack},
                         {"next colorizes otherwise", kGreen, kGreen},
                         {"and the same again", kGreen, kGreen}};
  for (const Case& c : visits) {
    SCOPED_TRACE(c.name);
    RunFixture f;
    visit(f, c.colour, c.drawn);
    EXPECT_EQ(pixel(builtin_seven().get(), 1, 0), kBlack);
  }
}

// A name that exists but is no regular file still counts as found, without a cache key, so reading
// it fails with a warning. A name that does not exist ends the search silently.
TEST(PictureSet, NamesInThePictureDirectoryAreLookedAtOnce) {
  struct Case {
    const char* name;
    bool available;
    bool warned;  // "Failed to open": the name is there but cannot be read
  };
  const Case cases[] = {{"1.gif", true, false},     // a picture
                        {"2.gif", false, true},     // a FIFO
                        {"3.gif", false, true},     // a directory
                        {"4.gif", false, false}};   // nothing at all
  ScopedTempDir dir;
  save_gif(solid_picture(2, 2, kRed).get(), dir.file("1.gif"));
  // Opening a FIFO for reading normally waits for a writer, so a visit that simply opened this
  // name would hang instead of reporting it.
  ASSERT_EQ(mkfifo(dir.file("2.gif").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("3.gif"));
  for (const bool resident : {false, true}) {
    // One cache for the four visits of a round, so its size at the end tells which of the names
    // were kept.
    PictureCache cache;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (resident ? " in a resident process" : ""));
      // The file's first character is the digit it belongs to: '2' - '0' gives Graphic 2.
      const int id = c.name[0] - '0';
      RunFixture f;
      f.ctx.options.warnings = 1;
      if (resident) f.ctx.picture_cache = &cache;
      use_file(f.ctx, GR_DIRECTORY, dir.path(), PF_GIF);
      PictureSet pictures(f.ctx);
      pictures.prepare_array_picture(true);
      pictures.load_graphic(id);
      EXPECT_EQ(available(f, id), c.available);
      EXPECT_EQ(f.err.str().find("Failed to open digit `" + std::to_string(id) + "' picture file `" +
                                 dir.file(c.name) + "'") != std::string::npos,
                c.warned)
          << f.err.str();
    }
    // Only the regular file is kept, under the key the directory look gave it.
    EXPECT_EQ(cache.size(), resident ? 1u : 0u);
    if (resident) {
      EXPECT_NE(cache.find(*picture_file_key(dir.file("1.gif"), PF_GIF)), nullptr);
    }
  }
}

// One visit at second `now` of a counter whose pictures are all in `directory`:
// what it draws digit 1 with, and whether it found an array picture and a background.
struct Seen {
  // kClear when digit 1 had no picture.
  Rgb digit;
  bool array;
  bool background;
  bool operator==(const Seen&) const = default;
};
// Lets a failed EXPECT_EQ print what the visit drew in words.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "digit " << s.digit << (s.array ? ", array" : "") << (s.background ? ", background" : "");
}
Seen visit_at(PictureCache& cache, const std::string& directory, std::int64_t now) {
  RunFixture f;
  f.ctx.picture_cache = &cache;
  f.ctx.clock.now = now;
  use_file(f.ctx, GR_DIRECTORY, directory, PF_GIF);
  // A table without pictures, so that a missing file shows as null and is not covered up by a
  // built-in picture.
  PictureSet pictures(f.ctx, [](int) -> gdImagePtr { return nullptr; });
  pictures.prepare_array_picture(false);
  const bool array = pictures.image(GR_ARRAY) != nullptr;
  // When an array picture was found, prepare_array_picture leaves the array-form flags alone. A
  // flag still set would make load_graphic return before it looked for 1.gif or bkg.gif.
  for (GraphicDef& g : f.ctx.state.graphics) g.flags &= ~kGraphicArrayForm;
  pictures.load_graphic(1);
  pictures.load_graphic(GR_BACKGROUND);
  return {pictures.image(1) != nullptr ? pixel(pictures.image(1), 0, 0) : kClear, array,
          pictures.image(GR_BACKGROUND) != nullptr};
}

TEST(PictureSet, AResidentProcessSeesAChangedOrAddedPictureWithinItsRecheckTime) {
  // A picture changed, an array picture and a background added, all right
  // after a visit at second 100 learnt what was there.
  const Seen before{kRed, false, false}, after{kGreen, true, true};
  struct Case {
    const char* name;
    // How long a look at a file is trusted. With 2, a look at second 100 still answers at 101 and
    // is repeated at 102; with 0 every visit looks again.
    std::int64_t recheck_seconds;
    std::vector<std::pair<std::int64_t, Seen>> visits;  // at second, what the visit draws
  };
  const Case cases[] = {
      {"looking every visit", 0, {{100, after}}},
      {"trusting for 2 seconds", 2, {{100, before}, {101, before}, {102, after}, {103, after}}},
      {"trusting for 5 seconds", 5, {{104, before}, {105, after}}},
      {"a clock gone back looks again", 5, {{99, after}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    save_gif(solid_picture(2, 2, kRed).get(), dir.file("1.gif"));
    PictureCache cache(kPictureCacheBytes, c.recheck_seconds);
    // Besides the red digit, this visit learns that array.gif and bkg.gif are absent. Such an
    // absence is trusted for the same time, which is why `before` may still be drawn after both
    // have been written.
    ASSERT_EQ(visit_at(cache, dir.path(), 100), before);
    // Written apart and renamed into place, as a careful deploy does; the
    // new picture is a new file, whatever the file system's clock.
    save_gif(solid_picture(2, 2, kGreen).get(), dir.file("new.gif"));
    std::filesystem::rename(dir.file("new.gif"), dir.file("1.gif"));
    save_gif(solid_picture(20, 2, kWhite).get(), dir.file("array.gif"));
    save_gif(solid_picture(4, 4, kWhite).get(), dir.file("bkg.gif"));
    // The visits of a case run in turn on the same cache, so a later one also meets what an
    // earlier one renewed: at 103 the look made at 102 still answers.
    for (const auto& [second, seen] : c.visits) {
      SCOPED_TRACE(second);
      EXPECT_EQ(visit_at(cache, dir.path(), second), seen);
    }
  }
}

}  // namespace
}  // namespace tks
