#pragma once
// The script file of a visit: held through one descriptor under an exclusive
// lock from the open to the close, and rewritten by replacing it with a new
// file wherever that keeps everything the old file had.
//
// A script run by the web server through its "#!" line is also the program
// being started for the next visit, and the system refuses to start a program
// that any process holds open for writing. Such a script is held read-only,
// and a replacement is written as a new file beside it and renamed over it
// once complete and closed, so no descriptor of the file at the path is ever
// open for writing. A script without execute permission cannot be started: it
// is held for reading and writing from the open and rewritten in place through
// that descriptor. So is one where a new file would differ from the old one
// (another owner, other links, a symbolic link at the path) or the directory
// does not allow it; a write descriptor is then held only while the new text
// goes in.
//
// Editors and upload tools often save in place without any lock: they cut the
// file and then write it. A visit therefore writes only while the file at the
// path is still the one it read, unchanged; otherwise it leaves the file alone
// and the save stands.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "script/regular_file.h"

namespace tks {

/// How a rewrite put the new text at the script's path.
enum class RewriteWay {
  kReplaced,  ///< a new file renamed over the old one
  kInPlace,   ///< the old file overwritten and cut
};

struct RewriteResult {
  RewriteWay way = RewriteWay::kInPlace;
  std::string why_in_place;              ///< why the file was not replaced; empty when it was
  std::optional<std::string> failure{};  ///< why the rewrite failed; the old text is then as it was
  /// Why nothing was written: someone else changed or replaced the file since
  /// it was read, or it is empty from a save under way. Not a failure: the
  /// file holds what that someone put there.
  std::optional<std::string> left_alone{};
};

/// How long an empty script counts as a save under way after it was last
/// written: a visit then leaves it empty. Once it has not been written for
/// this long, the first visit turns it into a counter.
inline constexpr int kSaveUnderWaySeconds = 10;

class ScriptFile {
 public:
  /// `file_size_signal_caught`: the process turns SIGXFSZ into a failed write
  /// for good (a resident process does), so a rewrite need not set it aside.
  explicit ScriptFile(bool file_size_signal_caught = false)
      : file_size_signal_caught_(file_size_signal_caught) {}
  ~ScriptFile() { close(); }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  /// Opens `name` for reading without ever waiting (a FIFO), refusing what is
  /// not a regular file and what could not also be opened for writing (no
  /// write permission for the effective ids, a read-only file system).
  /// Returns 0, or the errno that explains the refusal: EISDIR for a
  /// directory, ENXIO for any other kind of file that is not a regular one.
  int open(const std::string& name);

  /// Waits for the exclusive lock on the whole file. When a visit that held
  /// the lock meanwhile replaced the file, the file now at the path is opened
  /// and locked instead, so a visit always reads the newest text. Returns 0,
  /// or an errno; the file is closed when the new file could not be opened.
  int lock();

  /// Reads the whole file from its start. Returns 0 or an errno.
  int read_all(std::string& bytes);

  /// Puts `text` at the script's path in place of the text last read, by
  /// replacement where the script can be started as a program and a new file
  /// keeps its mode, owner, group, links and extended attributes and the
  /// directory allows it, else in place. Either
  /// way a failure leaves the old text byte for byte as it was read. Writes
  /// nothing (`left_alone`) when the file at the path is no longer the one
  /// read or was changed since (device, inode, size, modification and change
  /// time), or when it was read empty and was written less than
  /// kSaveUnderWaySeconds ago.
  RewriteResult rewrite(std::string_view text);

  /// Releases the lock and closes the file; idempotent.
  void close();

  bool is_open() const { return fd_ >= 0; }

  /// The name a replacement of the script named `base_name` is written under
  /// until it is renamed over the script: hidden, and without the script's
  /// ending, so that a web server neither runs nor lists it. Only the visit
  /// holding the script's lock uses it, so a file found there is one left by
  /// a visit killed halfway.
  static std::string replacement_name(std::string_view base_name);

 private:
  int open_regular(const std::string& name);
  void hold(const RegularFile& file, const std::string& name, bool writable);
  /// Whether `st` is the status of the held file.
  bool holds(const struct stat& st) const { return st.st_dev == held_device_ && st.st_ino == held_inode_; }
  /// Whether the path still names the held file.
  bool still_at_path() const;
  /// Why the file must not be written now; nullopt when it may.
  std::optional<std::string> why_leave_alone() const;
  /// Why the file `write_fd` must not be written now; nullopt when it may.
  std::optional<std::string> why_leave_alone(int write_fd) const;
  bool take_lock_through_write_descriptor();
  /// Why the file must be rewritten in place; nullopt when it may be replaced.
  std::optional<std::string> replacement_refusal(const struct stat& old, const struct stat& at_path) const;
  /// Replaces the file; nullopt on success, else why it was not replaced
  /// (the path is then untouched). Sets `left_alone` when the file changed.
  std::optional<std::string> replace(std::string_view text, const struct stat& old,
                                     std::optional<std::string>& left_alone);
  /// Names the new file open as `fd` for the rename; false with errno set when it cannot.
  bool name_new_file(int fd, int dir_fd, bool unnamed, const std::string& base, std::string& temporary) const;
  /// Rewrites in place, through the descriptor held since the open when it
  /// allows writing. Sets `left_alone` when the file changed.
  std::optional<std::string> rewrite_in_place(std::string_view text, std::optional<std::string>& left_alone);
  /// `size` is the file's length when it was read. Sets `left_alone` when it changed.
  std::optional<std::string> write_in_place(int write_fd, std::string_view text, off_t size,
                                            std::optional<std::string>& left_alone);
  void restore_old_text(int write_fd);
  void restore_old_length(int write_fd);

  std::string name_;       ///< the path the script was opened by
  int fd_ = -1;            ///< the descriptor that holds the lock; -1 when closed
  bool writable_ = false;  ///< fd_ is open for writing too: the script cannot be started as a program
  bool read_ = false;       ///< read_status_ is the status of the text last read
  struct stat read_status_ {};  ///< the file's status just before the text was last read
  bool file_size_signal_caught_ = false;  ///< see the constructor
  std::string old_text_;   ///< the bytes last read, to put back when a rewrite fails half-way
  dev_t held_device_ = 0;  ///< device of the file that was opened
  ino_t held_inode_ = 0;   ///< inode of the file that was opened: the rewrite replaces this one
};

}  // namespace tks
