// Times whole visits: starts each program of a list in turn, round after
// round, so that every program sees the same machine load, and prints one
// line per start: "<label> <microseconds> <peak resident KiB> <exit status>".
//
//   tks_visit_timer <rounds> <list file>
//
// Each line of the list file is a label followed by the program and its
// arguments, separated by tabs. A line whose program is "--fresh" names a
// source and a target file first: the target is overwritten with the source
// before each start, outside the timed span, so that a script rewritten by
// one visit is back at its size for the next. Standard input and output are
// /dev/null; the programs run in the current directory.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

/// Starts `c` once and waits for it; prints its line.
bool time_one(const Command& c, posix_spawn_file_actions_t* actions) {
  if (!c.fresh_source.empty()) {
    std::error_code error;
    std::filesystem::copy_file(c.fresh_source, c.fresh_target,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "%s: %s\n", c.fresh_target.c_str(), error.message().c_str());
      return false;
    }
  }
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const double start = now_us();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const double elapsed = now_us() - start;
  std::printf("%s %.1f %ld %d\n", c.label.c_str(), elapsed, usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tks_visit_timer <rounds> <list file>\n", stderr);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const std::vector<Command> commands = read_commands(argv[2]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int r = 0; r < rounds; ++r) {
    // The order turns each round, so no program always follows the same one.
    for (size_t i = 0; i < commands.size(); ++i) {
      if (!time_one(commands[(i + r) % commands.size()], &actions)) return 1;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return 0;
}
