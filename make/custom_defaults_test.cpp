/*
 * Runs make mode as a whole, in a temporary directory because write_custom_defaults() writes fixed
 * names into the current one. A typical test enters the directory, fills the state of a MakeRun,
 * runs make mode and reads the files back. Expected files come from the same writers called
 * directly or from the golden source, so the tests look mainly at which settings and pictures
 * arrive, how old files are kept and what happens when a file cannot be made.
 */
#include "make/custom_defaults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "make/defaults_header.h"
#include "make/defaults_source.h"
#include "make/sample_pictures.h"
#include "tests/scoped_temp_dir.h"

namespace tks {
namespace {

namespace fs = std::filesystem;

/// Runs a test inside a fresh temporary directory and goes back afterwards.
class InTempDirectory {
 public:
  InTempDirectory() : previous_(fs::current_path()) { fs::current_path(dir_.path()); }
  // The body runs before the members are destroyed, so the process has already left the directory
  // when dir_ goes away.
  ~InTempDirectory() { fs::current_path(previous_); }
  const fs::path& path() const { return dir_.path(); }

 private:
  // Declared as a full path taken before the change of directory, so the way back works even if
  // the temporary directory has been removed.
  fs::path previous_;
  testing::ScopedTempDir dir_{"tks-make"};
};

// A missing file reads as "", so a comparison with expected text fails instead of the read itself.
std::string read_file(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& name, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is in the file when the
  // function returns.
  std::ofstream(name, std::ios::binary) << text;
}

void save_gif(gdImagePtr picture, const fs::path& name) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gdImageGif(picture, file);
  std::fclose(file);
}

/// A directory that rename() cannot replace and fopen() cannot write: as a
/// file name it cannot be created, even by root.
void block_name(const std::string& name) {
  // "kept" makes the .old directory non-empty. Without it rename() could replace the empty
  // directory, the name would become free and the file could be created after all.
  fs::create_directories(fs::path(name + ".old") / "kept");
  fs::create_directory(name);
}

// Uses the writer that make mode uses, so comparing with it shows that the right state was
// written, not that the layout is right.
std::string header_text(const ScriptState& state) {
  tks::StringSink out;
  write_defaults_header(out, state);
  return out.str();
}

// The empty flags mark no Graphic as written, which gives the source file expected when no picture
// could be used.
std::string source_without_pictures() {
  tks::StringSink out;
  write_defaults_source_opening(out);
  write_default_table(out, {});
  return out.str();
}

struct MakeRun {
  tks::StringSink out, err;
  MapEnvironment env;
  // Built from the three members above, so it must stay declared after them.
  RunContext ctx{out, err, env};
};

TEST(CustomDefaults, ScriptThatSetsNothing) {
  InTempDirectory temp;
  MakeRun run;
  write_custom_defaults(run.ctx);
  EXPECT_EQ(read_file("tksdefaults.h"), header_text(ScriptState{}));
  EXPECT_EQ(read_file("tksdefaults.c"), source_without_pictures());
  EXPECT_EQ(run.out.str(), "");
  EXPECT_EQ(run.err.str(), "");
}

TEST(CustomDefaults, SettingsGoIntoTheHeader) {
  InTempDirectory temp;
  MakeRun run;
  // Negative values are chosen because they must come out in parentheses, as the searches below
  // expect: -2 as (-2) and -3600 as (-3600L).
  run.ctx.state.kern[KC_HEAD] = -2;
  run.ctx.state.time_zone = 1;
  run.ctx.state.zone_offset = -3600;
  write_custom_defaults(run.ctx);
  const std::string header = read_file("tksdefaults.h");
  EXPECT_EQ(header, header_text(run.ctx.state));
  EXPECT_NE(header.find("\n#define\tTKSDEFAULTKERNHEAD\t(-2)\n"), std::string::npos);
  EXPECT_NE(header.find("\n#define\tTKSDEFAULTTIMEZONEOFFSET\t(-3600L)\n"), std::string::npos);
}

// The pictures behind testdata/tksdefaults.c, as a script would name them:
// digit 0 from its own file, the dash and the "T" cut from the array picture.
TEST(CustomDefaults, PicturesFromFilesAndTheArray) {
  InTempDirectory temp;
  save_gif(sample_pictures::two_by_three().get(), "zero.gif");
  save_gif(sample_pictures::array_picture().get(), "array.gif");
  MakeRun run;
  ScriptState& s = run.ctx.state;
  // No size is set for digit 0. The golden file has it as 2 by 3, so the size has to be filled in
  // while the picture is loaded.
  s.graphics[0].path = "zero.gif";
  s.graphics[0].format = PF_GIF;
  s.graphics[GR_ARRAY].path = "array.gif";
  s.graphics[GR_ARRAY].format = PF_GIF;
  // The flag makes make mode take the pixels from the array picture, so the dash needs no path of
  // its own. Its width is left unset, matching the empty 0x2 record of the golden file.
  s.graphics[GR_DASH].flags = kGraphicArrayForm;
  s.graphics[GR_DASH].x = 1;
  s.graphics[GR_DASH].y = 1;
  s.graphics[GR_DASH].height = 2;
  s.graphics[GR_TIME].flags = kGraphicArrayForm;
  s.graphics[GR_TIME].x = 10;
  s.graphics[GR_TIME].y = 5;
  s.graphics[GR_TIME].width = 4;
  s.graphics[GR_TIME].height = 2;
  write_custom_defaults(run.ctx);
  // The directory in the macro has to be absolute, because the current directory is the temporary
  // one here.
  EXPECT_EQ(read_file("tksdefaults.c"), read_file(TKS_MAKE_TESTDATA_DIR "/tksdefaults.c"));
}

// A true-colour PNG is written with exactly its colours; its wholly clear
// pixels become the record's transparent colour (the record has no alpha).
TEST(CustomDefaults, TrueColourPngKeepsItsColoursAndClearPixels) {
  InTempDirectory temp;
  {
    Picture picture(gdImageCreateTrueColor(4, 1));
    // With blending off, gdImageSetPixel() stores the alpha value instead of mixing the colour
    // into the background; gdImageSaveAlpha() then makes the PNG carry it. Both are needed for the
    // clear pixel to reach the file.
    gdImageAlphaBlending(picture.get(), 0);
    gdImageSaveAlpha(picture.get(), 1);
    gdImageSetPixel(picture.get(), 0, 0, gdTrueColorAlpha(255, 0, 0, 0));
    gdImageSetPixel(picture.get(), 1, 0, gdTrueColorAlpha(0, 0, 0, 0));
    gdImageSetPixel(picture.get(), 2, 0, gdTrueColorAlpha(9, 9, 9, gdAlphaTransparent));
    gdImageSetPixel(picture.get(), 3, 0, gdTrueColorAlpha(255, 0, 0, 0));
    std::FILE* file = std::fopen("one.png", "wb");
    ASSERT_NE(file, nullptr);
    gdImagePng(picture.get(), file);
    std::fclose(file);
  }
  MakeRun run;
  run.ctx.state.graphics[1].path = "one.png";
  run.ctx.state.graphics[1].format = PF_PNG;
  write_custom_defaults(run.ctx);
  const std::string source = read_file("tksdefaults.c");
  // The pixels red, black, clear, red become the palette indexes 0, 1, 2, 0: the repeated red
  // shares one entry.
  EXPECT_NE(source.find("static unsigned char defpic_1_0[4] = {\n\t0,\n\t1,\n\t2,\n\t0\n};"), std::string::npos)
      << source;
  // After the name of the rows come width 4, height 1 and three colours, then the start of the
  // palette.
  EXPECT_NE(source.find("static gdImage img_1 = {\n\tdefpic_1,\n\t4,\n\t1,\n\t3,\n\t{\n\t\t255,\n\t\t0,\n\t\t0\n\t},"
                        "\n\t{\n\t\t0,\n\t\t0,\n\t\t0\n\t},"),
            std::string::npos)
      << source;
  // 2 is the transparent index, the entry used by the third pixel.
  EXPECT_NE(source.find("\n\t},\n\t2,\n\tNULL,"), std::string::npos) << source;
}

TEST(CustomDefaults, UnreadablePicturesGetNoRecord) {
  InTempDirectory temp;
  write_file("broken.gif", "not a picture");
  MakeRun run;
  // Warnings are turned on so that the reason for each skipped picture can be checked.
  run.ctx.options.warnings = 1;
  run.ctx.state.graphics[3].path = "missing.gif";
  run.ctx.state.graphics[3].format = PF_GIF;
  // This file opens but is no GIF, so it fails one step later than the missing one and gets a
  // different message.
  run.ctx.state.graphics[4].path = "broken.gif";
  run.ctx.state.graphics[4].format = PF_GIF;
  write_custom_defaults(run.ctx);
  EXPECT_EQ(read_file("tksdefaults.c"), source_without_pictures());
  // Digit 3 is reported before digit 4 because the pictures are loaded in order of id.
  EXPECT_EQ(run.err.str(),
            "TKS Warning (line 1): Failed to open digit `3' picture file `missing.gif'.\n"
            "TKS Warning (line 1): Failed to create digit `4' image.\n");
}

TEST(CustomDefaults, DebugMessageComesFirst) {
  InTempDirectory temp;
  MakeRun run;
  run.ctx.options.debug = 1;
  write_custom_defaults(run.ctx);
  // rfind() with position 0 matches only at the very start, so later messages do not disturb the
  // check.
  EXPECT_EQ(run.err.str().rfind("TKS Debug: Creating new defaults.\n", 0), 0u) << run.err.str();
}

TEST(CustomDefaults, SecondRunKeepsTheFirstFilesAsOld) {
  InTempDirectory temp;
  MakeRun first;
  write_custom_defaults(first.ctx);
  const std::string first_header = read_file("tksdefaults.h");
  const std::string first_source = read_file("tksdefaults.c");
  MakeRun second;
  // The changed separator and the added picture make both new files differ from the first pair;
  // otherwise a run that wrote nothing new could pass.
  second.ctx.state.group_separator = KC_DOTS;
  save_gif(sample_pictures::two_by_three().get(), "zero.gif");
  second.ctx.state.graphics[0].path = "zero.gif";
  second.ctx.state.graphics[0].format = PF_GIF;
  write_custom_defaults(second.ctx);
  EXPECT_EQ(read_file("tksdefaults.h.old"), first_header);
  EXPECT_EQ(read_file("tksdefaults.c.old"), first_source);
  EXPECT_EQ(read_file("tksdefaults.h"), header_text(second.ctx.state));
  EXPECT_NE(read_file("tksdefaults.c"), first_source);
}

TEST(CustomDefaults, HeaderThatCannotBeCreatedStopsMakeMode) {
  InTempDirectory temp;
  block_name("tksdefaults.h");
  MakeRun run;
  write_custom_defaults(run.ctx);
  EXPECT_EQ(run.err.str(), "TKS Make: Can't create tksdefaults.h\n");
  // The header is written first and its failure ends make mode, so the source is neither created
  // nor moved to its .old name.
  EXPECT_FALSE(fs::exists("tksdefaults.c"));
  EXPECT_FALSE(fs::exists("tksdefaults.c.old"));
}

TEST(CustomDefaults, SourceThatCannotBeCreatedLeavesTheHeader) {
  InTempDirectory temp;
  write_file("tksdefaults.h", "old header\n");
  block_name("tksdefaults.c");
  MakeRun run;
  write_custom_defaults(run.ctx);
  EXPECT_EQ(run.err.str(), "TKS Make: Can't create tksdefaults.c\n");
  // The header was finished before the source failed, and it is not rolled back: the new one stays
  // and the previous one is under .old.
  EXPECT_EQ(read_file("tksdefaults.h"), header_text(ScriptState{}));
  EXPECT_EQ(read_file("tksdefaults.h.old"), "old header\n");
  // Neither the rename nor the open touched the directory that blocks the name.
  EXPECT_TRUE(fs::is_directory("tksdefaults.c"));
}

TEST(CustomDefaults, NothingCanBeCreatedInARemovedDirectory) {
  InTempDirectory temp;
  // Works because the directory is still empty. The process stays in it, but no file can be
  // created there any more.
  fs::remove(temp.path());
  MakeRun run;
  write_custom_defaults(run.ctx);
  // One message only: after the header fails, the source is not tried.
  EXPECT_EQ(run.err.str(), "TKS Make: Can't create tksdefaults.h\n");
}

}  // namespace
}  // namespace tks
