/*
 * Checks write_gif by decoding its bytes with gd again, so the tests judge what a reader would see
 * and not only the signature. One test takes the null-picture path to the fallback, the other
 * encodes a small palette picture with and without a transparent colour.
 */
#include "render/http_gif.h"

#include <gtest/gtest.h>

#include <string>

#include "render/picture.h"

namespace tks {
namespace {

Picture decode(const std::string& gif) {
  return Picture(gdImageCreateFromGifPtr(static_cast<int>(gif.size()), const_cast<char*>(gif.data())));
}

TEST(HttpGif, FallbackIsAOnePixelGif) {
  tks::StringSink out;
  write_gif(out, nullptr);
  ASSERT_EQ(out.str(), std::string(fallback_gif()));
  EXPECT_EQ(out.str().substr(0, 6), "GIF87a");
  const Picture picture = decode(out.str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdImageSX(picture.get()), 1);
  EXPECT_EQ(gdImageSY(picture.get()), 1);
  // The pixel is a palette index, so its colour has to be looked up through the picture.
  const int pixel = gdImageGetPixel(picture.get(), 0, 0);
  EXPECT_EQ(gdImageRed(picture.get(), pixel), 255);
  EXPECT_EQ(gdImageGreen(picture.get(), pixel), 255);
  EXPECT_EQ(gdImageBlue(picture.get(), pixel), 255);
}

TEST(HttpGif, TransparencyDecidesTheGifVersion) {
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    Picture picture(gdImageCreate(7, 3));
    const int white = gdImageColorAllocate(picture.get(), 255, 255, 255);
    const int red = gdImageColorAllocate(picture.get(), 255, 0, 0);
    // The last pixel of the 7 by 3 picture: finding it red afterwards shows that the rows came
    // through to the end.
    gdImageSetPixel(picture.get(), 6, 2, red);
    if (transparent) gdImageColorTransparent(picture.get(), white);
    // Switched on here so that the check below proves write_gif turns interlacing off.
    gdImageInterlace(picture.get(), 1);
    tks::StringSink out;
    write_gif(out, picture.get());
    EXPECT_EQ(out.str().substr(0, 6), transparent ? "GIF89a" : "GIF87a");
    const Picture back = decode(out.str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(gdImageSX(back.get()), 7);
    EXPECT_EQ(gdImageSY(back.get()), 3);
    EXPECT_FALSE(gdImageGetInterlaced(back.get()));
    EXPECT_EQ(gdImageRed(back.get(), gdImageGetPixel(back.get(), 6, 2)), 255);
    EXPECT_EQ(gdImageGreen(back.get(), gdImageGetPixel(back.get(), 6, 2)), 0);
    EXPECT_EQ(gdImageGetTransparent(back.get()) >= 0, transparent);
  }
}

}  // namespace
}  // namespace tks
