#include "render/picture_cache.h"

#include <sys/stat.h>

namespace tks {

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::size_t picture_bytes(gdImagePtr picture) {
  const std::size_t pixels = static_cast<std::size_t>(gdImageSX(picture)) * static_cast<std::size_t>(gdImageSY(picture));
  return gdImageTrueColor(picture) ? pixels * sizeof(int) : pixels;
}

}  // namespace

bool PictureFileKey::operator==(const PictureFileKey& other) const {
  // The file's number tells most entries apart at once; names of one picture
  // directory share all but their last few bytes.
  return inode == other.inode && device == other.device && size == other.size && format == other.format &&
         same_time(modified, other.modified) && same_time(changed, other.changed) && path == other.path;
}

PictureFileLook look_at_picture_file(const std::string& path, int format, bool keyed) {
  // One system call, and nothing is opened: a FIFO or a device never holds
  // the visit up here. A change of the file's permissions moves its status
  // time, so a file no longer readable gets a new key and is tried afresh.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  if (!keyed || !S_ISREG(st.st_mode)) return {true, std::nullopt};
  return {true, PictureFileKey{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, format}};
}

std::optional<PictureFileKey> picture_file_key(const std::string& path, int format) {
  return look_at_picture_file(path, format).key;
}

SharedPicture PictureCache::find(const PictureFileKey& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!(it->key == key)) continue;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().picture;
  }
  return nullptr;
}

void PictureCache::keep(const PictureFileKey& key, SharedPicture picture) {
  if (!picture) return;
  const std::size_t bytes = picture_bytes(picture.get());
  if (bytes > most_bytes_) return;
  std::erase_if(entries_, [&](const Entry& entry) {
    if (!(entry.key.path == key.path && entry.key.format == key.format)) return false;
    bytes_ -= entry.bytes;  // the same file in an older state
    return true;
  });
  while (!entries_.empty() && (bytes_ + bytes > most_bytes_ || entries_.size() >= kPictureCacheEntries)) {
    bytes_ -= entries_.back().bytes;
    entries_.pop_back();
  }
  entries_.push_front(Entry{key, std::move(picture), bytes});
  bytes_ += bytes;
}

}  // namespace tks
