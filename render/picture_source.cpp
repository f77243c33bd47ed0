#include "render/picture_source.h"

#include <unistd.h>

#include <cerrno>

#include "script/regular_file.h"

namespace tks {

namespace {

// Largest picture file read whole; a counter's pictures are a few hundred bytes.
constexpr off_t kMostBytesReadWhole = 1 << 20;

/// Reads the first `size` bytes of `fd` into `bytes`; false when fewer came.
bool read_whole(int fd, off_t size, std::string& bytes) {
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PictureSource::PictureSource(const std::string& path) {
  // A FIFO would hold the visit for good and a device such as /dev/zero never
  // ends: anything but a regular file counts as a file that cannot be opened.
  const RegularFile file = open_regular_file(path);
  fd_ = file.fd;
  if (fd_ < 0 || file.size <= 0 || file.size > kMostBytesReadWhole) return;
  if (read_whole(fd_, file.size, bytes_)) {
    whole_ = true;
    close(fd_);
    fd_ = -1;
  } else {
    bytes_.clear();  // changed while read: the decoder reads what is there now
  }
}

PictureSource::~PictureSource() {
  if (file_ != nullptr) {
    std::fclose(file_);
  } else if (fd_ >= 0) {
    close(fd_);
  }
}

std::string PictureSource::head(std::size_t size) {
  if (whole_) return bytes_.substr(0, size);
  std::FILE* file = stream();
  if (file == nullptr) return {};
  std::string bytes(size, '\0');
  bytes.resize(std::fread(bytes.data(), 1, size, file));
  std::rewind(file);
  return bytes;
}

std::FILE* PictureSource::stream() {
  if (file_ != nullptr) return file_;
  if (whole_) {
    file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
  } else if (fd_ >= 0) {
    file_ = fdopen(fd_, "rb");
    if (file_ != nullptr) fd_ = -1;
  }
  return file_;
}

}  // namespace tks
