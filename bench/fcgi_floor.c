/* The floor of a resident visit: a FastCGI program built as tickard's
 * resident mode is (the same library, the same loop), doing per request the
 * least that any counter must do.
 *
 *   tks_fcgi_floor <file> <width> <height> [picture.gif]
 *                                          (a listening socket as standard input)
 *
 * For every request: opens the file, takes the exclusive lock, reads it,
 * writes it back one byte longer or shorter than before and cuts it, then
 * answers with HTTP headers and a GIF of width x height encoded by gd: a
 * pattern of eight colours, or, given a picture of that size, the picture's
 * own colours and pixels, set one by one as the pattern's are. LZW codes a
 * regular pattern in far fewer, cheaper steps than a counter's digits, so
 * only the second encodes what a counter showing that picture must. */

#include <fcgiapp.h>
#include <fcntl.h>
#include <gd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

static char text[1 << 20];

static int visit_file(const char* name) {
  int fd = open(name, O_RDWR | O_CLOEXEC);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
  ssize_t n = read(fd, text, sizeof text - 1);
  if (n <= 0) return 1;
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

static gdImagePtr draw_picture(int width, int height, gdImagePtr model) {
  gdImagePtr picture = gdImageCreate(width, height);
  if (picture == NULL) return NULL;
  if (model != NULL) {
    for (int i = 0; i < gdImageColorsTotal(model); ++i)
      gdImageColorAllocate(picture, gdImageRed(model, i), gdImageGreen(model, i), gdImageBlue(model, i));
    gdImageColorTransparent(picture, gdImageGetTransparent(model));
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) gdImageSetPixel(picture, x, y, model->pixels[y][x]);
    }
    return picture;
  }
  int colours[8];
  for (int i = 0; i < 8; ++i) colours[i] = gdImageColorAllocate(picture, 32 * i, 255 - 32 * i, 128);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) gdImageSetPixel(picture, x, y, colours[(x / 3 + y / 5) % 8]);
  }
  return picture;
}

static int answer_picture(FCGX_Stream* out, int width, int height, gdImagePtr model) {
  gdImagePtr picture = draw_picture(width, height, model);
  if (picture == NULL) return 1;
  int size = 0;
  void* gif = gdImageGifPtr(picture, &size);
  gdImageDestroy(picture);
  if (gif == NULL) return 1;
  FCGX_PutS("Cache-Control: no-cache\nContent-Type: image/gif\n\n", out);
  FCGX_PutStr(gif, size, out);
  gdFree(gif);
  return 0;
}

static gdImagePtr read_model(const char* name, int width, int height) {
  FILE* file = fopen(name, "rb");
  if (file == NULL) return NULL;
  gdImagePtr model = gdImageCreateFromGif(file);
  fclose(file);
  if (model != NULL && (gdImageTrueColor(model) || gdImageSX(model) != width || gdImageSY(model) != height)) {
    gdImageDestroy(model);
    return NULL;
  }
  return model;
}

int main(int argc, char** argv) {
  if (argc < 4 || FCGX_Init() != 0) return 2;
  int width = atoi(argv[2]), height = atoi(argv[3]);
  gdImagePtr model = NULL;
  if (argc > 4 && (model = read_model(argv[4], width, height)) == NULL) return 2;
  FCGX_Request request;
  FCGX_InitRequest(&request, 0, 0);
  while (FCGX_Accept_r(&request) >= 0) {
    if (visit_file(argv[1]) != 0 || answer_picture(request.out, width, height, model) != 0) FCGX_SetExitStatus(1, request.out);
    FCGX_Finish_r(&request);
  }
  return 0;
}
