#include "render/picture_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "render/picture_loading.h"

namespace tks {

struct PictureSet::Impl {
  Impl(RunContext& run, BuiltinPictures table) : ctx(run), builtins(table) {}

  /// A colour that this run's palette pictures paint their black in.
  struct Colour {
    int red, green, blue;
  };

  /// A file found in the picture directory, and what the look at it found.
  struct DirectoryFile {
    std::string name;                   ///< the composed file name, until it becomes the Graphic's path
    std::optional<PictureFileKey> key;  ///< none: not a regular file
  };

  RunContext& ctx;                                        ///< the run whose Graphics these are
  BuiltinPictures builtins;                               ///< where built-in pictures come from
  std::array<SharedPicture, kGraphicCount> own{};         ///< pictures read from files, held here
  std::array<gdImagePtr, kGraphicCount> builtin{};        ///< built-in pictures in use, never destroyed
  std::array<Picture, kGraphicCount> colorized_builtin{};  ///< this run's colorized copies of them
  std::optional<Colour> colorize_builtins;                ///< set once the run colorizes
  bool directory_ends_in_slash = false;                   ///< picks the separator before a file name
  std::array<bool, kGraphicCount> no_file{};              ///< load_graphic found no file for the Graphic
  std::array<bool, kGraphicCount> png{};                  ///< own[id] was read from a PNG file

  std::string description(int id) const {
    return std::string(kGraphics[static_cast<std::size_t>(id)].description);
  }
  GraphicDef& graphic(int id) { return ctx.state.graphics[static_cast<std::size_t>(id)]; }

  // The file of Graphic `id` in the picture directory, when there is one. A
  // name that is there but no regular file (a FIFO, a directory) still counts,
  // so that the visit learns why it cannot be read.
  std::optional<DirectoryFile> directory_file(int id) {
    const GraphicDef& directory = graphic(GR_DIRECTORY);
    if (!directory.path) return std::nullopt;
    Text name = compose_picture_path(*directory.path, directory_ends_in_slash,
                                     kGraphics[static_cast<std::size_t>(id)].file_base, directory.format);
    if (!name) return std::nullopt;
    // One look tells both whether it is there and, for the cache, which state of which file it is.
    PictureFileLook look = look_at_picture(ctx, *name, directory.format);
    if (!look.exists) return std::nullopt;
    return DirectoryFile{std::move(*name), std::move(look.key)};
  }

  // Reads Graphic `id`'s file; `found` when it came from the picture directory,
  // whose look at it is not repeated.
  SharedPicture read(int id, const std::optional<DirectoryFile>& found) {
    png[static_cast<std::size_t>(id)] = graphic(id).format == PF_PNG;
    if (found) return read_picture_file(ctx, graphic(id), description(id), found->key);
    return read_picture_file(ctx, graphic(id), description(id));
  }

  // A misspelt or unreadable picture directory leaves every character to the
  // built-in pictures, often none at all: the author learns why under -w. Only
  // then is the directory looked at, so a visit pays nothing for the check.
  void check_directory() {
    if (!ctx.printer.warnings_on()) return;
    const std::string& dir = *graphic(GR_DIRECTORY).path;
    struct stat status {};
    int error = 0;
    if (stat(dir.c_str(), &status) != 0) {
      error = errno;
    } else if (!S_ISDIR(status.st_mode)) {
      error = ENOTDIR;
    } else if (access(dir.c_str(), R_OK | X_OK) != 0) {
      error = errno;
    }
    if (error == 0) return;
    ctx.printer.report_warning("Cannot read picture directory `%s': %s (correct the `#/' line, or let the server's user read the folder)",
                               dir.c_str(), std::strerror(error));
  }

  std::optional<DirectoryFile> find_array_in_directory() {
    check_directory();
    const GraphicDef& directory = graphic(GR_DIRECTORY);
    const std::string& dir = *directory.path;
    directory_ends_in_slash = !dir.empty() && dir.back() == '/';
    if (graphic(GR_ARRAY).path) return std::nullopt;
    std::optional<DirectoryFile> found = directory_file(GR_ARRAY);
    if (!found) return std::nullopt;
    try {
      graphic(GR_ARRAY).path = found->name;
      graphic(GR_ARRAY).format = directory.format;
    } catch (const std::bad_alloc&) {
      ctx.printer.write_straight("TKS Interpreter: Not enough memory: `" + found->name + "'.\n");
      return std::nullopt;
    }
    return found;
  }

