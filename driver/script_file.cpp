#include "driver/script_file.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tks {

namespace {

/// How often the write open is tried again while the system starts the
/// script as a program (it holds writers off for that moment), 1 ms apart.
constexpr int kBusyRetries = 2000;

std::string reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

/// Why `name`, open as `fd`, could not have been opened for reading and
/// writing; 0 when it could.
int write_refusal(const struct stat& st, const std::string& name) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  // A start of this very script as a program refuses writers only for a
  // moment; the rewrite waits for that, so it is no reason to refuse now.
  return errno == ETXTBSY ? 0 : errno;
}

/// Writes all of `bytes` at offset 0; false with errno set when it cannot.
bool write_at_start(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

/// Reserves disk room for `new_size` bytes, so that the write of the new text
/// cannot run out of it halfway; an error number when there is no room.
/// Where it can, the file keeps its length meanwhile: a visit killed right
/// after the reservation then leaves the script exactly as it was, where a
/// grown file would hold zero bytes after the old text until the next visit.
int reserve_room(int fd, off_t new_size) {
#ifdef FALLOC_FL_KEEP_SIZE
  // A reservation that keeps the length is not held to the file size limit.
  rlimit size_limit{};
  if (getrlimit(RLIMIT_FSIZE, &size_limit) == 0 && size_limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(new_size) > size_limit.rlim_cur) {
    return EFBIG;
  }
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, new_size) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
#endif
  return posix_fallocate(fd, 0, new_size);
}

/// While alive, a write beyond the file size limit fails with EFBIG instead
/// of ending the process, so the failure can be reported and the visit answered.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &saved_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};  ///< the disposition to put back
};

}  // namespace

int ScriptFile::open(const std::string& name) {
  close();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  const int refusal = fstat(fd, &st) != 0 ? errno : write_refusal(st, name);
  if (refusal != 0) {
    ::close(fd);
    return refusal;
  }
  fd_ = fd;
  name_ = name;
  held_device_ = st.st_dev;
  held_inode_ = st.st_ino;
  return 0;
}

int ScriptFile::lock() {
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EBADF && take_lock_through_write_descriptor()) continue;
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool ScriptFile::take_lock_through_write_descriptor() {
  // Where the lock is emulated with record locks (NFS), an exclusive lock needs
  // a descriptor open for writing; there the script is held that way instead.
  const int fd = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || opened.st_dev != held_device_ || opened.st_ino != held_inode_) {
    ::close(fd);
    errno = EBADF;
    return false;
  }
  ::close(fd_);
  fd_ = fd;
  return true;
}

int ScriptFile::read_all(std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = pread(fd_, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  old_text_ = bytes;
  return 0;
}

std::optional<std::string> ScriptFile::rewrite(std::string_view text) {
  if (fd_ < 0) return std::string("it is not open");
  // Everything that can be done before the write open is done before it: the
  // system cannot start the script as a program while it is open for writing.
  const FileSizeSignalIgnored size_signal_ignored;
  // Give up the processor first, so the few system calls below start on a
  // fresh time slice: a process put aside while it holds the write descriptor
  // is what stretches the window in which a start would fail.
  sched_yield();
  const int write_fd = open_for_writing();
  if (write_fd < 0) return reason("cannot open it for writing", errno);
  struct stat opened;
  if (fstat(write_fd, &opened) != 0 || opened.st_dev != held_device_ || opened.st_ino != held_inode_) {
    ::close(write_fd);
    return std::string("another file took its place while it was read");
  }
  std::optional<std::string> failure = write_in_place(write_fd, text, opened.st_size);
  if (::close(write_fd) != 0 && !failure) failure = reason("closing it after the write failed", errno);
  return failure;
}

std::optional<std::string> ScriptFile::write_in_place(int write_fd, std::string_view text, off_t size) {
  const off_t new_size = static_cast<off_t>(text.size());
  if (new_size > size) {
    const int error = reserve_room(write_fd, new_size);
    if (error != 0) {
      // An emulated reservation may have grown the file before it failed.
      restore_old_length(write_fd);
      return reason("no room for the new text", error);
    }
  }
  if (!write_at_start(write_fd, text)) {
    const int error = errno;
    restore_old_text(write_fd);
    return reason("writing the new text failed", error);
  }
  if (new_size < size && ftruncate(write_fd, new_size) != 0) {
    const int error = errno;
    restore_old_text(write_fd);
    return reason("cutting it to the new length failed", error);
  }
  return std::nullopt;
}

void ScriptFile::restore_old_text(int write_fd) {
  if (write_at_start(write_fd, old_text_)) restore_old_length(write_fd);
}

void ScriptFile::restore_old_length(int write_fd) {
  // Best effort: there is nothing left to try when this fails too.
  if (ftruncate(write_fd, static_cast<off_t>(old_text_.size())) != 0) return;
}

int ScriptFile::open_for_writing() const {
  for (int attempt = 0;; ++attempt) {
    const int fd = ::open(name_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ETXTBSY || attempt == kBusyRetries) return fd;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

void ScriptFile::close() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tks
