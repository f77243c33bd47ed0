// Times whole visits: each round starts every program of a list `block`
// times in a row, the programs in a shuffled order, so that all of them see
// the same machine load; prints a line per start: "<label> <microseconds>
// <exit status>". The first start of each block is not reported: part of
// what the system spends on a process (freeing its memory, for one) lands on
// the process after it, so only a start that follows its own program pays
// for itself alone.
//
//   tks_visit_timer <rounds> <list file> [block, default 1]
//   tks_visit_timer --peak-memory <list file>
//
// With --peak-memory each program runs once more, untimed, and the line is
// "<label> <peak resident KiB>": the high-water mark of the program's own
// memory, read from the kernel as the program ends. (What wait4 reports
// counts the memory of the process that started it too.)
//
// Each line of the list file is a label followed by the program and its
// arguments, separated by tabs. A line whose program is "--fresh" names a
// source and a target file first: the target is overwritten with the source
// before each start, outside the timed span, so that a script rewritten by
// one visit is back at its size for the next. Standard input and output are
// /dev/null; the programs run in the current directory.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string label;              ///< the name printed with each time
  std::vector<std::string> argv;  ///< the program and its arguments
  std::string fresh_source;       ///< copied over fresh_target before each start; empty for none
  std::string fresh_target;       ///< the file put back before each start
};

std::vector<Command> read_commands(const char* path) {
  std::vector<Command> commands;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Command c;
    std::getline(fields, c.label, '\t');
    for (std::string arg; std::getline(fields, arg, '\t');) c.argv.push_back(arg);
    if (c.argv.size() > 3 && c.argv[0] == "--fresh") {
      c.fresh_source = c.argv[1];
      c.fresh_target = c.argv[2];
      c.argv.erase(c.argv.begin(), c.argv.begin() + 3);
    }
    if (!c.argv.empty()) commands.push_back(std::move(c));
  }
  return commands;
}

double now_us() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/// Puts the fresh copy of the target in place, when the command has one.
bool refresh(const Command& c) {
  if (c.fresh_source.empty()) return true;
  std::error_code error;
  std::filesystem::copy_file(c.fresh_source, c.fresh_target,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) std::fprintf(stderr, "%s: %s\n", c.fresh_target.c_str(), error.message().c_str());
  return !error;
}

std::vector<char*> argv_of(const Command& c) {
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

/// Starts `c` once and waits for it; prints its line when `report`.
bool time_one(const Command& c, posix_spawn_file_actions_t* actions, bool report) {
  if (!refresh(c)) return false;
  std::vector<char*> argv = argv_of(c);
  const double start = now_us();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  const double elapsed = now_us() - start;
  if (report)
    std::printf("%s %.1f %d\n", c.label.c_str(), elapsed,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return true;
}

/// VmHWM of a process that is still alive, in KiB; -1 when unreadable.
long high_water_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

/// Runs `c` once under ptrace, stopping it as it exits to read its memory's
/// high-water mark; prints "<label> <KiB>".
bool measure_peak(const Command& c) {
  if (!refresh(c)) return false;
  std::vector<char*> argv = argv_of(c);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at the start of the new program
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  long kib = -1;
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int pass_on = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      kib = high_water_kib(pid);
      pass_on = 0;
    }
    ptrace(PTRACE_CONT, pid, nullptr, pass_on);
  }
  std::printf("%s %ld\n", c.label.c_str(), kib);
  return kib >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs(
        "usage: tks_visit_timer <rounds> <list file> [block]\n       tks_visit_timer --peak-memory <list "
        "file>\n",
        stderr);
    return 2;
  }
  if (std::string(argv[1]) == "--peak-memory") {
    for (const Command& c : read_commands(argv[2])) {
      if (!measure_peak(c)) return 1;
    }
    return 0;
  }
  const int rounds = std::atoi(argv[1]);
  const std::vector<Command> commands = read_commands(argv[2]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const int block = argc == 4 ? std::max(std::atoi(argv[3]), 1) : 1;
  // A fresh order each round, so that no program always follows the same
  // one; the seed is fixed, so a run can be repeated.
  std::mt19937 shuffler(1);
  std::vector<size_t> order(commands.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int r = 0; r < rounds; ++r) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (size_t i : order) {
      for (int b = 0; b < block; ++b) {
        if (!time_one(commands[i], &actions, block == 1 || b > 0)) return 1;
      }
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return 0;
}