  // The picture for this run alone to change: first a copy of its own when
  // someone else (the cache, another visit) holds it too. Null when there is
  // no picture, or no memory for the copy: then it is left as it is.
  static gdImagePtr changeable(SharedPicture& picture) {
    if (picture.use_count() > 1) {
      Picture copy = copy_picture(picture.get());
      if (!copy) return nullptr;
      picture = std::move(copy);
    }
    return picture.get();
  }

  // Built-in pictures belong to the whole process: the run colorizes its own
  // copy of each one it uses, when it comes to use it.
  void colorize_all() {
    const ScriptState& st = ctx.state;
    if (st.colorize_red == 0 && st.colorize_green == 0 && st.colorize_blue == 0) return;
    const Colour colour{static_cast<int>(st.colorize_red), static_cast<int>(st.colorize_green),
                        static_cast<int>(st.colorize_blue)};
    colorize_picture(changeable(own[GR_ARRAY]), colour.red, colour.green, colour.blue);
    colorize_builtins = colour;
  }

  // Graphic `id`'s built-in `picture` as this run draws it.
  gdImagePtr builtin_for_run(int id, gdImagePtr picture) {
    if (!colorize_builtins) return picture;
    Picture& copy = colorized_builtin[static_cast<std::size_t>(id)];
    copy = copy_picture(picture);
    if (!copy) return picture;
    colorize_picture(copy.get(), colorize_builtins->red, colorize_builtins->green, colorize_builtins->blue);
    return copy.get();
  }
};

PictureSet::PictureSet(RunContext& ctx, BuiltinPictures builtins)
    : impl_(std::make_unique<Impl>(ctx, builtins)) {}

PictureSet::~PictureSet() = default;

void PictureSet::prepare_array_picture(bool colorize) {
  std::optional<Impl::DirectoryFile> found;
  if (impl_->graphic(GR_DIRECTORY).path) {
    found = impl_->find_array_in_directory();
  } else {
    impl_->directory_ends_in_slash = false;
  }
  impl_->own[GR_ARRAY] = impl_->read(GR_ARRAY, found);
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
  std::optional<Impl::DirectoryFile> found;
  impl_->no_file[static_cast<std::size_t>(id)] = false;
  if (!graphic.path) {
    found = impl_->directory_file(id);
    impl_->no_file[static_cast<std::size_t>(id)] = !found;
    if (found) {
      graphic.path = std::move(found->name);
      graphic.format = impl_->graphic(GR_DIRECTORY).format;
    }
  }
  impl_->own[static_cast<std::size_t>(id)] = impl_->read(id, found);
  gdImagePtr picture = impl_->own[static_cast<std::size_t>(id)].get();
  if (picture == nullptr) {
    picture = impl_->builtins(id);
    if (picture == nullptr || impl_->ctx.state.nodefault[static_cast<std::size_t>(id)]) return;
    impl_->ctx.printer.report_debug("Using default %s image", description.c_str());
    picture = impl_->builtin_for_run(id, picture);
    impl_->builtin[static_cast<std::size_t>(id)] = picture;
  }
  graphic.flags |= kGraphicAvailable;
  graphic.x = 0;
  graphic.y = 0;
  graphic.width = gdImageSX(picture);
  graphic.height = gdImageSY(picture);
}

bool PictureSet::found_no_file(int id) const {
  return id >= 0 && id < kGraphicCount && impl_->no_file[static_cast<std::size_t>(id)];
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
    impl_->colorized_builtin[static_cast<std::size_t>(id)].reset();
    if (destroy_own_image(id)) {
      impl_->ctx.printer.report_debug("Destroyed %s image", impl_->description(id).c_str());
    }
  }
}

bool PictureSet::destroy_own_image(int id) {
  if (id < 0 || id >= kGraphicCount) return false;
  SharedPicture& picture = impl_->own[static_cast<std::size_t>(id)];
  if (!picture) return false;
  picture.reset();
  return true;
}

bool PictureSet::from_png(int id) const {
  if (id < 0 || id >= kGraphicCount) return false;
  const std::size_t index = static_cast<std::size_t>(id);
  return impl_->own[index] && impl_->png[index];
}

}  // namespace tks
