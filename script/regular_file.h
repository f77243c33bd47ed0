#pragma once
// Opening a file that a visit only reads: a script, an include or a picture.
// Whatever the name points at, opening it must not wait and reading it must end.

#include <sys/types.h>

#include <string>

namespace tks {

/// What a regular file is opened for.
enum FileAccess : int {
  FA_READ,        ///< reading only
  FA_READ_WRITE,  ///< reading and writing (a script that is rewritten through the same descriptor)
};

/// A regular file open for reading.
struct RegularFile {
  int fd = -1;     ///< the open descriptor (close-on-exec), owned by the caller; -1 when refused
  off_t size = 0;  ///< its size when opened: no honest read goes beyond it
  dev_t device = 0;  ///< the file system it lives on, to tell whether the path still names it
  ino_t inode = 0;   ///< its number there
  mode_t mode = 0;   ///< its type and permissions when opened
};

/// Opens `path` for reading (and writing, when asked) without ever blocking (a FIFO with no writer
/// would hold the visit for good) and keeps it only when it is a regular
/// file. Anything else is refused as a file that cannot be opened: fd -1,
/// errno EISDIR for a directory, ENXIO for a FIFO, a device or a socket.
RegularFile open_regular_file(const std::string& path, FileAccess access = FA_READ);

}  // namespace tks
