// The UTF-8 decoder at the boundaries of each length, the forms that are no
// characters, and bytes that end inside a character.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace oq::platform {
namespace {

TEST(Utf8Test, DecodesTheFirstCharacterOrSaysWhyNot) {
  struct Case {
    const char* name;
    std::string bytes;
    Utf8Char::Status status;
    char32_t value;
    std::size_t length;
  };
  const auto kChar = Utf8Char::kChar, kCut = Utf8Char::kCutShort, kNot = Utf8Char::kNotUtf8;
  const Case cases[] = {
      {"NUL", std::string(1, '\0'), kChar, 0, 1},
      {"last of ASCII, more follows", "\x7F\xC3", kChar, 0x7F, 1},
      {"least of two bytes", "\xC2\x80", kChar, 0x80, 2},
      {"e acute, more follows", "\xC3\xA9z", kChar, 0xE9, 2},
      {"most of two bytes", "\xDF\xBF", kChar, 0x7FF, 2},
      {"least of three bytes", "\xE0\xA0\x80", kChar, 0x800, 3},
      {"last before the surrogates", "\xED\x9F\xBF", kChar, 0xD7FF, 3},
      {"first after the surrogates", "\xEE\x80\x80", kChar, 0xE000, 3},
      {"most of three bytes", "\xEF\xBF\xBF", kChar, 0xFFFF, 3},
      {"least of four bytes", "\xF0\x90\x80\x80", kChar, 0x10000, 4},
      {"most of Unicode", "\xF4\x8F\xBF\xBF", kChar, 0x10FFFF, 4},
      {"lone continuation byte", "\x80", kNot, 0, 0},
      {"overlong two bytes", "\xC0\x80", kNot, 0, 0},
      {"overlong two bytes, C1", "\xC1\xBF", kNot, 0, 0},
      {"overlong three bytes", "\xE0\x9F\xBF", kNot, 0, 0},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", kNot, 0, 0},
      {"surrogate", "\xED\xA0\x80", kNot, 0, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kNot, 0, 0},
      {"F5 starts nothing", "\xF5\x80\x80\x80", kNot, 0, 0},
      {"FF starts nothing", "\xFF", kNot, 0, 0},
      {"ASCII breaks it off", "\xC3z", kNot, 0, 0},
      {"third byte breaks it off", "\xE2\x82z", kNot, 0, 0},
      {"a new character breaks it off", "\xF0\x9F\xC3\xA9", kNot, 0, 0},
      {"two of three bytes", "\xE2\x82", kCut, 0, 0},
      {"one of two bytes", "\xC3", kCut, 0, 0},
      {"three of four bytes", "\xF0\x9F\x98", kCut, 0, 0},
      {"cut short after a byte that is wrong already", "\xE0\x80", kNot, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Char got = DecodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.length, c.length);
    if (c.status == kChar) {
      EXPECT_EQ(static_cast<uint32_t>(got.value), static_cast<uint32_t>(c.value));
    }
  }
}

}  // namespace
}  // namespace oq::platform
