/*
 * Turns a 1.x record into a picture that gd itself allocates. convert_legacy_image first has
 * record_problem check the record, because the copying after it uses the sizes, row pointers and
 * colour count unchecked; then it copies the palette and the pixels.
 */
#include "render/legacy_image.h"

#include "script/printer.h"

namespace tks {

namespace {

/// Why the record cannot become a picture; empty when it can.
std::string record_problem(const LegacyImage& record) {
  if (record.sx <= 0 || record.sy <= 0) return format_text("its size is %ix%i", record.sx, record.sy);
  if (record.pixels == nullptr) return "it has no pixel rows";
  for (int y = 0; y < record.sy; ++y) {
    if (record.pixels[y] == nullptr) return format_text("its row %i is missing", y);
  }
  if (record.colorsTotal < 0 || record.colorsTotal > kLegacyPaletteSize) {
    return format_text("it has %i colours", record.colorsTotal);
  }
  // Measured against the whole palette and not the colours in use: with 3 colours, index 200 still
  // passes.
  if (record.transparent < -1 || record.transparent >= kLegacyPaletteSize) {
    return format_text("its transparent index is %i", record.transparent);
  }
  return {};
}

void copy_palette(gdImagePtr picture, const LegacyImage& record) {
  // A fresh picture hands out entries in order, so entry i lands at index i.
  for (int i = 0; i < record.colorsTotal; ++i) {
    gdImageColorAllocate(picture, record.red[i], record.green[i], record.blue[i]);
  }
  // Freed only after all are allocated: gd reuses free entries, so freeing entry 1 earlier would
  // put the colour of entry 2 at index 1.
  for (int i = 0; i < record.colorsTotal; ++i) {
    if (record.open[i]) gdImageColorDeallocate(picture, i);
  }
  gdImageColorTransparent(picture, record.transparent);
}

}  // namespace

Picture convert_legacy_image(const LegacyImage& record, std::string& problem) {
  // Overwrites whatever the caller's string held, so it is empty after a success.
  problem = record_problem(record);
  if (!problem.empty()) return nullptr;
  Picture picture(gdImageCreate(record.sx, record.sy));
  if (picture == nullptr) {
    problem = "there is not enough memory for it";
    return nullptr;
  }
  copy_palette(picture.get(), record);
  for (int y = 0; y < record.sy; ++y) {
    for (int x = 0; x < record.sx; ++x) gdImageSetPixel(picture.get(), x, y, record.pixels[y][x]);
  }
  return picture;
}

}  // namespace tks
