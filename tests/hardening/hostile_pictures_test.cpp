// Picture files that are cut short, corrupt or declare sizes no counter needs:
// the visit must still answer with a picture, leaving the bad one out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hardening/visit.h"
#include "tests/png_bytes.h"
#include "tests/program_run.h"

namespace tks::hardening {
namespace {

std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string be16(int v) { return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)}; }

/// A GIF of one frame with the given screen and frame sizes and a scrap of picture data.
std::string gif(int screen_w, int screen_h, int frame_w, int frame_h) {
  return "GIF89a" + le16(screen_w) + le16(screen_h) + std::string("\x80\0\0", 3) +
         std::string("\0\0\0\xff\xff\xff", 6) + "," + le16(0) + le16(0) + le16(frame_w) + le16(frame_h) +
         std::string("\0\x02\x02\x4c\x01\0", 6);
}

const std::string kRealGif = read_file(TKS_PIX_DIR "/0.gif");

struct HostilePicture {
  std::string name;    ///< what is wrong with it
  std::string format;  ///< gif, xbm or gd
  std::string bytes;   ///< the file
};

const std::vector<HostilePicture>& hostile_pictures() {
  static const std::vector<HostilePicture> cases = {
      {"empty GIF", "gif", ""},
      {"GIF cut after its header", "gif", kRealGif.substr(0, 13)},
      {"GIF cut in its picture data", "gif", kRealGif.substr(0, kRealGif.size() / 2)},
      {"GIF with its picture data garbled", "gif",
       kRealGif.substr(0, 30) + std::string(kRealGif.size() - 30, '\xA5')},
      {"GIF declaring 65535 x 65535", "gif", gif(65535, 65535, 65535, 65535)},
      {"GIF declaring 40000 x 40000", "gif", gif(40000, 40000, 40000, 40000)},
      {"GIF frame outside its screen", "gif", gif(4, 4, 3000, 3000)},
      {"not a GIF at all", "gif", "this is no picture\n"},
      {"empty XBM", "xbm", ""},
      {"XBM cut in its data", "xbm",
       "#define p_width 16\n#define p_height 16\nstatic char p_bits[] = {0x00, 0xff,"},
      {"XBM declaring 40000 x 40000", "xbm",
       "#define p_width 40000\n#define p_height 40000\nstatic char p_bits[] = {\n"},
      {"XBM declaring 40000 x 40000 after thirty other lines", "xbm",
       [] {
         std::string header;
         for (int i = 0; i < 30; ++i)
           header += "#define p_other_" + std::to_string(i) + " " + std::to_string(i) + "\n";
         return header + "#define p_width 40000\n#define p_height 40000\nstatic char p_bits[] = {\n";
       }()},
      {"XBM that declares no size", "xbm", "static char p_bits[] = {0x00, 0xff};\n"},
      {"XBM declaring a negative width", "xbm",
       "#define p_width -8\n#define p_height 2\nstatic char p_bits[] = {0};\n"},
      {"XBM of garbage", "xbm", std::string(300, '\xFE')},
      {"empty gd", "gd", ""},
      {"gd cut in its palette", "gd", be16(4) + be16(4) + std::string("\x02\x01\x01\0\0\0", 6)},
      {"gd declaring 40000 x 40000", "gd", be16(40000) + be16(40000) + std::string("\x02\x01\x01", 3)},
      {"gd 2 true colour declaring 30000 x 30000", "gd",
       be16(0xFFFE) + be16(30000) + be16(30000) + std::string("\x01\xff\xff\xff\xff", 5)},
      {"gd 2 declaring 300 colours", "gd",
       be16(0xFFFF) + be16(2) + be16(2) + std::string(1, '\0') + be16(300) + std::string(4, '\xff') +
           std::string(1100, '\0')},
  };
  static const std::vector<HostilePicture> with_png = [] {
    std::vector<HostilePicture> all = cases;
    for (const testing::HostilePng& png : testing::hostile_pngs()) {
      if (!png.drawable) all.push_back({png.name, "png", png.bytes});
    }
    return all;
  }();
  return with_png;
}

// A visit by hand with -w of a counter of the default pictures in which `slot`
// puts the picture file `name`, holding `bytes`, in the scratch folder.
e2e::ProgramRun visit_with_picture(const std::string& name, const std::string& bytes, const std::string& slot) {
  const ScopedTempDir dir;
  write_file(dir.path() / name, bytes);
  write_file(dir.path() / "script.tks", "#/ \"" TKS_PIX_DIR "\" gif\n" + slot + "\ncount = 10\n");
  e2e::RunSetup visit;
  visit.program = TICKARD_PATH;
  visit.args = {"-l", "-w", "script.tks"};
  visit.env = visit_environment();
  visit.work_dir = dir.path().string();
  return e2e::run_program(visit);
}

// Each hostile file as digit 0 and as the array the other pictures are cut from.
TEST(HostilePictures, AreLeftOutAndTheCounterIsStillDrawn) {
  for (const HostilePicture& c : hostile_pictures()) {
    SCOPED_TRACE(c.name);
    for (const std::string& slot : {"#0 \"hostile." + c.format + "\" " + c.format,
                                    "#[ \"hostile." + c.format + "\" " + c.format + "\n#0 [0, 0, 8, 8]"}) {
      SCOPED_TRACE(slot);
      const e2e::ProgramRun run = visit_with_picture("hostile." + c.format, c.bytes, slot);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out.starts_with("GIF8")) << run.out.substr(0, 40);
      EXPECT_NE(run.err.find("): Failed to create "), std::string::npos) << run.err;
    }
  }
}

// Rare but well-formed PNGs (16 bits, grey with alpha, interlaced) are drawn,
// as digit 0 and as the array: the answer is a PNG and no failure is reported.
TEST(HostilePictures, RareKindsOfPngAreDrawn) {
  for (const testing::HostilePng& c : testing::hostile_pngs()) {
    if (!c.drawable) continue;
    SCOPED_TRACE(c.name);
    for (const std::string& slot : {std::string("#0 \"odd.png\" png"), std::string("#[ \"odd.png\" png\n#0 [0, 0, 1, 1]")}) {
      SCOPED_TRACE(slot);
      const e2e::ProgramRun run = visit_with_picture("odd.png", c.bytes, slot);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out.starts_with("\x89PNG")) << run.out.substr(0, 40);
      // libpng itself may note how gd reads an interlaced file; the picture is read all the same.
      EXPECT_EQ(run.err.find("TKS"), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace tks::hardening
