#pragma once
// One end-to-end case: a script file, a command line, an environment and
// standard input, and everything the run must give back.
//
// Texts may hold placeholders, filled in for each run:
//   {tickard}       path of the built tickard (for "#!" lines)
//   {countdown}     path of the built countdown
//   {dir}           the case's working directory (its canonical path)
//   {stamp}         the stamp line of the run's day in UTC, without its newline
//   {stamp:SECONDS} the same for the run's time plus SECONDS (may be negative)
//   {date:SECONDS}  the HTTP date of the run's time plus SECONDS, as picture headers write it
//   {year}          the run's year in UTC

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tks::e2e {

/// Name of the script file each case runs on, in its working directory.
inline constexpr const char* kScriptName = "script.tks";

struct E2eCase {
  std::string name{};
  std::optional<std::string> script{};         ///< text of script.tks; nullopt: there is no such file
  std::vector<std::string> args{};             ///< tickard's arguments
  /// The script itself is the program, started by the system through its "#!" line; `args` follow it.
  bool direct = false;
  std::map<std::string, std::string> env{};    ///< besides PATH and TZ=UTC (a case may set TZ itself)
  std::string input{};                         ///< standard input
  std::map<std::string, std::string> given{};  ///< further files put in the working directory first
  int status = 0;                              ///< expected exit status
  std::string out{};                           ///< expected standard output, exactly
  /// When not empty, `out` is only what comes before a GIF, and the rest of standard output must be
  /// a GIF that decodes to these rows of pixels: '#' a dark pixel, '.' a light one.
  std::vector<std::string> gif{};
  std::string err{};                           ///< expected standard error, exactly
  std::optional<std::string> rewritten{};      ///< script.tks afterwards; nullopt: byte for byte as before
  std::map<std::string, std::string> files{};  ///< further files the run must leave (waited for a while)
  bool no_other_files = false;                 ///< the run leaves no file besides the script, `given` and `files`
  unsigned script_mode = 0644;                 ///< permissions of script.tks
  bool script_is_directory = false;            ///< script.tks is a directory
  bool as_other_user = false;                  ///< run with the ids of nobody when the tests run as root
  std::optional<long> file_size_limit{};       ///< largest file tickard may write
  bool out_is_default_output = false;          ///< expect, instead of `out`, what a missing script gets
};

/// Runs one case in a fresh temporary directory and checks every expectation.
void run_case(const E2eCase& c);

/// Fills in the placeholders of `text` for a run at `now` in `dir`.
std::string expand(const std::string& text, long now, const std::string& dir);

/// The whole content of the file at `path` (empty when it cannot be read).
std::string read_file(const std::filesystem::path& path);

/// The environment every run starts from: PATH, TZ=UTC, then the case's own.
std::map<std::string, std::string> base_environment(const std::map<std::string, std::string>& extra);

}  // namespace tks::e2e
