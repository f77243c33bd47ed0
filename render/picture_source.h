#pragma once
// A picture file opened for its decoder.

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace tks {

/// A picture file open for decoding. A small regular file is read whole with
/// one system call and decoded from memory: decoding from the file itself
/// costs a visit a stream buffer, many small reads, and a seek and a second
/// read after the header check, which together outweigh the decoding. Any
/// other file (large or empty) is read as the decoder asks. Anything but a
/// regular file is not opened at all, and no file is read past the size it
/// had when opened.
class PictureSource {
 public:
  /// Opens `path` for reading; see is_open().
  explicit PictureSource(const std::string& path);
  ~PictureSource();
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  /// Whether the file could be opened.
  bool is_open() const { return whole_ || fd_ >= 0 || file_ != nullptr; }
  /// The whole file, when it was read into memory; null otherwise.
  std::string* whole() { return whole_ ? &bytes_ : nullptr; }
  /// Up to `size` bytes from the start of the file, leaving the stream at the start.
  std::string head(std::size_t size);
  /// The file as a stdio stream (over the bytes in memory when it was read
  /// whole); null when the file is not open or no stream can be made.
  std::FILE* stream();

 private:
  std::string bytes_;          ///< the whole file, when whole_
  bool whole_ = false;         ///< the file was read into bytes_ and closed
  int fd_ = -1;                ///< the open file, until stream() hands it to file_
  off_t size_ = 0;             ///< its size when opened: the stream ends there
  std::FILE* file_ = nullptr;  ///< the stream made by stream(), closed with this object
};

}  // namespace tks
