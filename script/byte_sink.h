#pragma once
// Where the response and the diagnostics go. Deliberately not std::ostream:
// the first standard stream of a process makes the C++ runtime build its
// whole locale, and for a counter that starts afresh on every page view that
// set-up cost more than parsing, rewriting and drawing together.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace tks {

/// A destination for bytes, which it passes on unchanged.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  /// Appends `bytes`. A destination that refuses them loses them, as a
  /// standard stream in a failed state does; the visit goes on.
  virtual void write(std::string_view bytes) = 0;
  /// Passes on whatever is still buffered.
  virtual void flush() {}

  ByteSink& operator<<(std::string_view text) {
    write(text);
    return *this;
  }
  ByteSink& operator<<(char c) {
    write(std::string_view(&c, 1));
    return *this;
  }
  /// A number in decimal.
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) ByteSink& operator<<(Number number) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    return *this;
  }
};

/// Keeps everything in memory: what a test hands in to capture output.
class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  /// Everything written so far.
  const std::string& str() const { return text_; }
  /// Forgets what was written, so a test can look at what comes next alone.
  void clear() { text_.clear(); }

 private:
  std::string text_;  ///< the bytes written, in order
};

/// An open file descriptor such as standard output or standard error.
class FileDescriptorSink final : public ByteSink {
 public:
  /// Unbuffered, every write goes out at once, so messages keep their order
  /// with what other processes write to the same place.
  FileDescriptorSink(int fd, bool buffered) : fd_(fd), buffered_(buffered) {}
  ~FileDescriptorSink() override { flush(); }
  FileDescriptorSink(const FileDescriptorSink&) = delete;
  FileDescriptorSink& operator=(const FileDescriptorSink&) = delete;

  void write(std::string_view bytes) override;
  void flush() override;

 private:
  /// Writes all of `bytes`, through short writes and interruptions; gives up
  /// for good on the first real error.
  void write_out(std::string_view bytes);

  int fd_;               ///< where the bytes go
  bool buffered_;        ///< whether bytes wait in pending_ until flush()
  bool failed_ = false;  ///< a write failed; later bytes are dropped
  std::string pending_;  ///< bytes written but not yet passed on
};

}  // namespace tks
