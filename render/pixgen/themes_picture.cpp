// tks_themes_picture: the README's picture of the themes. Runs the built
// tickard on a few counters per theme and lays its GIFs out in one PNG, one
// row per theme with its name.
//
//   tks_themes_picture <tickard> <picture directory> <font directory> <scratch directory> <output PNG>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "render/pixgen/themes.h"

namespace {

namespace fs = std::filesystem;

struct Form {
  const char* options;  // on the script's first line
  const char* body;
};

// A grouped count, a framed count, the date and the time with seconds and zone.
const Form kForms[] = {
    {"", "count = 1234567\ngroup 3 commas\n"},
    {"", "count = 42\nframe button\npad 3\nbkg 208 208 208\nmindigits 6\n"},
    {"-a", "utc\n"},
    {"-mz", "utc\nseconds\n"},
};

// Writes a script for `form`, runs tickard on it and reads the GIF back. Both scratch files are
// overwritten on each call, so calls must not overlap. Null when the command fails or its output
// cannot be opened or decoded.
tks::Picture run_counter(const std::string& tickard, const fs::path& scratch, const fs::path& pix, const Form& form) {
  const fs::path script = scratch / "counter.tks";
  // The stream is a temporary that closes at the end of this statement, so the script is fully on
  // disk before tickard reads it.
  std::ofstream(script) << "#!" << tickard << " " << form.options << "\n#/ \"" << pix.string() << "\" gif\n"
                        << form.body;
  const fs::path gif = scratch / "counter.gif";
  const std::string command = "'" + tickard + "' -l " + form.options + " '" + script.string() + "' > '" + gif.string() + "'";
  if (std::system(command.c_str()) != 0) return nullptr;
  std::FILE* file = std::fopen(gif.c_str(), "rb");
  if (file == nullptr) return nullptr;
  tks::Picture picture(gdImageCreateFromGif(file));
  // gd leaves the stream open after reading, so it is closed here whether or not a picture came
  // out.
  std::fclose(file);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: tks_themes_picture <tickard> <picture directory> <font directory> <scratch> <output PNG>\n";
    return 2;
  }
  const std::string tickard = argv[1];
  const fs::path pix = argv[2], scratch = argv[4];
  const tks::pixgen::Fonts fonts = tks::pixgen::Fonts::in(argv[3]);
  // This overload throws when the directory cannot be made; one that already exists is fine.
  fs::create_directories(scratch);
  constexpr int kMargin = 12, kGap = 18, kLabel = 100;
  // The counters are kept until all have been measured, because the sheet's size must be known
  // before it is created.
  std::vector<std::vector<tks::Picture>> rows;
  int width = 0, height = kMargin;
  for (const tks::pixgen::Theme& theme : tks::pixgen::themes()) {
    rows.emplace_back();
    int x = kMargin + kLabel, tallest = 0;
    for (const Form& form : kForms) {
      // The picture directory must hold one folder per theme, named after it, as tks_pixgen lays
      // them out.
      tks::Picture counter = run_counter(tickard, scratch, pix / std::string(theme.name), form);
      if (!counter) {
        std::cerr << "tks_themes_picture: no counter from " << tickard << "\n";
        return 1;
      }
      x += gdImageSX(counter.get()) + kGap;
      tallest = std::max(tallest, gdImageSY(counter.get()));
      rows.back().push_back(std::move(counter));
    }
    // `x` already includes a gap after the last counter, which gives way to the margin. Counters
    // 100 and 60 wide bring x to 112 + 118 + 78 = 308, so the row needs 308 - 18 + 12 = 302.
    width = std::max(width, x - kGap + kMargin);
    height += tallest + kGap;
  }
  // The last row's gap becomes the bottom margin in the same way.
  height += kMargin - kGap;
  tks::Picture sheet(gdImageCreateTrueColor(width, height));
  gdImageFilledRectangle(sheet.get(), 0, 0, width - 1, height - 1, gdTrueColorAlpha(250, 250, 246, 0));
  int y = kMargin;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int x = kMargin + kLabel, tallest = 0;
    for (const tks::Picture& counter : rows[r]) tallest = std::max(tallest, gdImageSY(counter.get()));
    // Row r belongs to theme r, since the rows were filled by walking the same list.
    std::string label(tks::pixgen::themes()[r].name);
    int box[8];
    // The last position is the text's baseline, 5 below the middle of the row. Rows taller than 40
    // count as 40, which keeps the name near the top: a row 32 high puts it at y + 21.
    gdImageStringFT(sheet.get(), box, gdTrueColorAlpha(40, 40, 40, 0), fonts.sans_bold.c_str(), 11, 0, kMargin,
                    y + std::min(tallest, 40) / 2 + 5, label.c_str());
    for (const tks::Picture& counter : rows[r]) {
      // Counters up to 60 high are centred in a band of at most 40, taller ones start at the row's
      // top. In a row 32 high, one of 20 moves down by 6. One of 50 in a taller row would get -5,
      // which the max below turns back into the row's top.
      const int top = y + (gdImageSY(counter.get()) > 60 ? 0 : (std::min(tallest, 40) - gdImageSY(counter.get())) / 2);
      gdImageCopy(sheet.get(), counter.get(), x, std::max(top, y), 0, 0, gdImageSX(counter.get()), gdImageSY(counter.get()));
      x += gdImageSX(counter.get()) + kGap;
    }
    y += tallest + kGap;
  }
  std::FILE* out = std::fopen(argv[5], "wb");
  if (out == nullptr) return 1;
  gdImagePng(sheet.get(), out);
  // gdImagePng reports nothing here, and buffered data may only reach the disk on closing, so the
  // exit status depends on fclose.
  return std::fclose(out) == 0 ? 0 : 1;
}
