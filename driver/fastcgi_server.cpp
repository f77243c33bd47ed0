#include "driver/fastcgi_server.h"

#include <fcgiapp.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "render/picture_cache.h"
#include "script/byte_sink.h"
#include "script/environment.h"
#include "script/printer.h"
#include "script/whole_seconds.h"

namespace tks {

namespace {

/// One stream of a request (its answer or its messages to the server's log).
class FastCgiStreamSink final : public ByteSink {
 public:
  explicit FastCgiStreamSink(FCGX_Stream* stream) : stream_(stream) {}

  // The library buffers and sends records on its own. A visitor who has gone
  // makes its writes fail quietly; the visit is still counted and finished.
  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::size_t part = std::min<std::size_t>(bytes.size(), INT_MAX);
      if (FCGX_PutStr(bytes.data(), static_cast<int>(part), stream_) < 0) return;
      bytes.remove_prefix(part);
    }
  }
  void flush() override { FCGX_FFlush(stream_); }

 private:
  FCGX_Stream* stream_;
};

// What the signal handler needs; a handler can reach nothing else. Set once
// before the first request, so no visit can change them.
volatile sig_atomic_t g_stop_asked = 0;
volatile sig_atomic_t g_listen_fd = -1;

/// SIGTERM and SIGUSR1: finish the request in hand, take no other. Standard
/// input (by then /dev/null) is put in the listening socket's place, so a
/// process waiting for a connection stops waiting at once, and one busy with
/// a request finds no socket when it comes back for the next. Only this
/// process's descriptor changes: others sharing the socket go on serving.
extern "C" void ask_to_stop(int) {
  g_stop_asked = 1;
  if (g_listen_fd >= 0) dup2(STDIN_FILENO, g_listen_fd);
}

void install_stop_handler() {
  struct sigaction action = {};
  action.sa_handler = ask_to_stop;
  sigemptyset(&action.sa_mask);
  // The visit in hand goes on through the signal: its reads, writes and
  // waits for the script's lock are resumed.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGUSR1, &action, nullptr);
}

/// Moves the listening socket to a descriptor closed in every command a
/// visit starts, and gives standard input /dev/null in its place, as a
/// command started by a CGI visit has something harmless there too.
int move_listening_socket(int listen_fd) {
  const int moved = fcntl(listen_fd, F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return -1;
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) {
    close(moved);
    return -1;
  }
  dup2(null_fd, listen_fd);
  close(null_fd);
  return moved;
}

/// The C library's setting that turns off its per-size caches of freed
/// blocks. With them a serving process's heap grows by about 80 KiB with
/// every tenfold more visits, as blocks they hold keep free neighbours apart;
/// without them it stays where the first visits left it, at no cost that
/// shows. The library reads its settings only when a program starts.
constexpr std::string_view kFlatHeapSetting = "glibc.malloc.tcache_count=0";

/// Set in the environment of the restart, with the name the process had
/// before it: a process that finds it has restarted once already.
constexpr const char* kRestartMark = "TICKARD_RESTARTED";

