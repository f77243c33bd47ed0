#include "make/custom_defaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "make/defaults_header.h"
#include "make/defaults_source.h"
#include "render/picture.h"
#include "render/picture_set.h"
#include "render/true_colour.h"

namespace tks {

namespace {

constexpr const char* kHeaderName = "tksdefaults.h";
constexpr const char* kHeaderOldName = "tksdefaults.h.old";
constexpr const char* kSourceName = "tksdefaults.c";
constexpr const char* kSourceOldName = "tksdefaults.c.old";

/// Keeps the previous file under its .old name; there may be none to keep.
void keep_old_copy(const char* name, const char* old_name) { static_cast<void>(std::rename(name, old_name)); }

/// The picture whose pixels and palette Graphic `id` is written from, or null.
gdImagePtr source_picture(const RunContext& ctx, const PictureSet& pictures, int id) {
  const bool array_form = (ctx.state.graphics[id].flags & kGraphicArrayForm) != 0;
  return pictures.image(array_form ? GR_ARRAY : id);
}

/// Writes one Graphic's image block if it has a picture; true when written.
bool write_graphic(ByteSink& out, const RunContext& ctx, const PictureSet& pictures, int id) {
  const GraphicDef& def = ctx.state.graphics[id];
  if ((def.flags & kGraphicAvailable) == 0) return false;
  gdImagePtr source = source_picture(ctx, pictures, id);
  if (source == nullptr) return false;
  const PictureRect rect{def.x, def.y, def.width, def.height};
  if (!gdImageTrueColor(source)) {
    write_image_block(out, id, *source, rect);
    return true;
  }
  // The records hold palette pictures only; a true-colour one (a PNG's) is
  // written in its palette form rather than read as rows it does not have.
  // The records carry no alpha: wholly clear pixels stay clear as the
  // transparent colour, partly clear ones become opaque.
  Picture palette = palette_form(source);
  if (palette == nullptr) return false;
  write_image_block(out, id, *palette, rect);
  return true;
}

void write_source(ByteSink& out, RunContext& ctx) {
  write_defaults_source_opening(out);
  PictureSet pictures(ctx);
  pictures.prepare_array_picture(false);
  std::array<bool, kBuiltinGraphicCount> written{};
  for (int id = 0; id < kBuiltinGraphicCount; ++id) {
    pictures.load_graphic(id);
    written[id] = write_graphic(out, ctx, pictures, id);
  }
  write_default_table(out, written);
}

/// Keeps the previous `name` as `old_name`, then writes a new `name` with
/// `write`; reports and returns false when the file cannot be made.
template <typename Write>
bool write_new_file(RunContext& ctx, const char* name, const char* old_name, Write write) {
  keep_old_copy(name, old_name);
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    ctx.printer.write_straight(std::string("TKS Make: Can't create ") + name + "\n");
    return false;
  }
  {
    FileDescriptorSink sink(fd, true);
    write(sink);
  }
  close(fd);
  return true;
}

}  // namespace

void write_custom_defaults(RunContext& ctx) {
  ctx.printer.report_debug("Creating new defaults");
  if (!write_new_file(ctx, kHeaderName, kHeaderOldName,
                      [&](ByteSink& header) { write_defaults_header(header, ctx.state); })) {
    return;
  }
  write_new_file(ctx, kSourceName, kSourceOldName, [&](ByteSink& source) { write_source(source, ctx); });
}

}  // namespace tks
