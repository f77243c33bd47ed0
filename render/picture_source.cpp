#include "render/picture_source.h"

#include <unistd.h>

#include <algorithm>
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

/// A file read through stdio that ends where it ended when it was opened:
/// a file that grows while it is decoded cannot keep the decoder reading.
struct CappedFile {
  int fd;      ///< owned; closed with the stream
  off_t size;  ///< the size when opened
  off_t at;    ///< the next byte's offset
};

ssize_t read_capped(void* cookie, char* buffer, std::size_t size) {
  auto* file = static_cast<CappedFile*>(cookie);
  const std::size_t wanted =
      std::min<std::size_t>(size, static_cast<std::size_t>(std::max<off_t>(file->size - file->at, 0)));
  if (wanted == 0) return 0;
  ssize_t got = 0;
  do {
    got = pread(file->fd, buffer, wanted, file->at);
  } while (got < 0 && errno == EINTR);
  if (got > 0) file->at += got;
  return got;
}

int seek_capped(void* cookie, off64_t* offset, int whence) {
  auto* file = static_cast<CappedFile*>(cookie);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->at : file->size;
  if (base + *offset < 0) return -1;
  file->at = base + *offset;
  *offset = file->at;
  return 0;
}

int close_capped(void* cookie) {
  auto* file = static_cast<CappedFile*>(cookie);
  const int closed = close(file->fd);
  delete file;
  return closed;
}

}  // namespace

PictureSource::PictureSource(const std::string& path) {
  // A FIFO would hold the visit for good and a device such as /dev/zero never
  // ends: anything but a regular file counts as a file that cannot be opened.
  const RegularFile file = open_regular_file(path);
  fd_ = file.fd;
  size_ = file.size;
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
    auto* capped = new CappedFile{fd_, size_, 0};
    file_ = fopencookie(capped, "rb", cookie_io_functions_t{read_capped, nullptr, seek_capped, close_capped});
    if (file_ != nullptr) {
      fd_ = -1;
    } else {
      delete capped;
    }
  }
  return file_;
}

}  // namespace tks
