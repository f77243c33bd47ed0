// Every theme as an installation gives it to a site: installed into a scratch
// prefix, each form (GIF and PNG, horizontal and vertical, at its own size and
// twice it) chosen by the one include of its theme.tks, drawn by the installed
// tickard as it is and recoloured in three colours. Recolouring must change
// the ink, all of it and nothing else (in a PNG at every alpha); the page must
// show through a transparent theme, and in part through the smooth edges of
// plain's PNG digits; a form drawn at twice the size must be exactly twice as
// large.
#include <gd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"
#include "themes/theme_folder.h"
#include "themes/themes.h"

namespace {

namespace fs = std::filesystem;
using tks::themes::Rgb;

struct Destroy {
  void operator()(gdImagePtr p) const { gdImageDestroy(p); }
};
using Image = std::unique_ptr<gdImage, Destroy>;

// A pixel's colour and alpha (gd's, 0 opaque), or none when wholly clear.
struct Rgba {
  Rgb colour;
  int alpha = gdAlphaOpaque;
  bool operator==(const Rgba&) const = default;
};

std::optional<Rgba> pixel(gdImagePtr p, int x, int y) {
  if (gdImageTrueColor(p)) {
    const int c = gdImageGetTrueColorPixel(p, x, y);
    if (gdTrueColorGetAlpha(c) == gdAlphaTransparent) return std::nullopt;
    return Rgba{{gdTrueColorGetRed(c), gdTrueColorGetGreen(c), gdTrueColorGetBlue(c)},
                gdTrueColorGetAlpha(c)};
  }
  const int index = gdImageGetPixel(p, x, y);
  if (index == gdImageGetTransparent(p)) return std::nullopt;
  return Rgba{{gdImageRed(p, index), gdImageGreen(p, index), gdImageBlue(p, index)}};
}

class InstalledThemes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new tks::testing::ScopedTempDir("tks-installed-themes");
    const std::string command = "'" CMAKE_COMMAND "' --install '" BUILD_DIR "' --prefix '" +
                                (scratch_->path() / "prefix").string() + "' > '" +
                                (scratch_->path() / "install.log").string() + "' 2>&1";
    installed_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }

  static fs::path prefix() { return scratch_->path() / "prefix"; }

  // The counter drawn with the theme folder's theme.tks and `settings`, a
  // picture in `format`.
  static Image draw(const std::string& folder, const std::string& settings,
                    const tks::themes::OutputFormat& format) {
    const fs::path script = scratch_->path() / "counter.tks";
    std::ofstream(script) << "include \"" << (prefix() / "share/tickard/pix" / folder / "theme.tks").string()
                          << "\"\n"
                          << settings;
    tks::e2e::RunSetup setup;
    setup.program = (prefix() / "bin/tickard").string();
    setup.args = {"-l", "-n", script.string()};
    setup.work_dir = scratch_->path().string();
    setup.env = {{"PATH", "/usr/bin:/bin"}, {"TZ", "UTC"}};
    const tks::e2e::ProgramRun run = tks::e2e::run_program(setup);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const int size = static_cast<int>(run.out.size());
    void* data = const_cast<char*>(run.out.data());
    return Image(format.name == "png" ? gdImageCreateFromPngPtr(size, data)
                                      : gdImageCreateFromGifPtr(size, data));
  }

  static tks::testing::ScopedTempDir* scratch_;
  static bool installed_;
};

tks::testing::ScopedTempDir* InstalledThemes::scratch_ = nullptr;
bool InstalledThemes::installed_ = false;

// Colours a site might ask for: one near the ink of some themes, one far from all, one dark.
const Rgb kAsked[] = {{0, 160, 255}, {250, 250, 250}, {120, 20, 60}};

TEST_F(InstalledThemes, InkTakesTheAskedColourAndNothingElseChanges) {
  ASSERT_TRUE(installed_) << "cmake --install failed; see its log in the scratch directory";
  for (const tks::themes::Theme& theme : tks::themes::themes()) {
    for (const auto format_of : tks::themes::kOutputFormats) {
      const tks::themes::OutputFormat& format = format_of();
      for (const bool column : {false, true}) {
        const std::string counter =
            std::string("count = 1234567\ngroup 3 commas\n") + (column ? "vertical\n" : "");
        std::optional<std::pair<int, int>> own_size;
        for (const int density : tks::themes::kDensities) {
          const std::string folder = tks::themes::theme_folder(theme.name, column, density, format);
          SCOPED_TRACE(folder);
          const Image plain = draw(folder, counter, format);
          ASSERT_TRUE(plain) << "not a " << format.name << " picture";
          const int width = gdImageSX(plain.get()), height = gdImageSY(plain.get());
          if (!own_size) {
            own_size = {width, height};
          } else {
            EXPECT_EQ(std::make_pair(width, height),
                      std::make_pair(own_size->first * density, own_size->second * density));
          }
          // The whole counter sits on the page's own ground wherever the theme paints nothing.
          ASSERT_TRUE(gdImageTrueColor(plain.get()) || gdImageGetTransparent(plain.get()) >= 0);
          int ink = 0, clear = 0, partly_clear = 0;
          for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
              const std::optional<Rgba> p = pixel(plain.get(), x, y);
              ink += p && p->colour == theme.ink;
              clear += !p;
              partly_clear += p && p->alpha != gdAlphaOpaque;
            }
          }
          EXPECT_GT(ink, 0);
          // plain's PNG digits have smooth edges: the page shows partly through them. (pixel's
          // blocks sit on whole pixels, so it has none.)
          if (format.name == "png" && theme.name == "plain") {
            EXPECT_GT(partly_clear, 0);
          }
          if (theme.transparent) {
            for (const auto& [x, y] :
                 {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}}) {
              EXPECT_FALSE(pixel(plain.get(), x, y)) << "corner " << x << ", " << y;
            }
            EXPECT_GT(clear, width * height / 2);
          }
          for (const Rgb asked : kAsked) {
            SCOPED_TRACE(std::to_string(asked.red) + " " + std::to_string(asked.green) + " " +
                         std::to_string(asked.blue));
            const Image coloured =
                draw(folder,
                     counter + "colorize " + std::to_string(asked.red) + " " + std::to_string(asked.green) +
                         " " + std::to_string(asked.blue) + "\n",
                     format);
            ASSERT_TRUE(coloured) << "not a " << format.name << " picture";
            ASSERT_EQ(gdImageSX(coloured.get()), width);
            ASSERT_EQ(gdImageSY(coloured.get()), height);
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
              for (int x = 0; x < width; ++x) {
                const std::optional<Rgba> before = pixel(plain.get(), x, y);
                const std::optional<Rgba> expected = before && before->colour == theme.ink
                                                         ? std::optional<Rgba>(Rgba{asked, before->alpha})
                                                         : before;
                if (pixel(coloured.get(), x, y) != expected && ++wrong <= 3) {
                  ADD_FAILURE() << "pixel " << x << ", " << y << " is not what recolouring should make it";
                }
              }
            }
            EXPECT_EQ(wrong, 0);
          }
        }
      }
    }
  }
}

}  // namespace
