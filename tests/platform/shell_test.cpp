/*
 * Runs a table of addresses through IsOpenableUrl: http and https addresses with a host pass,
 * whatever the case of the scheme, while other schemes, broken percent escapes, control and
 * non-ASCII bytes, quotes and overlong addresses do not. The refused ones also go to OpenUrl,
 * which must return false. The accepted ones do not, since a test run should not open them.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ShellTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // The explicit length 21 is the 19 characters of the address, the zero byte and the x. Without
  // it the string would end at the zero and be a valid address.
  const Case cases[] = {
      {"http://example.com", true},
      {"https://www.example.com/games/partner?id=7&lang=en#top", true},
      {"HTTPS://Example.com/a%20b", true},
      {"http://user@example.com:8080/path;x=(1)*2,3+4!", true},
      {"http://[::1]/", true},
      {"", false},
      {"http://", false},        // no host
      {"https:///path", false},  // no host
      {"http:example.com", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {" http://example.com", false},
      {"-http://example.com", false},
      {"http://example.com/a b", false},
      {"http://example.com/\ttab", false},
      {"http://example.com/\nline", false},
      {std::string("http://example.com/\0x", 21), false},
      {"http://example.com/\x7F", false},
      {"http://example.com/caf\xE9", false},
      {"http://example.com/$(reboot)", false},
      {"http://example.com/`reboot`", false},
      {"http://example.com/'quoted'", false},
      {"http://example.com/\"quoted\"", false},
      {"http://example.com/<tag>", false},
      {"http://example.com/back\\slash", false},
      {"http://example.com/%", false},
      {"http://example.com/%4", false},
      {"http://example.com/%zz", false},
      {"http://example.com/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.accepted) << c.url;
    if (!c.accepted) {
      EXPECT_FALSE(OpenUrl(c.url)) << c.url;  // refused before anything starts
    }
  }
}

}  // namespace
}  // namespace platform
