// libfcgi can open a TCP socket of its own from a "host:port" name, and for
// that its socket code refers to the C library's host name lookup. tickard
// never asks it to: a resident tickard serves the socket it was started on.
// In a static program the C library's lookup would bring its warning that it
// needs the shared libraries at run time; this one answers that no host name
// is ever found, which is the truth for this program.

#include <netdb.h>

extern "C" struct hostent* gethostbyname(const char* /*name*/) {
  h_errno = HOST_NOT_FOUND;
  return nullptr;
}
