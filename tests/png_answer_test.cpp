// Counters drawn from PNG pictures, visited through the built tickard: each
// place a PNG picture can stand, the pixels of the answer with their alpha,
// and the same counter drawn from GIF pictures for what both must share.

#include <gd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_case.h"
#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace tks::e2e {
namespace {

using testing::ScopedTempDir;

/// gd's true colour with its seven bits of alpha (0 opaque, 127 clear).
constexpr int rgba(int r, int g, int b, int a = 0) { return gdTrueColorAlpha(r, g, b, a); }
constexpr int kClearPixel = rgba(0, 0, 0, gdAlphaTransparent);
constexpr int kRed = rgba(255, 0, 0), kGreen = rgba(0, 255, 0), kBlue = rgba(0, 0, 255);
constexpr int kWhite = rgba(255, 255, 255), kBlack = rgba(0, 0, 0);
constexpr int kHalfBlack = rgba(0, 0, 0, 64), kHalfBlue = rgba(0, 0, 255, 64), kHalfGreen = rgba(0, 255, 0, 64);

/// A picture of one row of pixels, encoded as `format`: "png" as a true-colour PNG with alpha, "gif" (for
/// opaque rows only) with a palette of exactly the row's colours.
std::string picture_file(const std::vector<int>& row, const std::string& format) {
  const int width = static_cast<int>(row.size());
  gdImagePtr picture = format == "png" ? gdImageCreateTrueColor(width, 1) : gdImageCreate(width, 1);
  gdImageAlphaBlending(picture, 0);
  gdImageSaveAlpha(picture, 1);
  for (int x = 0; x < width; ++x) {
    const int colour = row[static_cast<std::size_t>(x)];
    gdImageSetPixel(picture, x, 0,
                    format == "png" ? colour
                                    : gdImageColorResolve(picture, gdTrueColorGetRed(colour),
                                                          gdTrueColorGetGreen(colour), gdTrueColorGetBlue(colour)));
  }
  int size = 0;
  void* bytes = format == "png" ? gdImagePngPtr(picture, &size) : gdImageGifPtr(picture, &size);
  std::string file(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  gdFree(bytes);
  gdImageDestroy(picture);
  return file;
}

struct Answer {
  std::string headers;            ///< what comes before the picture
  std::vector<std::vector<int>> pixels;  ///< rows of gd true colours; clear pixels as kClearPixel
};

/// The picture of an answer, whatever its format, as rows of gd true colours.
Answer decode_answer(const std::string& out) {
  Answer answer;
  const std::size_t end = out.find("\n\n");
  if (end == std::string::npos) return answer;
  answer.headers = out.substr(0, end + 2);
  const std::string body = out.substr(end + 2);
  void* data = const_cast<char*>(body.data());
  const int size = static_cast<int>(body.size());
  gdImagePtr picture = body.starts_with("GIF8") ? gdImageCreateFromGifPtr(size, data) : gdImageCreateFromPngPtr(size, data);
  if (picture == nullptr) return answer;
  for (int y = 0; y < gdImageSY(picture); ++y) {
    std::vector<int> row;
    for (int x = 0; x < gdImageSX(picture); ++x) {
      const int colour = gdImageGetTrueColorPixel(picture, x, y);
      const bool clear = gdImageTrueColor(picture) ? gdTrueColorGetAlpha(colour) == gdAlphaTransparent
                                                   : gdImageGetPixel(picture, x, y) == gdImageGetTransparent(picture);
      row.push_back(clear ? kClearPixel : colour);
    }
    answer.pixels.push_back(row);
  }
  gdImageDestroy(picture);
  return answer;
}

/// One visit of `script` with `files` beside it, as a web server makes it.
std::string visit(const std::string& script, const std::map<std::string, std::string>& files) {
  const ScopedTempDir dir;
  for (const auto& [name, bytes] : files) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
  }
  std::ofstream(dir.path() / kScriptName, std::ios::binary) << script;
  RunSetup setup;
  setup.program = TICKARD_PATH;
  setup.args = {"-w", kScriptName};
  setup.env = base_environment({});
  setup.work_dir = dir.path().string();
  const ProgramRun run = run_program(setup);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  return run.out;
}

std::string hex(int colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(colour));
  return text;
}

std::string rows_text(const std::vector<std::vector<int>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (int colour : row) text += hex(colour) + " ";
    text += "\n";
  }
  return text;
}

// A digit of an opaque red pixel and a black one at half alpha, as a PNG.
const std::string kDigit = picture_file({kRed, kHalfBlack}, "png");
// A digit of one opaque black pixel, as a GIF.
const std::string kGifDot = picture_file({kBlack}, "gif");

