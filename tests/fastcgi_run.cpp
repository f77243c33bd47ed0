/*
 * Serves one request through a forked FastCGI process and returns the client's result. The socket
 * listens before the fork, so the client may connect before the application accepts; the kernel
 * queues the connection. Once the client has finished, the application is stopped and an
 * unsuccessful end is added to that result.
 */
#include "tests/fastcgi_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tks::e2e {

namespace {

namespace fs = std::filesystem;

/// libfcgi's client, from the Debian package libfcgi-bin.
constexpr const char* kCgiFcgi = "/usr/bin/cgi-fcgi";

/// A listening Unix socket at `path`, or -1.
int listen_at(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

/// In the child: the program with the socket as standard input. Never returns.
[[noreturn]] void start_application(const RunSetup& setup, int socket_fd) {
  std::vector<std::string> env_texts;
  for (const auto& [name, value] : setup.env) env_texts.push_back(name + "=" + value);
  // Pointers are taken only once env_texts is complete, because a growing vector moves its
  // strings, and short ones hold their text inside the object.
  std::vector<char*> envp;
  for (std::string& text : env_texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_texts = {setup.program};
  // The last argument is dropped: {"-t", "-e", "a.tks"} passes on only -t and -e.
  if (!setup.args.empty()) argv_texts.insert(argv_texts.end(), setup.args.begin(), setup.args.end() - 1);
  std::vector<char*> argv;
  for (std::string& text : argv_texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int null_fd = open("/dev/null", O_WRONLY);
  // dup2 clears close-on-exec on the copy, so the socket survives execve as descriptor 0 alone.
  if (dup2(socket_fd, 0) < 0 || null_fd < 0 || dup2(null_fd, 1) < 0 || dup2(null_fd, 2) < 0) _exit(120);
  if (chdir(setup.work_dir.c_str()) != 0) _exit(121);
  execve(setup.program.c_str(), argv.data(), envp.data());
  _exit(127);
}

}  // namespace

ProgramRun run_through_fastcgi(const RunSetup& setup, const std::string& script) {
  char pattern[] = "/tmp/tks-fcgi-XXXXXX";
  const fs::path socket_dir = mkdtemp(pattern);
  const fs::path socket_path = socket_dir / "tickard.sock";
  const int socket_fd = listen_at(socket_path);
  if (socket_fd < 0) {
    fs::remove_all(socket_dir);
    return {};
  }
  std::fflush(nullptr);
  const pid_t application = fork();
  if (application == 0) start_application(setup, socket_fd);
  // Without this copy, an application that dies early takes the listener with it, so the client
  // fails instead of waiting in a queue nobody serves.
  close(socket_fd);

  RunSetup client = setup;
  client.program = kCgiFcgi;
  client.args = {"-bind", "-connect", socket_path.string()};
  client.env["SCRIPT_FILENAME"] = script;
  ProgramRun run = run_program(client);

  int status = -1;
  if (application > 0) {
    kill(application, SIGTERM);
    waitpid(application, &status, 0);
  }
  // The raw wait status is reported: exit code 127 after a failed execve reads 32512 (127 * 256),
  // and -1 means fork or waitpid failed.
  if (application <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.err += "FastCGI server ended with wait status " + std::to_string(status) + "\n";
  }
  fs::remove_all(socket_dir);
  return run;
}

}  // namespace tks::e2e
