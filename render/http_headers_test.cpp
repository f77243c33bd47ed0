/*
 * Pins the exact text of the headers, since line order, line ends and the closing empty line are
 * all part of the result. The picture header cases share one fixed time, so each expected date can
 * be worked out from it by adding the expiry seconds.
 */
#include "render/http_headers.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

// Sunday, 5 December 1999, 08:03:09 UTC.
constexpr std::int64_t kSundayMorning = 944380989;

TEST(HttpHeaders, DatesAreWrittenInUtcWithoutLeadingZeroInTheDay) {
  EXPECT_EQ(http_date(kSundayMorning), "Sun, 5 Dec 1999 08:03:09 GMT");
  EXPECT_EQ(http_date(0), "Thu, 1 Jan 1970 00:00:00 GMT");
  // 11016 whole days after the epoch: the leap day of 2000, a century year that does have one.
  EXPECT_EQ(http_date(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
}

TEST(HttpHeaders, PictureHeadersFollowTheExpiryTime) {
  struct Case {
    const char* name;
    int expires;
    std::string headers;
  };
  // The cases cover zero, positive and negative times. The last adds 365 days across 29 February
  // 2000, so it lands on 4 December and not on the 5th.
  const Case cases[] = {
      {"expires now", 0,
       "Cache-Control: no-cache\n"
       "Last-Modified: Sun, 5 Dec 1999 08:03:09 GMT\n"
       "Expires: Sun, 5 Dec 1999 08:03:09 GMT\n"
       "Content-Type: image/gif\n\n"},
      {"expires in an hour", 3600,
       "Last-Modified: Sun, 5 Dec 1999 08:03:09 GMT\n"
       "Expires: Sun, 5 Dec 1999 09:03:09 GMT\n"
       "Content-Type: image/gif\n\n"},
      {"expired a day ago", -86400,
       "Cache-Control: no-cache\n"
       "Expires: Sat, 4 Dec 1999 08:03:09 GMT\n"
       "Content-Type: image/gif\n\n"},
      {"expires in a year", 31536000,
       "Last-Modified: Sun, 5 Dec 1999 08:03:09 GMT\n"
       "Expires: Mon, 4 Dec 2000 08:03:09 GMT\n"
       "Content-Type: image/gif\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picture_headers(c.expires, kSundayMorning), c.headers);
  }
}

TEST(HttpHeaders, LocationCannotCarryAHeaderOfItsOwn) {
  EXPECT_EQ(location_header("http://example.org/x?a=1"), "Location: http://example.org/x?a=1\n");
  // Only the line breaks go; the text around them stays and runs together on the one Location
  // line.
  EXPECT_EQ(location_header("http://a/\r\nSet-Cookie: v=1\n\nbody"),
            "Location: http://a/Set-Cookie: v=1body\n");
  EXPECT_EQ(header_safe_url("\r\n"), "");
  EXPECT_EQ(location_header(""), "Location: \n");
}

}  // namespace
}  // namespace tks
