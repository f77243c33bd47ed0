#pragma once
// A character stream with push-back. Pushed-back characters belong to their
// stream, so they survive while an included file is being read.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tks {

class CharStream {
 public:
  virtual ~CharStream() = default;
  /// The next byte (0..255), or -1 at the end. Pushed-back bytes come first, last in first out.
  int get() {
    if (!pending_.empty()) {
      const int c = pending_.back();
      pending_.pop_back();
      return c;
    }
    return read_byte();
  }
  /// Pushes one byte back; any number may be pending. -1 is ignored.
  void unget(int c) {
    if (c >= 0) pending_.push_back(c);
  }

 protected:
  virtual int read_byte() = 0;

 private:
  std::vector<int> pending_;  ///< pushed-back bytes, the next one last
};

/// A stream over text held in memory.
class StringCharStream : public CharStream {
 public:
  explicit StringCharStream(std::string text) : text_(std::move(text)) {}

 protected:
  int read_byte() override {
    if (next_ >= text_.size()) return -1;
    return static_cast<unsigned char>(text_[next_++]);
  }

 private:
  std::string text_;   ///< the whole text
  size_t next_ = 0;    ///< index of the next byte to read
};

/// A stream over an open file, closed when the stream goes.
class FileCharStream : public CharStream {
 public:
  /// Reads at most `limit` bytes: a file that grows while it is read still ends.
  explicit FileCharStream(std::FILE* file, std::uint64_t limit = UINT64_MAX) : file_(file), left_(limit) {}
  ~FileCharStream() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  FileCharStream(const FileCharStream&) = delete;
  FileCharStream& operator=(const FileCharStream&) = delete;

 protected:
  int read_byte() override {
    if (left_ == 0) return -1;
    --left_;
    return std::getc(file_);
  }

 private:
  std::FILE* file_;     ///< owned
  std::uint64_t left_;  ///< bytes still to be read
};

}  // namespace tks
