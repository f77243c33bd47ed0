// Times FastCGI applications request by request, in turns, over Unix sockets.
//
//   tks_fcgi_timer ROUNDS BLOCK PARAMS SOCKET...
//
// PARAMS is a file of "NAME=value" lines, the request's parameters. Each
// round sends BLOCK requests in a row to each socket, in a shuffled order of
// sockets; the first request of each block is not counted (it pays for the
// switch between programs). Prints one line per counted request:
// "<socket index> <microseconds> <application status>". A request without a
// whole answer ends the run with status 1.
//
//   tks_fcgi_timer --count N PARAMS SOCKET
//
// Sends N requests to one socket as fast as it answers; prints nothing.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

void append_record(std::string& out, int type, const std::string& content) {
  const unsigned char header[8] = {1,
                                   static_cast<unsigned char>(type),
                                   0,
                                   1,
                                   static_cast<unsigned char>(content.size() >> 8),
                                   static_cast<unsigned char>(content.size() & 0xff),
                                   0,
                                   0};
  out.append(reinterpret_cast<const char*>(header), sizeof header);
  out += content;
}

void append_length(std::string& out, std::size_t n) {
  if (n < 128) {
    out += static_cast<char>(n);
    return;
  }
  out += static_cast<char>(0x80 | (n >> 24));
  out += static_cast<char>((n >> 16) & 0xff);
  out += static_cast<char>((n >> 8) & 0xff);
  out += static_cast<char>(n & 0xff);
}

std::string request_bytes(const std::string& params_file) {
  std::ifstream in(params_file);
  std::string params, line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    append_length(params, eq);
    append_length(params, line.size() - eq - 1);
    params += line.substr(0, eq) + line.substr(eq + 1);
  }
  std::string out;
  append_record(out, 1, std::string("\0\1\0\0\0\0\0\0", 8));  // begin: responder, no keep-alive
  append_record(out, 4, params);
  append_record(out, 4, "");
  append_record(out, 5, "");
  return out;
}

bool read_exactly(int fd, unsigned char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t got = read(fd, data, n);
    if (got <= 0) return false;
    data += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

/// One request; the application status, or -1 when the answer was not whole.
long one_request(const std::string& path, const std::string& request) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  long status = -1;
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    unsigned char header[8];
    static unsigned char content[65536 + 256];
    while (read_exactly(fd, header, 8)) {
      const std::size_t length = (header[4] << 8 | header[5]) + header[6];
      if (!read_exactly(fd, content, length)) break;
      if (header[1] == 3) {  // end of the request
        status = static_cast<long>(std::uint32_t(content[0]) << 24 | content[1] << 16 | content[2] << 8 | content[3]);
        break;
      }
    }
  }
  if (fd >= 0) close(fd);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--count") {
    const std::string request = request_bytes(argv[3]);
    for (long i = std::stol(argv[2]); i > 0; --i) {
      if (one_request(argv[4], request) < 0) return 1;
    }
    return 0;
  }
  if (argc < 5) {
    std::fputs("usage: tks_fcgi_timer ROUNDS BLOCK PARAMS SOCKET... | --count N PARAMS SOCKET\n", stderr);
    return 2;
  }
  const int rounds = std::stoi(argv[1]);
  const int block = std::stoi(argv[2]);
  const std::string request = request_bytes(argv[3]);
  std::vector<int> order;
  for (int i = 4; i < argc; ++i) order.push_back(i - 4);
  std::mt19937 random(12345);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (const int index : order) {
      for (int i = 0; i < block; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const long status = one_request(argv[4 + index], request);
        const auto micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (status < 0) return 1;
        if (i > 0) std::printf("%d %.1f %ld\n", index, micros, status);
      }
    }
  }
  return 0;
}
