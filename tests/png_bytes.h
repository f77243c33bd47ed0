#pragma once
// PNG files built byte by byte, for the forms gd cannot write (16 bits,
// grey with alpha, interlaced) and for files that are broken on purpose.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tks::testing {

using namespace std::string_literals;

inline std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
          static_cast<char>(v & 0xFF)};
}

inline std::uint32_t png_crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

/// One chunk: length, type, data, and the CRC of type and data.
inline std::string png_chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(png_crc(type + data));
}

/// `raw` (the filtered scanlines) as a zlib stream of stored blocks.
inline std::string zlib_stored(const std::string& raw) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::string out = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    out += static_cast<char>(at + n == raw.size() ? 1 : 0);  // the last block
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>(~n >> 8 & 0xFF);
    out += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  return out + be32(b << 16 | a);
}

/// A PNG of the given header and filtered scanlines (each row: filter byte 0, then its samples).
inline std::string png_file(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type,
                            const std::string& scanlines, bool interlaced = false) {
  std::string header = be32(width) + be32(height);
  header += static_cast<char>(bit_depth);
  header += static_cast<char>(colour_type);
  header += std::string(2, '\0');
  header += static_cast<char>(interlaced ? 1 : 0);
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
         png_chunk("IDAT", zlib_stored(scanlines)) + png_chunk("IEND", "");
}

struct HostilePng {
  std::string name;   ///< what is odd about it
  std::string bytes;  ///< the file
  bool drawable;      ///< a well-formed PNG of an odd kind, which is drawn; else it is refused
};

/// PNG files a counter may meet: broken ones, which are refused, and rare
/// well-formed kinds, which are drawn.
inline std::vector<HostilePng> hostile_pngs() {
  const std::string pixel = std::string(1, '\0') + "\xff\x00\x00\x80"s;  // filter 0, one RGBA pixel
  const std::string good = png_file(1, 1, 8, 6, pixel);
  std::string bad_crc = good;
  bad_crc[29] = static_cast<char>(bad_crc[29] ^ 0x55);  // inside the header chunk's CRC
  const std::string rgb = "\x10\x20\x30"s;
  return {
      {"empty PNG", "", false},
      {"PNG signature alone", good.substr(0, 8), false},
      {"PNG with a bad header CRC", bad_crc, false},
      {"PNG cut in its data", good.substr(0, good.size() - 20), false},
      {"PNG declaring 40000 x 40000", png_file(40000, 40000, 8, 6, pixel), false},
      {"PNG declaring 2147483647 x 1", png_file(2147483647u, 1, 8, 6, pixel), false},
      {"PNG declaring 5000 x 5000 with one row of data", png_file(5000, 5000, 8, 6, pixel), false},
      // Well formed and a little over 16 million pixels: only its size refuses it.
      {"PNG of 4100 x 4100 pixels", [] {
         std::string rows;
         for (int y = 0; y < 4100; ++y) rows += std::string(1, '\0') + std::string(513, '\x55');
         return png_file(4100, 4100, 1, 0, rows);
       }(), false},
      {"PNG whose data is garbage", png_file(1, 1, 8, 6, std::string(40, '\xA5')), false},
      {"not a PNG at all", "this is no picture\n", false},
      {"interlaced PNG", png_file(2, 2, 8, 2, std::string(1, '\0') + rgb + std::string(1, '\0') + rgb +
                                                  std::string(1, '\0') + rgb + rgb, true),
       true},
      {"16-bit RGBA PNG", png_file(1, 1, 16, 6, std::string(1, '\0') + "\xff\xff\x00\x00\x00\x00\x80\x00"s), true},
      {"grey with alpha PNG", png_file(2, 1, 8, 4, std::string(1, '\0') + "\x00\xff\x00\x40"s), true},
      {"16-bit grey PNG", png_file(1, 1, 16, 0, std::string(1, '\0') + "\x12\x34"s), true},
  };
}

}  // namespace tks::testing
