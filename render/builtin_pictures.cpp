#include "render/builtin_pictures.h"

#ifndef TICKARD_CUSTOM_DEFAULTS

namespace tks {

// A normal build carries no pictures of its own.
gdImagePtr builtin_picture(int) { return nullptr; }

}  // namespace tks

#else

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "render/legacy_image.h"
#include "script/tables.h"

namespace tks {

namespace customized {
// tksdefaults.c expects gd's 1.x picture record under gd's own names, and
// GRAPHICS; inside this namespace those names mean the converter's record.
using gdImage = LegacyImage;
using gdImagePtr = LegacyImage*;
constexpr int GRAPHICS = kGraphicCount;
#include "tksdefaults.c"
}  // namespace customized

namespace {

/// The site's pictures as gd pictures; they live as long as the program.
struct BuiltinTable {
  std::array<Picture, kGraphicCount> pictures;  ///< by GraphicId; null where there is none
};

BuiltinTable convert_site_pictures() {
  BuiltinTable table;
  for (int id = 0; id <= GR_TILE; ++id) {
    const LegacyImage* record = customized::defaultimage[id];
    if (record == nullptr) continue;
    std::string problem;
    table.pictures[id] = convert_legacy_image(*record, problem);
    if (table.pictures[id] == nullptr) {
      // A fault of this build, not of a script: it goes straight to standard error.
      const std::string warning = "TKS Warning: Built-in " + std::string(kGraphics[id].description) +
                                  " picture left out: " + problem + ".\n";
      std::fputs(warning.c_str(), stderr);
    }
  }
  return table;
}

}  // namespace

gdImagePtr builtin_picture(int graphic_id) {
  if (graphic_id < 0 || graphic_id > GR_TILE) return nullptr;
  static const BuiltinTable table = convert_site_pictures();
  return table.pictures[graphic_id].get();
}

}  // namespace tks

#endif
