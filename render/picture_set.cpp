#include "render/picture_set.h"

#include <new>

#include "render/builtin_pictures.h"
#include "render/picture_loading.h"

namespace tks {

struct PictureSet::Impl {
  explicit Impl(RunContext& run) : ctx(run) {}

  RunContext& ctx;                                  ///< the run whose Graphics these are
  std::array<Picture, kGraphicCount> own{};         ///< pictures read from files, owned here
  std::array<gdImagePtr, kGraphicCount> builtin{};  ///< built-in pictures in use, never destroyed
  bool directory_ends_in_slash = false;             ///< picks the separator before a file name

  std::string description(int id) const {
    return std::string(kGraphics[static_cast<std::size_t>(id)].description);
  }
  GraphicDef& graphic(int id) { return ctx.state.graphics[static_cast<std::size_t>(id)]; }

  // The file of Graphic `id` in the picture directory, when there is one.
  Text directory_file(int id) {
    const GraphicDef& directory = graphic(GR_DIRECTORY);
    if (!directory.path) return std::nullopt;
    Text name = compose_picture_path(*directory.path, directory_ends_in_slash,
                                     kGraphics[static_cast<std::size_t>(id)].file_base, directory.format);
    if (!name || !picture_file_exists(*name)) return std::nullopt;
    return name;
  }

  void find_array_in_directory() {
    const GraphicDef& directory = graphic(GR_DIRECTORY);
    const std::string& dir = *directory.path;
    directory_ends_in_slash = !dir.empty() && dir.back() == '/';
    if (graphic(GR_ARRAY).path) return;
    Text name = directory_file(GR_ARRAY);
    if (!name) return;
    try {
      graphic(GR_ARRAY).path = *name;
      graphic(GR_ARRAY).format = directory.format;
    } catch (const std::bad_alloc&) {
      ctx.printer.write_straight("TKS Interpreter: Not enough memory: `" + *name + "'.\n");
    }
  }

  void colorize_all() {
    const ScriptState& st = ctx.state;
    if (st.colorize_red == 0 && st.colorize_green == 0 && st.colorize_blue == 0) return;
    const int red = static_cast<int>(st.colorize_red);
    const int green = static_cast<int>(st.colorize_green);
    const int blue = static_cast<int>(st.colorize_blue);
    colorize_picture(own[GR_ARRAY].get(), red, green, blue);
    for (int id = 0; id < kGraphicCount; ++id) colorize_picture(builtin_picture(id), red, green, blue);
  }
};

PictureSet::PictureSet(RunContext& ctx) : impl_(std::make_unique<Impl>(ctx)) {}

PictureSet::~PictureSet() = default;

void PictureSet::prepare_array_picture(bool colorize) {
  if (impl_->graphic(GR_DIRECTORY).path) {
    impl_->find_array_in_directory();
  } else {
    impl_->directory_ends_in_slash = false;
  }
  impl_->own[GR_ARRAY] =
      read_picture_file(impl_->ctx, impl_->graphic(GR_ARRAY), impl_->description(GR_ARRAY));
  if (!impl_->own[GR_ARRAY]) {
    for (GraphicDef& graphic : impl_->ctx.state.graphics) graphic.flags &= ~kGraphicArrayForm;
  }
  if (colorize) impl_->colorize_all();
}

void PictureSet::load_graphic(int id) {
  if (id < 0 || id > GR_TILE) return;
  GraphicDef& graphic = impl_->graphic(id);
  const std::string description = impl_->description(id);
  if (graphic.flags & kGraphicArrayForm) {
    graphic.flags |= kGraphicAvailable;
    impl_->ctx.printer.report_debug("Using array image for %s", description.c_str());
    return;
  }
  if (!graphic.path) {
    if (Text name = impl_->directory_file(id)) {
      graphic.path = std::move(name);
      graphic.format = impl_->graphic(GR_DIRECTORY).format;
    }
  }
  impl_->own[static_cast<std::size_t>(id)] = read_picture_file(impl_->ctx, graphic, description);
  gdImagePtr picture = impl_->own[static_cast<std::size_t>(id)].get();
  if (picture == nullptr) {
    picture = builtin_picture(id);
    if (picture == nullptr || impl_->ctx.state.nodefault[static_cast<std::size_t>(id)]) return;
    impl_->ctx.printer.report_debug("Using default %s image", description.c_str());
    impl_->builtin[static_cast<std::size_t>(id)] = picture;
  }
  graphic.flags |= kGraphicAvailable;
  graphic.x = 0;
  graphic.y = 0;
  graphic.width = gdImageSX(picture);
  graphic.height = gdImageSY(picture);
}

gdImagePtr PictureSet::image(int id) const {
  if (id < 0 || id >= kGraphicCount) return nullptr;
  const std::size_t index = static_cast<std::size_t>(id);
  return impl_->own[index] ? impl_->own[index].get() : impl_->builtin[index];
}

void PictureSet::release_graphic_pictures(int last_id, bool free_paths) {
  for (int id = 0; id <= last_id && id < kGraphicCount; ++id) {
    if (free_paths) impl_->graphic(id).path.reset();
    impl_->builtin[static_cast<std::size_t>(id)] = nullptr;
    if (destroy_own_image(id)) {
      impl_->ctx.printer.report_debug("Destroyed %s image", impl_->description(id).c_str());
    }
  }
}

bool PictureSet::destroy_own_image(int id) {
  if (id < 0 || id >= kGraphicCount) return false;
  Picture& picture = impl_->own[static_cast<std::size_t>(id)];
  if (!picture) return false;
  picture.reset();
  return true;
}

}  // namespace tks