TEST(PngAnswers, EachPlaceAPngCanStandGivesItsPixelsWithAlpha) {
  struct Case {
    std::string name;
    std::string script;                          ///< without its count
    std::map<std::string, std::string> files;    ///< beside the script
    std::vector<int> row;                        ///< the answer's one row of pixels
  };
  // Half-black over white blends to (128, 128, 128); over clear it stays half-black.
  const std::vector<Case> cases = {
      {"single picture", "#1 \"one.png\" png\n", {{"one.png", kDigit}}, {kRed, rgba(128, 128, 128)}},
      {"single picture on a transparent counter", "#1 \"one.png\" png\ntrans\n", {{"one.png", kDigit}},
       {kRed, kHalfBlack}},
      {"picture directory", "#/ \"pix\" png\n", {{"pix/1.png", kDigit}}, {kRed, rgba(128, 128, 128)}},
      {"array picture", "#[ \"array.png\" png\n#1 [2, 0, 2, 1]\n",
       {{"array.png", picture_file({kGreen, kGreen, kRed, kHalfBlack}, "png")}}, {kRed, rgba(128, 128, 128)}},
      {"array picture found in the picture directory", "#/ \"pix\" png\n#1 [1, 0, 2, 1]\n",
       {{"pix/array.png", picture_file({kGreen, kRed, kHalfBlack}, "png")}}, {kRed, rgba(128, 128, 128)}},
      // The GIF dot lands in the middle of the three pixels of the background.
      {"background", "#1 \"dot.gif\" gif\n#$ \"bkg.png\" png\n",
       {{"dot.gif", kGifDot}, {"bkg.png", picture_file({kHalfBlue, kBlue, kClearPixel}, "png")}},
       {rgba(128, 128, 255), kBlack, kWhite}},
      {"background on a transparent counter", "#1 \"dot.gif\" gif\n#$ \"bkg.png\" png\ntrans\n",
       {{"dot.gif", kGifDot}, {"bkg.png", picture_file({kHalfBlue, kBlue, kClearPixel}, "png")}},
       {kHalfBlue, kBlack, kClearPixel}},
      {"tile", "#1 \"dot.gif\" gif\n#+ \"tile.png\" png\npad right 3\n",
       {{"dot.gif", kGifDot}, {"tile.png", picture_file({kGreen, kHalfGreen}, "png")}},
       {kBlack, rgba(128, 255, 128), kGreen, rgba(128, 255, 128)}},
      {"tile cut from the array", "#1 [0, 0, 1, 1]\n#+ [1, 0, 2, 1]\n#[ \"array.png\" png\npad right 3\n",
       {{"array.png", picture_file({kBlack, kGreen, kHalfGreen}, "png")}},
       {kBlack, rgba(128, 255, 128), kGreen, rgba(128, 255, 128)}},
      // The digit's half-black blends over the tile's half-green (itself over white).
      {"digit over a tile", "#1 \"one.png\" png\n#+ \"tile.png\" png\n",
       {{"one.png", kDigit}, {"tile.png", picture_file({kGreen, kHalfGreen}, "png")}},
       {kRed, rgba(64, 128, 64)}},
      // The ink (the colour nearest black) takes the colour and keeps its alpha.
      {"array picture colorized", "#[ \"array.png\" png\n#1 [1, 0, 2, 1]\ncolorize 0 0 255\n",
       {{"array.png", picture_file({kGreen, kBlack, kHalfBlack}, "png")}}, {kBlue, rgba(128, 128, 255)}},
      {"opaque pixels of the invisible colour are holes", "#1 \"one.png\" png\ntrans\n",
       {{"one.png", picture_file({rgba(7, 17, 37), kHalfBlack}, "png")}}, {kClearPixel, kHalfBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = decode_answer(visit(c.script + "count = 1\n", c.files));
    EXPECT_TRUE(answer.headers.ends_with("Content-Type: image/png\n\n")) << answer.headers;
    EXPECT_EQ(rows_text(answer.pixels), rows_text({c.row}));
  }
}

// For opaque pictures a PNG counter looks as the same counter of GIF pictures
// does, pixel for pixel: frames, padding, colours, transparency and the
// invisible colour mean the same in both.
TEST(PngAnswers, OpaquePicturesDrawAsTheirGifsDo) {
  // A digit with a pixel of the invisible colour (7, 17, 37), and a background of two colours.
  const std::vector<int> digit = {kRed, rgba(7, 17, 37), kBlack};
  const std::vector<int> background = {kBlue, kGreen, kBlue, kGreen, kBlue, kGreen};
  const std::vector<std::string> settings = {
      "",
      "trans\n",
      "frame popup\npad 2\n",
      "frame popup\ntrans\nbkg 200 100 50\n",
      "frame shadow\npad left 1\ninvis 255 0 0\ntrans\n",
      "frame box\ntrans\n",
      "frame button\n#$ \"bkg.{f}\" {f}\n",
      "frame defaultbutton\npad 3\n#+ \"bkg.{f}\" {f}\ntrans\n",
  };
  for (const std::string& setting : settings) {
    SCOPED_TRACE(setting);
    std::map<std::string, Answer> answers;
    for (const std::string format : {"gif", "png"}) {
      std::string script = "#1 \"one." + format + "\" " + format + "\n#2 \"one." + format + "\" " + format +
                           "\n" + setting;
      for (std::size_t at; (at = script.find("{f}")) != std::string::npos;) script.replace(at, 3, format);
      std::string out = visit(script + "count = 12\n", {{"one." + format, picture_file(digit, format)},
                                                        {"bkg." + format, picture_file(background, format)}});
      answers[format] = decode_answer(out);
    }
    EXPECT_TRUE(answers["gif"].headers.ends_with("Content-Type: image/gif\n\n"));
    EXPECT_TRUE(answers["png"].headers.ends_with("Content-Type: image/png\n\n"));
    ASSERT_FALSE(answers["gif"].pixels.empty());
    EXPECT_EQ(rows_text(answers["png"].pixels), rows_text(answers["gif"].pixels));
  }
}

}  // namespace
}  // namespace tks::e2e
