#pragma once
// Visits of one counter started as a web server starts them, for the tests
// that load, kill and starve the program: started without waiting, so that a
// test can run many at once or kill one at any moment.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/scoped_temp_dir.h"

namespace tks::hardening {

using testing::ScopedTempDir;

/// The environment a test visit runs with: PATH and TZ=UTC.
std::map<std::string, std::string> visit_environment();

/// Starts tickard with `args` in `dir`, with PATH, TZ=UTC and `env` ("NAME=value"
/// entries) as its environment and its output thrown away. Returns its process id.
pid_t start_visit(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {});

/// Starts the program `argv_text[0]` with the arguments after it and exactly
/// the environment `env_text` in `dir`, its output thrown away. Returns its process id.
pid_t start_program(const std::filesystem::path& dir, std::vector<std::string> argv_text,
                    std::vector<std::string> env_text);

/// Waits for `visit` and returns its raw wait status.
int wait_for(pid_t visit);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

/// The count stored in a script: the number on its last "count = " line; -1 when there is none.
long stored_count(const std::string& script);

/// The script without its stamp line and its count line, which every visit may change.
std::string without_count_and_stamp(const std::string& script);

/// Whether the script reads without a single message: tickard -n -c on it.
bool parses_cleanly(const std::filesystem::path& dir, const std::string& name);

}  // namespace tks::hardening
