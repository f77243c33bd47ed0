#pragma once
// Decoded picture files kept between the visits of a resident process, so
// that a busy counter's digits are decoded once rather than on every visit.

#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "render/picture.h"

namespace tks {

/// What makes a stored picture the one a fresh decoding would give: the file
/// (its name, device and inode), its state (size, and the times of its last
/// change of content and of status, which no program can set back together),
/// and the format it is read as.
struct PictureFileKey {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  int format = 0;

  bool operator==(const PictureFileKey& other) const;
};

/// What one look at a picture file's name (one system call, nothing opened)
/// found: whether anything of that name is there, and, when `keyed` (only a
/// cache needs it), the key of it read as `format` if it is a regular file
/// (nothing else is ever stored).
struct PictureFileLook {
  bool exists = false;                ///< a file of any kind (a FIFO, a directory too)
  std::optional<PictureFileKey> key;  ///< only for a regular file, and only when keyed
};
PictureFileLook look_at_picture_file(const std::string& path, int format, bool keyed = true);

/// The key of the file `path` now, read as `format`; none when it is missing
/// or not a regular file.
std::optional<PictureFileKey> picture_file_key(const std::string& path, int format);

/// Most bytes of decoded pictures a cache keeps, and most pictures.
inline constexpr std::size_t kPictureCacheBytes = 8u << 20;
inline constexpr std::size_t kPictureCacheEntries = 256;

/// Bytes of memory a decoded picture takes, as gd allocates it: the picture's
/// own record, its table of rows, and each row a block of its own, every block
/// rounded up as the C library's allocator rounds it, with its bookkeeping.
/// A picture one pixel wide takes some forty times its pixels.
std::size_t picture_memory_bytes(gdImagePtr picture);

/// Seconds for which a resident process trusts what it learnt about a picture
/// file or a missing picture name, unless its admin sets otherwise; 0: every
/// visit looks again.
inline constexpr std::int64_t kPictureRecheckSeconds = 2;
/// Most such seconds an admin may set: a day.
inline constexpr std::int64_t kMostPictureRecheckSeconds = 86400;
/// Most names whose look a cache remembers.
inline constexpr std::size_t kPictureLookEntries = 512;

/// Decoded pictures by key, the least recently used dropped once they would
/// take more than their budget or number, so a process's memory stays flat;
/// and what the last looks at picture names found, trusted for a while.
class PictureCache {
 public:
  explicit PictureCache(std::size_t most_bytes = kPictureCacheBytes,
                        std::int64_t recheck_seconds = kPictureRecheckSeconds)
      : most_bytes_(most_bytes), recheck_seconds_(recheck_seconds) {}
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  /// look_at_picture_file(path, format), or what a look at `path` found less
  /// than the recheck seconds before `now` (seconds since the epoch, the
  /// visit's clock): a picture changed, added or removed since shows once
  /// that time has passed. A clock that went back looks again.
  PictureFileLook look(const std::string& path, int format, std::int64_t now);

  /// The picture stored under `key`, shared: the caller never changes it,
  /// and may hold it for as long as it likes, dropped from here or not.
  /// Null when none is.
  SharedPicture find(const PictureFileKey& key);
  /// Stores `picture` itself under `key`, unless it alone is over budget;
  /// from now on nobody changes it.
  void keep(const PictureFileKey& key, SharedPicture picture);
  /// Bytes of pictures stored now.
  std::size_t bytes() const { return bytes_; }
  /// Pictures stored now.
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    PictureFileKey key;
    SharedPicture picture;
    std::size_t bytes;
  };
  /// What a look at a name found (the key's format aside), and when.
  struct Look {
    std::int64_t when;
    PictureFileLook found;
  };
  /// Whether a look made at `when` still holds at `now`.
  bool trusted(std::int64_t when, std::int64_t now) const { return now >= when && now - when < recheck_seconds_; }

  std::size_t most_bytes_;
  std::int64_t recheck_seconds_;
  std::size_t bytes_ = 0;
  std::list<Entry> entries_;  ///< most recently used first
  std::unordered_map<std::string, Look> looks_;  ///< by name, at most kPictureLookEntries
};

}  // namespace tks
