/*
 * Writes bytes to a file descriptor, at once or by way of pending_, which is emptied before
 * anything newer goes out directly.
 */
#include "script/byte_sink.h"

#include <unistd.h>

#include <cerrno>

namespace tks {

namespace {

// Large enough that a counter's GIF and headers leave in one system call.
constexpr std::size_t kBufferLimit = 64 * 1024;

}  // namespace

void FileDescriptorSink::write(std::string_view bytes) {
  if (!buffered_) {
    write_out(bytes);
    return;
  }
  // A total of exactly 65536 bytes still waits; one byte more sends the older bytes first, which
  // keeps the order.
  if (pending_.size() + bytes.size() > kBufferLimit) {
    flush();
    if (bytes.size() > kBufferLimit) {
      write_out(bytes);
      return;
    }
  }
  pending_.append(bytes);
}

void FileDescriptorSink::flush() {
  if (pending_.empty()) return;
  write_out(pending_);
  pending_.clear();
}

void FileDescriptorSink::write_out(std::string_view bytes) {
  while (!failed_ && !bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, since retrying it could loop for ever.
    if (n <= 0) {
      failed_ = true;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace tks
