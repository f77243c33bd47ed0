/* The second floor of a visit: the least that any counter must do.
 *
 *   tks_floor_io <file> <width> <height> [picture file ...]
 *
 * Opens the file, takes the exclusive lock, reads it, writes it back one byte
 * longer or shorter than before (so the cut is exercised) and cuts it, then
 * writes HTTP headers and a GIF of width x height encoded by gd to standard
 * output. Plain C and plain system calls: no parsing, no layout.
 *
 * Given picture files, it is the third floor, the least that a counter
 * drawn from those pictures must do: it also breaks the time down in the
 * local zone, and reads and decodes each picture with gd before encoding. */

#include <fcntl.h>
#include <gd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

static char text[1 << 20];

static int visit_file(const char* name) {
  int fd = open(name, O_RDWR | O_CLOEXEC);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
  ssize_t n = read(fd, text, sizeof text - 1);
  if (n <= 0) return 1;
  /* Alternate between adding and dropping a trailing newline. */
  size_t length = (size_t)n;
  if (text[length - 1] == '\n' && length > 1 && text[length - 2] == '\n')
    --length;
  else
    text[length++] = '\n';
  if (pwrite(fd, text, length, 0) != (ssize_t)length) return 1;
  if (ftruncate(fd, (off_t)length) != 0) return 1;
  flock(fd, LOCK_UN);
  return close(fd);
}

static int write_picture(int width, int height) {
  gdImagePtr picture = gdImageCreate(width, height);
  if (picture == NULL) return 1;
  int colours[8];
  for (int i = 0; i < 8; ++i) colours[i] = gdImageColorAllocate(picture, 32 * i, 255 - 32 * i, 128);
  /* Digit-like strokes, so the LZW coder sees structure rather than a flat field. */
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) gdImageSetPixel(picture, x, y, colours[(x / 3 + y / 5) % 8]);
  }
  int size = 0;
  void* gif = gdImageGifPtr(picture, &size);
  if (gif == NULL) return 1;
  fputs("Cache-Control: no-cache\nContent-Type: image/gif\n\n", stdout);
  fwrite(gif, 1, (size_t)size, stdout);
  gdFree(gif);
  gdImageDestroy(picture);
  return fflush(stdout) != 0;
}

/* Reads a picture file whole and decodes it; the picture is kept, as a
 * counter keeps its pictures until it has drawn them. */
static gdImagePtr read_picture(const char* name) {
  static char bytes[1 << 16];
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return NULL;
  ssize_t size = read(fd, bytes, sizeof bytes);
  close(fd);
  return size > 0 ? gdImageCreateFromGifPtr((int)size, bytes) : NULL;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fputs("usage: tks_floor_io <file> <width> <height> [picture file ...]\n", stderr);
    return 2;
  }
  if (visit_file(argv[1]) != 0) return 1;
  if (argc > 4) {
    time_t now = time(NULL);
    struct tm local;
    if (localtime_r(&now, &local) == NULL) return 1;
  }
  for (int i = 4; i < argc; ++i) {
    if (read_picture(argv[i]) == NULL) return 1;
  }
  return write_picture(atoi(argv[2]), atoi(argv[3]));
}
