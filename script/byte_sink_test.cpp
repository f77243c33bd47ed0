/*
 * Checks number formatting in memory, then buffering, order and failure on real descriptors, with
 * ScratchFile showing what has reached the file so far.
 */
#include "script/byte_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tks {
namespace {

/// A temporary file to write through a descriptor and read back.
class ScratchFile {
 public:
  ScratchFile() {
    char name[] = "/tmp/byte_sink_test.XXXXXX";
    fd_ = mkstemp(name);
    // The open descriptor keeps the nameless file alive, so it vanishes on close even if a test
    // fails.
    unlink(name);
  }
  ~ScratchFile() { close(fd_); }
  int fd() const { return fd_; }
  std::string contents() const {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
      // Reading at an explicit offset leaves the shared file position alone, so a look between two
      // writes does not move where the sink writes next.
      const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
      if (n <= 0) return text;
      text.append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }

 private:
  int fd_ = -1;
};

TEST(ByteSink, WritesTextCharactersAndNumbersUnchanged) {
  StringSink sink;
  sink << "a" << std::string("b") << std::string_view("c") << '\0' << 'd' << -42 << 7u
       << std::numeric_limits<std::int64_t>::min() << std::numeric_limits<std::uint64_t>::max();
  // The length 9 is given because the embedded NUL would otherwise end the text after "abc".
  EXPECT_EQ(sink.str(), std::string("abc\0d-427", 9) + "-9223372036854775808" + "18446744073709551615");
  sink.clear();
  sink << 0;
  EXPECT_EQ(sink.str(), "0");
}

TEST(FileDescriptorSink, BufferedBytesLeaveOnFlushAndInOrder) {
  ScratchFile file;
  FileDescriptorSink sink(file.fd(), true);
  sink << "head ";
  EXPECT_EQ(file.contents(), "");
  // Larger than the buffer: what waits goes first, then the large piece.
  const std::string large(200 * 1024, 'x');
  sink << large << " tail";
  sink.flush();
  EXPECT_EQ(file.contents(), "head " + large + " tail");
}

TEST(FileDescriptorSink, UnbufferedBytesLeaveAtOnce) {
  ScratchFile file;
  FileDescriptorSink sink(file.fd(), false);
  sink << "message " << 1 << '\n';
  EXPECT_EQ(file.contents(), "message 1\n");
}

TEST(FileDescriptorSink, ARefusedWriteLosesTheBytesAndNothingElse) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[1]);  // a descriptor that cannot be written any more
  // Writing to a closed descriptor fails with EBADF, without the SIGPIPE that a pipe with no
  // reader would raise.
  FileDescriptorSink sink(ends[1], false);
  sink << "lost";
  sink.flush();
  close(ends[0]);
  SUCCEED();
}

}  // namespace
}  // namespace tks
