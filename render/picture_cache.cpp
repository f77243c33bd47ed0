#include "render/picture_cache.h"

#include <sys/stat.h>

#include <algorithm>

namespace tks {

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The C library's allocator hands out blocks of a multiple of 16 bytes, 32
// at least, 8 of them its own; a block of 128 KiB or more it maps from the
// system in whole pages, with 16 bytes of its own.
constexpr std::size_t kBlockStep = 16;
constexpr std::size_t kBlockOwnBytes = 8;
constexpr std::size_t kSmallestBlock = 32;
constexpr std::size_t kSmallestMappedBlock = 128 * 1024;
constexpr std::size_t kMappedOwnBytes = 16;
constexpr std::size_t kPageBytes = 4096;

std::size_t round_up(std::size_t bytes, std::size_t step) { return (bytes + step - 1) / step * step; }

// Bytes a request for `asked` bytes takes from the process.
std::size_t block_bytes(std::size_t asked) {
  if (asked + kBlockOwnBytes >= kSmallestMappedBlock) return round_up(asked + kMappedOwnBytes, kPageBytes);
  return std::max(kSmallestBlock, round_up(asked + kBlockOwnBytes, kBlockStep));
}

// Bytes an entry holds beyond its picture: the entry itself in its list, the
// name when it is too long to live inside the string, and the shared count.
std::size_t entry_bytes(const PictureFileKey& key) {
  constexpr std::size_t kListLinks = 2 * sizeof(void*);
  constexpr std::size_t kSharedCount = 4 * sizeof(void*);
  const std::string inside;
  const std::size_t name = key.path.size() > inside.capacity() ? block_bytes(key.path.size() + 1) : 0;
  return block_bytes(kListLinks + sizeof(PictureFileKey) + sizeof(SharedPicture) + sizeof(std::size_t)) + name +
         block_bytes(kSharedCount);
}

}  // namespace

std::size_t picture_memory_bytes(gdImagePtr picture) {
  const auto rows = static_cast<std::size_t>(gdImageSY(picture));
  const auto width = static_cast<std::size_t>(gdImageSX(picture));
  const std::size_t row = width * (gdImageTrueColor(picture) ? sizeof(int) : sizeof(unsigned char));
  return block_bytes(sizeof(gdImage)) + block_bytes(rows * sizeof(void*)) + rows * block_bytes(row);
}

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

PictureFileLook PictureCache::look(const std::string& path, int format, std::int64_t now) {
  if (recheck_seconds_ <= 0) return look_at_picture_file(path, format);
  const auto known = looks_.find(path);
  if (known != looks_.end() && trusted(known->second.when, now)) {
    PictureFileLook found = known->second.found;
    if (found.key) found.key->format = format;
    return found;
  }
  PictureFileLook found = look_at_picture_file(path, format);
  if (known != looks_.end()) {
    known->second = Look{now, found};
    return found;
  }
  if (looks_.size() >= kPictureLookEntries) {
    std::erase_if(looks_, [&](const auto& entry) { return !trusted(entry.second.when, now); });
    // Names a script makes up anew on every visit must not grow the process.
    if (looks_.size() >= kPictureLookEntries) looks_.clear();
  }
  looks_.emplace(path, Look{now, found});
  return found;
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
  const std::size_t bytes = picture_memory_bytes(picture.get()) + entry_bytes(key);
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
