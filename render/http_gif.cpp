#include "render/http_gif.h"

namespace tks {

namespace {

// Needs no memory of its own, so it serves even when allocation has failed.
constexpr unsigned char kOnePixelGif[] = {
    'G',  'I',  'F',  '8',  '7',  'a',                           // signature
    0x01, 0x00, 0x01, 0x00,                                      // 1 by 1
    0x80, 0x00, 0x00,                                            // a palette of two colours, background 0
    0xff, 0xff, 0xff, 0x00, 0x00, 0x00,                          // white, black
    0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,  // the image at 0, 0, 1 by 1
    0x02, 0x02, 0x44, 0x01, 0x00,                                // LZW: clear, pixel 0, end
    0x3b,                                                        // trailer
};

}  // namespace

std::string_view fallback_gif() {
  return std::string_view(reinterpret_cast<const char*>(kOnePixelGif), sizeof kOnePixelGif);
}

void write_gif(ByteSink& out, gdImagePtr picture) {
  void* data = nullptr;
  int size = 0;
  if (picture != nullptr) {
    gdImageInterlace(picture, 0);
    data = gdImageGifPtr(picture, &size);
  }
  if (data != nullptr && size > 0) {
    out.write(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)));
  } else {
    out << fallback_gif();
  }
  if (data != nullptr) gdFree(data);
  out.flush();
}

}  // namespace tks
