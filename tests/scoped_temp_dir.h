#pragma once
// A scratch directory for one test, shared by every test that needs files.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tks::testing {

/// A fresh directory under the system's temporary directory, removed with
/// everything in it when the object goes. Its path is canonical, so tests
/// may compare it with paths the program resolved itself.
class ScopedTempDir {
 public:
  /// `prefix` names the directory after its test, to tell leftovers apart;
  /// `mode` opens it to runs with other ids where a test needs that.
  explicit ScopedTempDir(std::string_view prefix = "tks",
                         std::filesystem::perms mode = std::filesystem::perms::owner_all) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = std::filesystem::canonical(pattern);
    std::filesystem::permissions(path_, mode);
  }
  ~ScopedTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  /// The directory itself, without a trailing "/".
  const std::filesystem::path& path() const { return path_; }
  /// A name inside the directory.
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  /// A name inside the directory, as a string.
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace tks::testing
