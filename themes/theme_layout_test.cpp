// Every theme drawn by the built tickard at several widths, vertical and as a
// clock, and its vertical variant in a column the same ways, both at their own
// size and at twice it: the counter must
// be exactly its pictures laid end to end, none cut, overlapped or moved off
// the common baseline or centre line.
#include <gd.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_run.h"
#include "tests/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Destroy {
  void operator()(gdImagePtr p) const { gdImageDestroy(p); }
};
using Image = std::unique_ptr<gdImage, Destroy>;

Image read_gif(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  return Image(gdImageCreateFromGifPtr(static_cast<int>(data.size()), const_cast<char*>(data.data())));
}

// A pixel as one number: -1 when transparent, else its colour.
int colour_at(gdImagePtr p, int x, int y) {
  const int index = gdImageGetPixel(p, x, y);
  if (index == gdImageGetTransparent(p)) return -1;
  return (gdImageRed(p, index) << 16) | (gdImageGreen(p, index) << 8) | gdImageBlue(p, index);
}

// True when `part` sits in `whole` at (x, y) pixel for pixel.
bool sits_at(gdImagePtr whole, gdImagePtr part, int x, int y) {
  if (x < 0 || y < 0 || x + gdImageSX(part) > gdImageSX(whole) || y + gdImageSY(part) > gdImageSY(whole)) {
    return false;
  }
  for (int py = 0; py < gdImageSY(part); ++py) {
    for (int px = 0; px < gdImageSX(part); ++px) {
      if (colour_at(whole, x + px, y + py) != colour_at(part, px, py)) return false;
    }
  }
  return true;
}

// One theme's pictures, read from its directory.
struct ThemeSet {
  fs::path directory;
  std::vector<Image> digits;
  Image head, tail, comma, dot, space, colon;

  explicit ThemeSet(const fs::path& dir) : directory(dir) {
    for (int d = 0; d <= 9; ++d) digits.push_back(read_gif(dir / (std::to_string(d) + ".gif")));
    head = read_gif(dir / "head.gif");
    tail = read_gif(dir / "tail.gif");
    comma = read_gif(dir / "comma.gif");
    dot = read_gif(dir / "dot.gif");
    space = read_gif(dir / "space.gif");
    colon = read_gif(dir / "colon.gif");
  }

  // The picture of one character of a counter; '#' stands for any digit.
  std::vector<gdImagePtr> candidates(char c) const {
    switch (c) {
      case ',':
        return {comma.get()};
      case '.':
        return {dot.get()};
      case ' ':
        return {space.get()};
      case ':':
        return {colon.get()};
      case '#': {
        std::vector<gdImagePtr> all;
        for (const Image& d : digits) all.push_back(d.get());
        return all;
      }
      default:
        return {digits[static_cast<std::size_t>(c - '0')].get()};
    }
  }
};

struct Form {
  const char* name;
  const char* option;  // "" or one option of tickard
  const char* script;  // after the picture directory line
  const char* shown;   // the characters between head and tail
  bool vertical;
};

const Form kForms[] = {
    {"one digit", "", "count = 7\ntrans\n", "7", false},
    {"seven digits, commas", "", "count = 1234567\ngroup 3 commas\ntrans\n", "1,234,567", false},
    {"twenty digits, dots", "", "count = 1234567\nmindigits 20\ngroup 3 dots\ntrans\n",
     "00.000.000.000.001.234.567", false},
    {"twenty digits, spaces", "", "count = 9876543210\nmindigits 20\ngroup 3 spaces\ntrans\n",
     "00 000 000 009 876 543 210", false},
    {"vertical", "", "count = 1234567\ngroup 3 commas\nvertical\ntrans\n", "1,234,567", true},
    {"clock", "-m", "seconds\ntrans\n", "##:##:##", false},
};

// The vertical variant, always in a column.
const Form kColumnForms[] = {
    {"column, one digit", "", "count = 7\nvertical\ntrans\n", "7", true},
    {"column, seven digits, commas", "", "count = 1234567\ngroup 3 commas\nvertical\ntrans\n", "1,234,567",
     true},
    {"column, twenty digits, dots", "", "count = 1234567\nmindigits 20\ngroup 3 dots\nvertical\ntrans\n",
     "00.000.000.000.001.234.567", true},
    {"column, twenty digits, spaces", "",
     "count = 9876543210\nmindigits 20\ngroup 3 spaces\nvertical\ntrans\n", "00 000 000 009 876 543 210",
     true},
    {"column, clock", "-m", "seconds\nvertical\ntrans\n", "##:##:##", true},
};