/// Starts the program afresh, in this same process, with that setting, when
/// it is not already set; returns only when it cannot, and the process then
/// serves as it is. It does so once at most: a process whose restart did not
/// keep the setting (the C library drops it for a set-user-id or set-group-id
/// program) serves without it rather than start itself again and again. The
/// settings reach no visit: a visit and the commands it starts see the
/// request's variables alone.
void restart_with_flat_heap(const std::vector<std::string>& args) {
  if (const char* name = getenv(kRestartMark)) {
    // Started through /proc/self/exe, the process was named "exe"; it takes
    // back its own name, by which an admin finds it (pgrep, ps -C).
    prctl(PR_SET_NAME, name);
    unsetenv(kRestartMark);
    return;
  }
  // Such a program would not see the setting after the restart either.
  if (getauxval(AT_SECURE) != 0) return;
  const char* current = getenv("GLIBC_TUNABLES");
  std::string settings = current != nullptr ? current : "";
  if (settings.find(kFlatHeapSetting) != std::string::npos) return;
  if (!settings.empty()) settings += ':';
  settings += kFlatHeapSetting;
  char name[16] = {};
  if (prctl(PR_GET_NAME, name) != 0 || setenv(kRestartMark, name, 1) != 0) return;
  if (setenv("GLIBC_TUNABLES", settings.c_str(), 1) != 0) {
    unsetenv(kRestartMark);
    return;
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  unsetenv(kRestartMark);
  if (current != nullptr) {
    setenv("GLIBC_TUNABLES", current, 1);
  } else {
    unsetenv("GLIBC_TUNABLES");
  }
}

/// Where the admin sets, in the process's own environment (no visitor's), for
/// how many seconds what was learnt about a picture file is trusted.
constexpr const char* kPictureRecheckVariable = "TICKARD_PICTURE_RECHECK";

/// The admin's setting of kPictureRecheckVariable, or the default when there
/// is none; a setting that is no number of seconds in range is said so on
/// the process's standard error and the default taken.
std::int64_t picture_recheck_seconds() {
  const char* setting = getenv(kPictureRecheckVariable);
  if (setting == nullptr) return kPictureRecheckSeconds;
  const std::string_view text(setting);
  if (const std::optional<std::int64_t> seconds = read_whole_seconds(text, kMostPictureRecheckSeconds)) return *seconds;
  const std::string warning = std::string("TKS Warning: Ignoring ") + kPictureRecheckVariable + "=`" +
                              visible_text(text) + "': not a whole number of seconds from 0 to " +
                              std::to_string(kMostPictureRecheckSeconds) + "; pictures are looked at again after " +
                              std::to_string(kPictureRecheckSeconds) + " seconds.\n";
  FileDescriptorSink(STDERR_FILENO, false).write(warning);
  return kPictureRecheckSeconds;
}

/// The directory part of an absolute script name ("/" for a script at the top).
std::string directory_of(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}

/// Does nothing: caught rather than left at its default, SIGXFSZ makes a write
/// beyond the file size limit fail instead of ending the process.
extern "C" void note_file_size_signal(int) {}

/// Sees to it that SIGXFSZ never ends the process; true when it is so. A
/// handler (unlike an ignored signal) is not passed on to the commands a visit
/// starts; a signal the process was started ignoring stays ignored, as it is
/// in a CGI visit.
bool catch_file_size_signal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) != 0) return false;
  if (current.sa_handler == SIG_IGN) return true;
  struct sigaction action {};
  action.sa_handler = note_file_size_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(SIGXFSZ, &action, nullptr) == 0;
}

void answer(FCGX_Request& request, const std::vector<std::string>& args, const Clock& clock,
            const ResidentProcess& resident) {
  const VariableListEnvironment env(request.envp);
  FastCgiStreamSink out(request.out);
  FastCgiStreamSink err(request.err);
  // A server that names no script gets the answer for a script that cannot
  // be opened, as a CGI visit of an empty name does.
  const std::string script = env.get("SCRIPT_FILENAME").value_or("");
  // A CGI visit starts in its script's directory, where a script's relative
  // names (pictures, included files, commands) are looked up. The directory
  // is entered by its name on every request, not kept open for openat: a
  // deploy that renames a folder or swaps a link over it is followed at once,
  // and the commands a visit starts (a shell, any program) find their relative
  // names only through the working directory. It costs one system call.
  if (script.starts_with('/')) static_cast<void>(chdir(directory_of(script).c_str()));
  // The server may show the status as a CGI program's exit status.
  FCGX_SetExitStatus(run_script_visit(args, script, out, err, env, clock, resident), request.out);
}

}  // namespace

bool is_listening_socket(int fd) {
  int listening = 0;
  socklen_t size = sizeof listening;
  return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening != 0;
}

int serve_fastcgi(int listen_fd, const std::vector<std::string>& args, const Clock& clock) {
  restart_with_flat_heap(args);
  const int socket_fd = move_listening_socket(listen_fd);
  if (socket_fd < 0 || FCGX_Init() != 0) return kCannotServe;
  g_listen_fd = socket_fd;
  install_stop_handler();
  PictureCache pictures(kPictureCacheBytes, picture_recheck_seconds());
  // The limit is the process's own setting: a request's variables cannot change it.
  const ResidentProcess resident{&pictures, catch_file_size_signal(),
                                 command_time_limit(ProcessEnvironment().get(kCommandSecondsVariable))};
  FCGX_Request request;
  if (FCGX_InitRequest(&request, socket_fd, 0) != 0) return kCannotServe;
  while (g_stop_asked == 0 && FCGX_Accept_r(&request) >= 0) {
    // The connection must not outlive this process in a background command.
    fcntl(request.ipcFd, F_SETFD, FD_CLOEXEC);
    answer(request, args, clock, resident);
    FCGX_Finish_r(&request);
  }
  FCGX_Free(&request, 1);
  return kServedUntilAsked;
}

}  // namespace tks
