#include "render/picture_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tks {

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::size_t picture_bytes(gdImagePtr picture) {
  const std::size_t pixels = static_cast<std::size_t>(gdImageSX(picture)) * static_cast<std::size_t>(gdImageSY(picture));
  return gdImageTrueColor(picture) ? pixels * sizeof(int) : pixels;
}

}  // namespace

bool PictureFileKey::operator==(const PictureFileKey& other) const {
  return path == other.path && device == other.device && inode == other.inode && size == other.size &&
         same_time(modified, other.modified) && same_time(changed, other.changed) && format == other.format;
}

std::optional<PictureFileKey> picture_file_key(const std::string& path, int format) {
  // Never waits: a FIFO or a device is not opened for good here.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (!regular) return std::nullopt;
  return PictureFileKey{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, format};
}

Picture PictureCache::find(const PictureFileKey& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!(it->key == key)) continue;
    entries_.splice(entries_.begin(), entries_, it);
    return Picture(gdImageClone(entries_.front().picture.get()));
  }
  return nullptr;
}

void PictureCache::keep(const PictureFileKey& key, gdImagePtr picture) {
  const std::size_t bytes = picture_bytes(picture);
  if (bytes > most_bytes_) return;
  Picture copy(gdImageClone(picture));
  if (!copy) return;
  std::erase_if(entries_, [&](const Entry& entry) {
    if (!(entry.key.path == key.path && entry.key.format == key.format)) return false;
    bytes_ -= entry.bytes;  // the same file in an older state
    return true;
  });
  while (!entries_.empty() && (bytes_ + bytes > most_bytes_ || entries_.size() >= kPictureCacheEntries)) {
    bytes_ -= entries_.back().bytes;
    entries_.pop_back();
  }
  entries_.push_front(Entry{key, std::move(copy), bytes});
  bytes_ += bytes;
}

}  // namespace tks
