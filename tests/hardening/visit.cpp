/*
 * Starts programs in the background for tests and examines the scripts they leave behind. A
 * visit's arguments and environment are assembled first, then passed to the general fork-and-exec
 * routine, which returns at once with the process id; the caller collects the child by waiting on
 * that id. The syntax check instead runs to completion through run_program, because it needs the
 * messages as well as the status.
 */
#include "tests/hardening/visit.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/program_run.h"

namespace tks::hardening {

namespace fs = std::filesystem;

std::map<std::string, std::string> visit_environment() { return {{"PATH", "/usr/bin:/bin"}, {"TZ", "UTC"}}; }

pid_t start_visit(const fs::path& dir, const std::vector<std::string>& args,
                  const std::vector<std::string>& env) {
  std::vector<std::string> argv_text{TICKARD_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<std::string> env_text{"PATH=/usr/bin:/bin", "TZ=UTC"};
  // The sanitizers' settings reach the sanitized program, so that its reports fail the test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env_text.push_back(std::string(name) + "=" + value);
  }
  env_text.insert(env_text.end(), env.begin(), env.end());
  return start_program(dir, argv_text, env_text);
}

// The pointer arrays refer into the by-value strings and are complete before the fork, so the
// child only makes system calls. Standard error stays the test's own. A failed chdir exits with
// 126, a failed execve with 127; wait_for returns the latter as 127 << 8 = 32512.
pid_t start_program(const fs::path& dir, std::vector<std::string> argv_text, std::vector<std::string> env_text) {
  std::vector<char*> argv, envp;
  for (std::string& a : argv_text) argv.push_back(a.data());
  for (std::string& e : env_text) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  if (chdir(dir.c_str()) != 0) _exit(126);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

int wait_for(pid_t visit) {
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR tries again.
  while (waitpid(visit, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

long stored_count(const std::string& script) {
  // The leading newline ties the match to a line start, so a count on the script's very first line
  // gives -1.
  const std::string mark = "\ncount = ";
  const std::size_t at = script.rfind(mark);
  if (at == std::string::npos) return -1;
  return std::strtol(script.c_str() + at + mark.size(), nullptr, 10);
}

std::string without_count_and_stamp(const std::string& script) {
  std::istringstream lines(script);
  std::string line, kept;
  while (std::getline(lines, line)) {
    if (line.starts_with("count = ") || line.starts_with("@ ")) continue;
    kept += line + "\n";
  }
  return kept;
}

bool parses_cleanly(const fs::path& dir, const std::string& name) {
  e2e::RunSetup check;
  check.program = TICKARD_PATH;
  check.args = {"-n", "-c", name};
  check.env = visit_environment();
  check.work_dir = dir.string();
  const e2e::ProgramRun run = e2e::run_program(check);
  return run.status == 0 && run.err.empty();
}

}  // namespace tks::hardening
