#include "script/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tks {

RegularFile open_regular_file(const std::string& path, FileAccess access) {
  RegularFile file;
  const int mode = access == FA_READ_WRITE ? O_RDWR : O_RDONLY;
  const int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
    return file;
  }
  // O_NONBLOCK stays: a regular file's reads and locks never heed it, and
  // clearing it would cost every picture of every visit two system calls.
  file.fd = fd;
  file.size = status.st_size;
  file.device = status.st_dev;
  file.inode = status.st_ino;
  file.mode = status.st_mode;
  return file;
}

}  // namespace tks
