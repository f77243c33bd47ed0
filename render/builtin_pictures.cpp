#include "render/builtin_pictures.h"

namespace tks {

gdImagePtr builtin_picture(int) { return nullptr; }

}  // namespace tks
