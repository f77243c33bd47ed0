#pragma once
// The script file of a visit: held through a read-only descriptor under an
// exclusive lock from the open to the close, and opened for writing only for
// the moment of the rewrite.
//
// A script run by the web server through its "#!" line is also the program
// being started for the next visit, and the system refuses to start a program
// that any process holds open for writing. Keeping the write descriptor open
// only while the new text goes in lets the next visit start meanwhile.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tks {

class ScriptFile {
 public:
  ScriptFile() = default;
  ~ScriptFile() { close(); }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  /// Opens `name` for reading, refusing what could not also be opened for
  /// reading and writing (a directory, a file without write permission for
  /// the effective ids, a read-only file system). Returns 0, or the errno
  /// that explains the refusal.
  int open(const std::string& name);

  /// Waits for the exclusive lock on the whole file. Returns 0 or an errno.
  int lock();

  /// Reads the whole file from its start. Returns 0 or an errno.
  int read_all(std::string& bytes);

  /// Replaces the file's text with `text`, in place (same inode, same
  /// permissions, the lock still held). The room is reserved before anything
  /// is overwritten, so a failure leaves the old text byte for byte as it was
  /// read. Returns nullopt on success, else the reason it failed.
  std::optional<std::string> rewrite(std::string_view text);

  /// Releases the lock and closes the file; idempotent.
  void close();

  bool is_open() const { return fd_ >= 0; }

 private:
  int open_for_writing() const;
  bool take_lock_through_write_descriptor();
  /// `size` is the file's length when it was opened for writing.
  std::optional<std::string> write_in_place(int write_fd, std::string_view text, off_t size);
  void restore_old_text(int write_fd);
  void restore_old_length(int write_fd);

  std::string name_;       ///< the path the script was opened by
  int fd_ = -1;            ///< the read-only descriptor that holds the lock; -1 when closed
  std::string old_text_;   ///< the bytes last read, to put back when a rewrite fails half-way
  dev_t held_device_ = 0;  ///< device of the file that was opened
  ino_t held_inode_ = 0;   ///< inode of the file that was opened: the rewrite goes into this one
};

}  // namespace tks