struct Variant {
  const char* folder;  // below the theme's directory, or ""
  const Form* begin;
  const Form* end;
  bool one_width;  // every picture as wide as the column
};

const Variant kVariants[] = {
    {"", std::begin(kForms), std::end(kForms), false},
    {"vertical", std::begin(kColumnForms), std::end(kColumnForms), true},
    {"2x", std::begin(kForms), std::end(kForms), false},
    {"vertical/2x", std::begin(kColumnForms), std::end(kColumnForms), true},
};

std::vector<std::string> theme_names() {
  std::vector<std::string> names;
  std::istringstream list(TICKARD_THEMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

TEST(ThemeLayout, EveryPictureWholeInItsPlace) {
  const std::vector<std::string> names = theme_names();
  ASSERT_GE(names.size(), 6u);
  const tks::testing::ScopedTempDir scratch("tks-theme");
  for (const std::string& theme : names) {
    for (const Variant& variant : kVariants) {
      const ThemeSet set(fs::path(TICKARD_PIX_DIR) / theme / variant.folder);
      for (const Form* f = variant.begin; f != variant.end; ++f) {
        const Form& form = *f;
        SCOPED_TRACE(theme + ", " + form.name);
        const fs::path script = scratch.path() / "counter.tks";
        std::ofstream(script) << "#/ \"" << set.directory.string() << "\" gif\n" << form.script;
        tks::e2e::RunSetup setup;
        setup.program = TICKARD_PATH;
        setup.args = {"-l"};
        setup.work_dir = scratch.path().string();
        if (*form.option != '\0') setup.args.push_back(form.option);
        setup.args.push_back(script.string());
        setup.env = {{"PATH", "/usr/bin:/bin"}, {"TZ", "UTC"}};
        const tks::e2e::ProgramRun run = tks::e2e::run_program(setup);
        ASSERT_EQ(run.status, 0) << run.err;
        Image counter(
            gdImageCreateFromGifPtr(static_cast<int>(run.out.size()), const_cast<char*>(run.out.data())));
        ASSERT_TRUE(counter) << "not a GIF";

        // The pictures in order, and the counter's size along and across.
        std::vector<std::vector<gdImagePtr>> slots = {{set.head.get()}};
        for (const char* c = form.shown; *c != '\0'; ++c) slots.push_back(set.candidates(*c));
        slots.push_back({set.tail.get()});
        int along = 0, across = 0;
        for (const auto& slot : slots) {
          along += form.vertical ? gdImageSY(slot.front()) : gdImageSX(slot.front());
          across = std::max(across, form.vertical ? gdImageSX(slot.front()) : gdImageSY(slot.front()));
        }
        EXPECT_EQ(form.vertical ? gdImageSY(counter.get()) : gdImageSX(counter.get()), along);
        EXPECT_EQ(form.vertical ? gdImageSX(counter.get()) : gdImageSY(counter.get()), across);

        int position = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
          const gdImagePtr first = slots[i].front();
          const int size_along = form.vertical ? gdImageSY(first) : gdImageSX(first);
          const int size_across = form.vertical ? gdImageSX(first) : gdImageSY(first);
          if (variant.one_width) {
            EXPECT_EQ(size_across, across) << "picture " << i << " is narrower than the column";
          }
          // Centred across: the renderer's default alignment, whole pixels either way.
          bool found = false;
          for (int offset : {(across - size_across) / 2, (across - size_across + 1) / 2}) {
            for (gdImagePtr candidate : slots[i]) {
              found = found || (form.vertical ? sits_at(counter.get(), candidate, offset, position)
                                              : sits_at(counter.get(), candidate, position, offset));
            }
          }
          EXPECT_TRUE(found) << "picture " << i << " of the counter is not whole at " << position;
          position += size_along;
        }
      }
    }
  }
}

}  // namespace
