#include "tests/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "tests/scoped_temp_dir.h"

namespace tks::e2e {

namespace {

namespace fs = std::filesystem;

/// A run longer than this is taken for a hang.
constexpr int kHangSeconds = 120;

std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// In the child: everything set up as asked, then the program. Never returns.
[[noreturn]] void start_program(const RunSetup& setup, int in_fd, int out_fd, int err_fd) {
  std::vector<std::string> argv_texts = {setup.program};
  argv_texts.insert(argv_texts.end(), setup.args.begin(), setup.args.end());
  std::vector<std::string> env_texts;
  for (const auto& [name, value] : setup.env) env_texts.push_back(name + "=" + value);
  std::vector<char*> argv = c_strings(argv_texts);
  std::vector<char*> envp = c_strings(env_texts);
  if (dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(120);
  if (chdir(setup.work_dir.c_str()) != 0) _exit(121);
  if (setup.file_size_limit) {
    const rlim_t limit = static_cast<rlim_t>(*setup.file_size_limit);
    const struct rlimit size_limit = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) _exit(122);
  }
  if (setup.as_other_user && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(123);
  }
  execve(setup.program.c_str(), argv.data(), envp.data());
  _exit(127);
}

/// Reads both pipes until every writer has closed them (the program and any
/// background command it left running); false when that takes too long.
bool read_until_closed(int out_fd, int err_fd, ProgramRun& run) {
  struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open_count = 2;
  const std::time_t deadline = std::time(nullptr) + kHangSeconds;
  while (open_count > 0) {
    if (std::time(nullptr) > deadline) return false;
    if (poll(fds, 2, 1000) < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  return true;
}

}  // namespace

ProgramRun run_program(const RunSetup& setup) {
  const testing::ScopedTempDir scratch("tks-run");
  const fs::path& io_dir = scratch.path();
  { std::ofstream(io_dir / "in", std::ios::binary) << setup.input; }
  const int in_fd = open((io_dir / "in").c_str(), O_RDONLY | O_CLOEXEC);
  // Pipes, not files: a file size limit of the run must not cut its output.
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) return {};
  RunSetup effective = setup;
  if (setup.as_other_user && geteuid() == 0) {
    // The build tree may lie where nobody cannot reach it; a copy beside the input can be reached.
    fs::permissions(io_dir, fs::perms(0755));
    const fs::path copy = io_dir / fs::path(setup.program).filename();
    fs::copy_file(setup.program, copy);
    fs::permissions(copy, fs::perms(0755));
    effective.program = copy.string();
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) start_program(effective, in_fd, out_pipe[1], err_pipe[1]);
  close(in_fd);
  close(out_pipe[1]);
  close(err_pipe[1]);

  ProgramRun run;
  const bool ended = read_until_closed(out_pipe[0], err_pipe[0], run);
  close(out_pipe[0]);
  close(err_pipe[0]);
  if (!ended) kill(child, SIGKILL);
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) == child && ended && WIFEXITED(wait_status)) {
    run.status = WEXITSTATUS(wait_status);
  }
  return run;
}

}  // namespace tks::e2e
