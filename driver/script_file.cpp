#include "driver/script_file.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "script/regular_file.h"

namespace tks {

namespace {

/// How often the write open is tried again while the system starts the
/// script as a program (it holds writers off for that moment), 1 ms apart.
constexpr int kBusyRetries = 2000;

/// Why a script that nobody may start as a program is rewritten in place.
constexpr const char* kCannotBeStarted = "it cannot be started as a program";

/// Whether anyone may start a file of this mode as a program.
bool can_be_started(mode_t mode) { return (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0; }

std::string reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

/// Why `name` could not have been opened for reading and writing; 0 when it could.
int write_refusal(const std::string& name) {
  if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  // A start of this very script as a program refuses writers only for a
  // moment; the rewrite waits for that, so it is no reason to refuse now.
  return errno == ETXTBSY ? 0 : errno;
}

/// Opens the script for writing, waiting out the moments in which the system
/// starts it as a program.
int open_for_writing(const std::string& name) {
  for (int attempt = 0;; ++attempt) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ETXTBSY || attempt == kBusyRetries) return fd;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

/// A descriptor closed at the end of its scope.
struct Descriptor {
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fd;  ///< -1 when closed
};

/// Removes what a visit killed halfway through a replacement left at
/// `temporary`: only a plain file of this user with no other name, as a
/// replacement is, and that no visit holds (one that works on a file an
/// editor has since put at the script's path does not wait for this visit's
/// lock); anything else stays. False, with errno set, when it stays.
bool remove_stray(int dir_fd, const std::string& temporary) {
  struct stat st;
  if (fstatat(dir_fd, temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1) {
    errno = EEXIST;
    return false;
  }
  const Descriptor stray(openat(dir_fd, temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (stray.fd < 0) return errno == ENOENT;
  struct stat opened;
  if (fstat(stray.fd, &opened) != 0 || opened.st_ino != st.st_ino || flock(stray.fd, LOCK_EX | LOCK_NB) != 0) {
    errno = EEXIST;
    return false;
  }
  return unlinkat(dir_fd, temporary.c_str(), 0) == 0 || errno == ENOENT;
}

/// How many unpredictable names are tried when the usual one is taken.
constexpr int kFreshNameTries = 8;

/// A name for the replacement of `base` that nobody can guess ahead, for
/// when another user's file holds the usual one (a folder everyone may
/// write in); empty when the system gives no random bytes.
std::string fresh_name(const std::string& base) {
  unsigned char bytes[9];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = "." + base + ".";
  for (const unsigned char byte : bytes) name += kDigits[byte % 36];
  return name + ".tickard~";
}

/// Puts a new file under `temporary` with `make`, which must fail with EEXIST
/// when the name is taken and never follow or reuse what is there: first
/// under the usual name (clearing what a killed visit left there), then, when
/// a file that is not ours holds it, under fresh names. `temporary` is the
/// name used; false with errno set when none could be.
template <typename Make>
bool make_under_a_free_name(int dir_fd, const std::string& base, std::string& temporary, Make make) {
  temporary = ScriptFile::replacement_name(base);
  if (make(temporary)) return true;
  if (errno != EEXIST) return false;
  if (remove_stray(dir_fd, temporary)) return make(temporary);
  if (errno != EEXIST) return false;
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    temporary = fresh_name(base);
    if (temporary.empty()) return false;
    if (make(temporary)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

/// Creates the replacement, readable and writable by this user alone until it
/// is complete; -1 with errno set when it cannot. `temporary` is its name.
int create_named(int dir_fd, const std::string& base, std::string& temporary) {
  int fd = -1;
  make_under_a_free_name(dir_fd, base, temporary, [&](const std::string& name) {
    fd = openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0;
  });
  return fd;
}

/// Gives the unnamed file open as `fd` a name; false with errno set when it
/// cannot. `temporary` is the name it got.
bool link_unnamed(int fd, int dir_fd, const std::string& base, std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return make_under_a_free_name(dir_fd, base, temporary, [&](const std::string& name) {
    if (linkat(AT_FDCWD, self.c_str(), dir_fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc the descriptor itself is linked, which needs more privilege.
    return errno == ENOENT && linkat(fd, "", dir_fd, name.c_str(), AT_EMPTY_PATH) == 0;
  });
}

/// The extended attributes of `fd` (access lists, security labels) as name and value pairs.
std::optional<std::vector<std::pair<std::string, std::string>>> extended_attributes(int fd) {
  std::vector<std::pair<std::string, std::string>> attributes;
  const ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) {
    if (errno == ENOTSUP) return attributes;
    return std::nullopt;
  }
  if (size == 0) return attributes;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t listed = flistxattr(fd, names.data(), names.size());
  if (listed < 0) return std::nullopt;
  names.resize(static_cast<std::size_t>(listed));
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    const ssize_t length = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (length < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(length), '\0');
    const ssize_t read = fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (read < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(read));
    attributes.emplace_back(name, std::move(value));
  }
  std::sort(attributes.begin(), attributes.end());
  return attributes;
}

/// Whether the two files carry the same extended attributes (both none, mostly).
bool same_extended_attributes(int old_fd, int new_fd) {
  const auto old_attributes = extended_attributes(old_fd);
  const auto new_attributes = extended_attributes(new_fd);
  return old_attributes && new_attributes && *old_attributes == *new_attributes;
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
  /// `caught`: the process already turns the signal into a failed write for good.
  explicit FileSizeSignalIgnored(bool caught) : active_(!caught) {
    if (!active_) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() {
    if (active_) sigaction(SIGXFSZ, &saved_, nullptr);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  bool active_;               ///< whether the disposition was changed here
  struct sigaction saved_ {};  ///< the disposition to put back
};

/// Whether two looks at one file saw it unchanged: same file, same length,
/// written and changed at the same moments.
bool same_status(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

/// Whether two looks at one file saw the same text: same file, same length,
/// written at the same moment. A rename changes the file's change time.
bool same_text_status(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

/// Whether the file was written less than kSaveUnderWaySeconds ago (or, by
/// a clock that disagrees, that far ahead). Measured by the system's clock,
/// which set the file's time, whatever clock the visit shows.
bool written_lately(const struct stat& st) {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return true;
  const long long age = static_cast<long long>(now.tv_sec) - static_cast<long long>(st.st_mtim.tv_sec);
  return age < kSaveUnderWaySeconds && age > -kSaveUnderWaySeconds;
}

}  // namespace

int ScriptFile::open(const std::string& name) {
  close();
  return open_regular(name);
}

int ScriptFile::open_regular(const std::string& name) {
  // A script that nobody can start as a program is held for writing from the
  // start: the open is its own test of write permission, and the rewrite in
  // place needs no second descriptor. Never waits in the open: a FIFO as the
  // script is refused, not waited on.
  struct stat at_path;
  if (stat(name.c_str(), &at_path) == 0 && S_ISREG(at_path.st_mode) && !can_be_started(at_path.st_mode)) {
    const RegularFile file = open_regular_file(name, FA_READ_WRITE);
    if (file.fd < 0) return errno;
    if (!can_be_started(file.mode)) {
      hold(file, name, true);
      return 0;
    }
    // Made a program since it was looked at: held as one.
    ::close(file.fd);
  }
  const RegularFile file = open_regular_file(name);
  if (file.fd < 0) return errno;
  if (const int refusal = write_refusal(name); refusal != 0) {
    ::close(file.fd);
    return refusal;
  }
  hold(file, name, false);
  return 0;
}

void ScriptFile::hold(const RegularFile& file, const std::string& name, bool writable) {
  fd_ = file.fd;
  writable_ = writable;
  name_ = name;
  held_device_ = file.device;
  held_inode_ = file.inode;
}

int ScriptFile::lock() {
  for (;;) {
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno == EBADF && take_lock_through_write_descriptor()) continue;
      if (errno != EINTR) return errno;
    }
    if (still_at_path()) return 0;
    // The visit that held the lock replaced the file: its text is the one to count on.
    const std::string name = name_;
    close();
    if (const int error = open_regular(name); error != 0) return error;
  }
}

bool ScriptFile::still_at_path() const {
  struct stat at_path;
  // A path that cannot be looked at now is left to the rewrite to report.
  return stat(name_.c_str(), &at_path) != 0 || holds(at_path);
}

bool ScriptFile::take_lock_through_write_descriptor() {
  // Where the lock is emulated with record locks (NFS), an exclusive lock needs
  // a descriptor open for writing; there the script is held that way instead.
  const int fd = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !holds(opened)) {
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
  read_ = false;
  // Taken first: whatever anyone writes from now on shows in it at the rewrite.
  if (fstat(fd_, &read_status_) != 0) return errno;
  char buffer[65536];
  for (;;) {
    // Under the lock every visit's rewrite is done: the length seen then is the
    // whole text, and no read is spent on finding the end. A save that goes on
    // meanwhile changes the status, and the rewrite then leaves the file alone.
    if (static_cast<off_t>(bytes.size()) == read_status_.st_size) break;
    const ssize_t n = pread(fd_, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  old_text_ = bytes;
  read_ = true;
  return 0;
}

std::optional<std::string> ScriptFile::why_leave_alone() const {
  struct stat at_path;
  // A path that cannot be looked at now is left to the rewrite to report.
  if (stat(name_.c_str(), &at_path) != 0) return std::nullopt;
  if (!holds(at_path)) return std::string("another file took its place while it was read");
  if (!same_status(at_path, read_status_)) return std::string("it was changed while it was read");
  // An editor or upload that has cut the file and not yet written the new text.
  if (read_status_.st_size == 0 && written_lately(read_status_)) {
    return std::string("it is empty and was written less than ") + std::to_string(kSaveUnderWaySeconds) +
           " seconds ago: a save may be under way";
  }
  return std::nullopt;
}

std::optional<std::string> ScriptFile::why_leave_alone(int write_fd) const {
  struct stat now;
  if (fstat(write_fd, &now) != 0) return std::nullopt;
  if (!holds(now)) return std::string("another file took its place while it was read");
  if (!same_status(now, read_status_)) return std::string("it was changed while it was read");
  return std::nullopt;
}

std::string ScriptFile::replacement_name(std::string_view base_name) {
  return "." + std::string(base_name) + ".tickard~";
}

RewriteResult ScriptFile::rewrite(std::string_view text) {
  RewriteResult result;
  if (fd_ < 0 || !read_) {
    result.failure = fd_ < 0 ? "it is not open" : "it was not read";
    return result;
  }
  result.left_alone = why_leave_alone();
  if (result.left_alone) return result;
  const FileSizeSignalIgnored size_signal_ignored(file_size_signal_caught_);
  if (writable_) {
    result.why_in_place = kCannotBeStarted;
    result.failure = rewrite_in_place(text, result.left_alone);
    return result;
  }
  struct stat old, at_path;
  std::optional<std::string> refusal;
  if (fstat(fd_, &old) != 0) {
    refusal = reason("it cannot be looked at", errno);
  } else if (lstat(name_.c_str(), &at_path) != 0) {
    refusal = reason("its path cannot be looked at", errno);
  } else {
    refusal = replacement_refusal(old, at_path);
  }
  if (!refusal) refusal = replace(text, old, result.left_alone);
  if (result.left_alone) return result;
  if (!refusal) {
    result.way = RewriteWay::kReplaced;
    return result;
  }
  result.why_in_place = *refusal;
  result.failure = rewrite_in_place(text, result.left_alone);
  return result;
}

std::optional<std::string> ScriptFile::replacement_refusal(const struct stat& old,
                                                           const struct stat& at_path) const {
  // A new file in its place would turn the link into a file of its own.
  if (S_ISLNK(at_path.st_mode)) return std::string("its name is a symbolic link");
  if (!holds(at_path)) {
    return std::string("another file is at its path");
  }
  // Only a start of the script as a program is refused while it is open for
  // writing; a script that cannot be started keeps the cheaper rewrite, which
  // on most file systems does not have to push the new text to the disk first.
  if (!can_be_started(old.st_mode)) return std::string(kCannotBeStarted);
  // The other names would keep the old text.
  if (old.st_nlink > 1) return std::string("it has other hard links");
  // A new file would belong to this user.
  if (old.st_uid != geteuid()) return std::string("it belongs to another user");
  return std::nullopt;
}

std::optional<std::string> ScriptFile::replace(std::string_view text, const struct stat& old,
                                               std::optional<std::string>& left_alone) {
  const std::size_t slash = name_.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : name_.substr(0, slash);
  const std::string base = slash == std::string::npos ? name_ : name_.substr(slash + 1);
  const Descriptor dir(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return reason("its directory cannot be opened", errno);
  std::string temporary;

  // Unnamed until it is complete where the file system allows it.
  Descriptor file(openat(dir.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  bool named = false;
  if (file.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return reason("the directory takes no new file", errno);
    }
    file.fd = create_named(dir.fd, base, temporary);
    if (file.fd < 0) return reason("the directory takes no new file", errno);
    named = true;
  }
  // Held shared until it has taken the path, so that no other visit takes it
  // for a leftover and removes it.
  flock(file.fd, LOCK_SH);
  // Whatever fails from here on leaves the path as it was and no file behind.
  const auto give_up = [&](std::string why) {
    file.reset();
    if (named) unlinkat(dir.fd, temporary.c_str(), 0);
    return why;
  };
  if (!write_at_start(file.fd, text)) return give_up(reason("writing the new file failed", errno));
  struct stat made;
  if (fstat(file.fd, &made) != 0) return give_up(reason("the new file cannot be looked at", errno));
  // The group first: a change of group clears the set-id bits.
  if (made.st_gid != old.st_gid && fchown(file.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    return give_up(reason("the new file cannot have the old file's group", errno));
  }
  if (fchmod(file.fd, old.st_mode & 07777) != 0)
    return give_up(reason("the new file cannot have the old file's mode", errno));
  if (fstat(file.fd, &made) != 0) return give_up(reason("the new file cannot be looked at", errno));
  if (made.st_mode != old.st_mode || made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
    return give_up("the new file would not have the old file's owner and mode");
  }
  if (!same_extended_attributes(fd_, file.fd)) {
    return give_up("the new file would not have the old file's extended attributes");
  }
  if (!named && !link_unnamed(file.fd, dir.fd, base, temporary))
    return give_up(reason("naming the new file failed", errno));
  named = true;
  // The new text starts on its way to the disk now, as ext4 would start it
  // within the rename of a file over another: that rename then takes no
  // longer than the exchange below, which would not start it.
  sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  // A reader holds the lock on from here: it does not keep a start of the script from running.
  const Descriptor held(openat(dir.fd, temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (held.fd >= 0) flock(held.fd, LOCK_SH);
  // Closed before it takes the script's place: a start of the script is never refused.
  if (::close(std::exchange(file.fd, -1)) != 0) return give_up(reason("closing the new file failed", errno));
  // One visit at a time puts a new file at a path of this directory: a visit
  // that holds the lock of a file an editor has since replaced does not wait
  // for the visits of the new one, and the exchanges of two could cross.
  const Descriptor listing(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (listing.fd >= 0) {
    while (flock(listing.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // The last look before the new file takes the path: a save since the read stands.
  left_alone = why_leave_alone();
  if (left_alone) return give_up(*left_alone);
  struct stat still;
  if (fstatat(dir.fd, base.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0 || !holds(still)) {
    return give_up("another file is at its path");
  }
  // Exchanged rather than renamed over it, so that the old file is still at
  // hand: a save that came in the instant since the last look goes back.
  if (renameat2(dir.fd, temporary.c_str(), dir.fd, base.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      return give_up(reason("the new file cannot take the old one's place", errno));
    }
    // A file system that cannot exchange two names: the last look stands.
    if (renameat(dir.fd, temporary.c_str(), dir.fd, base.c_str()) != 0) {
      return give_up(reason("the new file cannot take the old one's place", errno));
    }
    return std::nullopt;
  }
  // A save in place that found the old file at the path just before the
  // exchange may still be waiting to cut it, behind the exchange's hold on
  // it: a change to the same mode waits in that same line, after it.
  fchmod(fd_, old.st_mode & 07777);
  struct stat swapped;
  if (fstatat(dir.fd, temporary.c_str(), &swapped, AT_SYMLINK_NOFOLLOW) == 0 && holds(swapped) &&
      same_text_status(swapped, read_status_)) {
    unlinkat(dir.fd, temporary.c_str(), 0);
    return std::nullopt;
  }
  if (renameat2(dir.fd, temporary.c_str(), dir.fd, base.c_str(), RENAME_EXCHANGE) != 0) {
    // The save stays under the new file's name; the path shows this visit's text.
    left_alone = "it was changed while it was replaced; the saved text is at " + temporary;
    return left_alone;
  }
  left_alone = "it was changed while it was read";
  return give_up(*left_alone);
}

std::optional<std::string> ScriptFile::rewrite_in_place(std::string_view text,
                                                        std::optional<std::string>& left_alone) {
  // Give up the processor first, so the few system calls below start on a
  // fresh time slice: a process put aside while it holds the write descriptor
  // is what stretches the window in which a start would fail, and one put
  // aside between its last look and its write, the window in which a save in
  // place would be mixed with its text.
  sched_yield();
  int write_fd = fd_;
  if (!writable_) {
    write_fd = open_for_writing(name_);
    if (write_fd < 0) return reason("cannot open it for writing", errno);
  }
  // The last look before the first byte goes in: an editor that has cut the
  // file since the read is writing its own text into it.
  left_alone = why_leave_alone(write_fd);
  std::optional<std::string> failure;
  if (!left_alone) failure = write_in_place(write_fd, text, read_status_.st_size, left_alone);
  if (write_fd != fd_ && ::close(write_fd) != 0 && !failure && !left_alone) {
    failure = reason("closing it after the write failed", errno);
  }
  return failure;
}

std::optional<std::string> ScriptFile::write_in_place(int write_fd, std::string_view text, off_t size,
                                                      std::optional<std::string>& left_alone) {
  const off_t new_size = static_cast<off_t>(text.size());
  if (new_size > size) {
    const int error = reserve_room(write_fd, new_size);
    if (error != 0) {
      // An emulated reservation may have grown the file before it failed.
      restore_old_length(write_fd);
      return reason("no room for the new text", error);
    }
    // The reservation may wait for the disk: one more look right before the
    // first byte. It changed the file's times itself, and an emulated one its
    // length, so only a length of neither kind tells of a save.
    struct stat now;
    if (fstat(write_fd, &now) == 0 && now.st_size != size && now.st_size != new_size) {
      left_alone = "it was changed while it was read";
      return std::nullopt;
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

void ScriptFile::close() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  writable_ = false;
  read_ = false;
}

}  // namespace tks
