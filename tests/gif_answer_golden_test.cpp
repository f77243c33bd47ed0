// Counters of GIF, gd and XBM pictures answer the same GIF, byte for byte,
// as the program did before it read PNG pictures: the answers it gave then are
// kept in tests/testdata/gif_answers. With TKS_RECORD_GIF_ANSWERS set to a
// directory, the test writes the answers of the tickard named by
// TKS_RECORD_WITH (a build of that older program) there instead.

#include <gd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_case.h"
#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace tks::e2e {
namespace {

using testing::ScopedTempDir;

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

/// A palette picture of `rows` ('#' dark ink, '+' a second ink, 'o' the
/// invisible colour (7, 17, 37), anything else the ground), with the ground
/// transparent when `clear_ground`; encoded as GIF.
std::string gif_of(const std::vector<std::string>& rows, bool clear_ground, int shade) {
  gdImagePtr picture = gdImageCreate(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  const int ground = gdImageColorAllocate(picture, 250, 240, 200);
  const int ink = gdImageColorAllocate(picture, shade, 0, 0);
  const int second = gdImageColorAllocate(picture, 30, 90, 200);
  const int invisible = gdImageColorAllocate(picture, 7, 17, 37);
  if (clear_ground) gdImageColorTransparent(picture, ground);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      gdImageSetPixel(picture, static_cast<int>(x), static_cast<int>(y),
                      c == '#' ? ink : c == '+' ? second : c == 'o' ? invisible : ground);
    }
  }
  int size = 0;
  void* bytes = gdImageGifPtr(picture, &size);
  std::string file(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  gdFree(bytes);
  gdImageDestroy(picture);
  return file;
}

/// The picture directory every case reads: digits 0..9, comma, head and tail.
void write_pictures(const std::filesystem::path& dir) {
  for (int digit = 0; digit <= 9; ++digit) {
    const std::string mark(1, digit % 2 != 0 ? '#' : '+');
    write_bytes(dir / "pix" / (std::to_string(digit) + ".gif"),
                gif_of({".#" + mark + ".", "#..#", "#o.#", "#..#", "." + mark + "#."}, digit % 3 != 0, digit * 20));
  }
  write_bytes(dir / "pix/comma.gif", gif_of({"..", "..", "..", ".#", "#."}, true, 0));
  write_bytes(dir / "pix/head.gif", gif_of({"+", "+", "+", "+", "+"}, false, 0));
  write_bytes(dir / "pix/tail.gif", gif_of({"#+", "+#", "#+", "+#", "#+"}, false, 0));
  write_bytes(dir / "bkg.gif", gif_of({"++++++++++", "+........+", "+..####..+", "+........+", "++++++++++",
                                       "+........+", "++++++++++"},
                                      true, 0));
  write_bytes(dir / "tile.gif", gif_of({"#.", ".+"}, false, 0));
  write_bytes(dir / "array.gif", gif_of({"#.#.+o+.", ".#.#.+.+", "#.#.+o+.", ".#.#.+.+"}, false, 0));
}

struct GoldenCase {
  std::string name;    ///< also the answer's file name, with ".gif"
  std::string script;  ///< without its count
  std::string count;   ///< the count shown
};

const std::vector<GoldenCase> kCases = {
    {"plain", "#/ \"pix\" gif\n", "1234567"},
    {"grouped", "#/ \"pix\" gif\ngroup 3 commas\nmindigits 9\n", "1234567"},
    {"framed", "#/ \"pix\" gif\nframe popup\npad 2\nbkg 200 100 50\n", "90"},
    {"transparent_shadow", "#/ \"pix\" gif\nframe shadow\ntrans\ninvis 250 240 200\n", "4711"},
    {"button_with_background_and_tile", "#/ \"pix\" gif\nframe button\n#$ \"bkg.gif\" gif\n#+ \"tile.gif\" gif\n",
     "8"},
    {"box_over_a_tile_with_padding", "#/ \"pix\" gif\nframe box\npad 4\n#+ \"tile.gif\" gif\ntrans\n", "31"},
    {"array_cut_and_colorized", "#[ \"array.gif\" gif\n#1 [0, 0, 3, 4]\n#2 [3, 0, 4, 3]\n#+ [4, 0, 3, 3]\n"
                                "colorize 0 200 0\nframe defaultbutton\n",
     "1221"},
    {"vertical_with_kerning_and_shifts", "#/ \"pix\" gif\nvertical\nkern digits -1\nalign digits right 1\n"
                                         "#$ \"bkg.gif\" gif\nshift up 2\n",
     "305"},
    {"reversed_and_grouped", "#/ \"pix\" gif\nreverse digits\ngroup 2 commas\ntrans\n", "97531"},
};

const std::filesystem::path kGoldenDir = std::filesystem::path(E2E_TESTDATA_DIR) / "gif_answers";

TEST(GifAnswers, AreByteForByteWhatTheyWereBeforePng) {
  const char* record = std::getenv("TKS_RECORD_GIF_ANSWERS");
  const char* recorder = std::getenv("TKS_RECORD_WITH");
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ScopedTempDir dir;
    write_pictures(dir.path());
    write_bytes(dir.path() / kScriptName, c.script + "count = " + c.count + "\n");
    RunSetup setup;
    setup.program = record != nullptr && recorder != nullptr ? recorder : TICKARD_PATH;
    setup.args = {"-l", "-w", kScriptName};
    setup.env = base_environment({});
    setup.work_dir = dir.path().string();
    const ProgramRun run = run_program(setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(run.out.starts_with("GIF8")) << run.out.substr(0, 20);
    const std::filesystem::path golden = kGoldenDir / (c.name + ".gif");
    if (record != nullptr) {
      write_bytes(std::filesystem::path(record) / (c.name + ".gif"), run.out);
      continue;
    }
    EXPECT_TRUE(run.out == read_bytes(golden)) << "the answer differs from " << golden;
  }
}

}  // namespace
}  // namespace tks::e2e
