// tks_themes_picture: the README's picture of the themes. Runs the built
// tickard on a few counters per theme, each choosing its theme with the one
// include a site uses, and lays its GIFs out in one PNG: one row per theme
// with its name, one column per form under its heading.
//
//   tks_themes_picture <tickard> <picture directory> <font directory> <scratch directory> <output PNG>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "themes/theme_folder.h"
#include "themes/themes.h"

namespace {

namespace fs = std::filesystem;

struct Form {
  const char* heading;
  bool column;      // from the theme's variant for a column
  int density;      // 1 or 2
  const char* body;
  bool dark;        // on a dark page, to show what is transparent
};

const char kCommas[] = "count = 1234567\ngroup 3 commas\n";

const Form kForms[] = {
    {"as installed", false, 1, kCommas, false},
    {"framed", false, 1, "count = 42\nframe button\npad 3\nbkg 208 208 208\nmindigits 6\n", false},
    {"vertical", true, 1, "count = 365\nvertical\n", false},
    {"colorize 0 160 255", false, 1, "count = 1234567\ngroup 3 commas\ncolorize 0 160 255\n", false},
    {"colorize 60 200 90, dark page", false, 1, "count = 1234567\ngroup 3 commas\ncolorize 60 200 90\n", true},
    {"2x (for two device pixels per CSS pixel)", false, 2, kCommas, false},
};

tks::Picture run_counter(const std::string& tickard, const fs::path& scratch, const fs::path& pix,
                         const std::string& folder, const Form& form) {
  const fs::path script = scratch / "counter.tks";
  std::ofstream(script) << "include \"" << (pix / folder / "theme.tks").string() << "\"\n" << form.body;
  const fs::path gif = scratch / "counter.gif";
  const std::string command = "'" + tickard + "' -l -n '" + script.string() + "' > '" + gif.string() + "'";
  if (std::system(command.c_str()) != 0) return nullptr;
  std::FILE* file = std::fopen(gif.c_str(), "rb");
  if (file == nullptr) return nullptr;
  tks::Picture picture(gdImageCreateFromGif(file));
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
  const tks::themes::Fonts fonts = tks::themes::Fonts::in(argv[3]);
  fs::create_directories(scratch);
  constexpr int kMargin = 12, kGap = 18, kLabel = 100, kHeading = 36, kNarrowest = 64;
  const int forms = static_cast<int>(std::size(kForms));
  std::vector<std::vector<tks::Picture>> rows;
  // Every column at least as wide as its heading needs.
  std::vector<int> column_width(forms, kNarrowest), row_height;
  for (const tks::themes::Theme& theme : tks::themes::themes()) {
    rows.emplace_back();
    int tallest = 0;
    for (int f = 0; f < forms; ++f) {
      const Form& form = kForms[f];
      tks::Picture counter =
          run_counter(tickard, scratch, pix, tks::themes::theme_folder(theme.name, form.column, form.density), form);
      if (!counter) {
        std::cerr << "tks_themes_picture: no counter from " << tickard << "\n";
        return 1;
      }
      column_width[f] = std::max(column_width[f], gdImageSX(counter.get()));
      tallest = std::max(tallest, gdImageSY(counter.get()));
      rows.back().push_back(std::move(counter));
    }
    row_height.push_back(tallest);
  }
  int width = kMargin + kLabel, height = kMargin + kHeading;
  for (int w : column_width) width += w + kGap;
  width += kMargin - kGap;
  for (int h : row_height) height += h + kGap;
  height += kMargin - kGap;
  tks::Picture sheet(gdImageCreateTrueColor(width, height));
  gdImageFilledRectangle(sheet.get(), 0, 0, width - 1, height - 1, gdTrueColorAlpha(250, 250, 246, 0));
  const int ink = gdTrueColorAlpha(40, 40, 40, 0);
  int box[8];
  int x = kMargin + kLabel;
  for (int f = 0; f < forms; ++f) {
    if (kForms[f].dark) {
      gdImageFilledRectangle(sheet.get(), x - kGap / 2, kMargin + kHeading - 6, x + column_width[f] + kGap / 2,
                             height - kMargin + kGap / 2 - 1, gdTrueColorAlpha(31, 42, 60, 0));
    }
    // Headings in two lines at most: a long one breaks at its comma or its parenthesis.
    std::string heading = kForms[f].heading;
    std::string second;
    const auto cut = heading.find_first_of(",(");
    if (cut != std::string::npos) {
      second = heading.substr(heading[cut] == ',' ? cut + 2 : cut);
      heading.resize(cut);
    }
    gdImageStringFT(sheet.get(), box, ink, const_cast<char*>(fonts.sans_bold.c_str()), 8, 0, x, kMargin + 8,
                    heading.data());
    if (!second.empty()) {
      gdImageStringFT(sheet.get(), box, ink, const_cast<char*>(fonts.sans_bold.c_str()), 8, 0, x, kMargin + 20,
                      second.data());
    }
    x += column_width[f] + kGap;
  }
  int y = kMargin + kHeading;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string label(tks::themes::themes()[r].name);
    gdImageStringFT(sheet.get(), box, ink, const_cast<char*>(fonts.sans_bold.c_str()), 11, 0, kMargin,
                    y + std::min(row_height[r], 40) / 2 + 5, label.data());
    x = kMargin + kLabel;
    for (int f = 0; f < forms; ++f) {
      const gdImagePtr counter = rows[r][static_cast<std::size_t>(f)].get();
      gdImageCopy(sheet.get(), counter, x, y, 0, 0, gdImageSX(counter), gdImageSY(counter));
      x += column_width[f] + kGap;
    }
    y += row_height[r] + kGap;
  }
  std::FILE* out = std::fopen(argv[5], "wb");
  if (out == nullptr) return 1;
  gdImagePng(sheet.get(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
