#include "platform/utf8.h"

namespace oq::platform {

Utf8Char DecodeUtf8(const unsigned char* p, std::size_t n) {
  Utf8Char out;
  const unsigned char c = p[0];
  if (c < 0x80) {
    out.status = Utf8Char::kChar;
    out.value = c;
    out.length = 1;
    return out;
  }
  std::size_t length;
  char32_t value;
  // The second byte's range rules out overlong forms, surrogates and what
  // lies beyond U+10FFFF before the rest is read.
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    value = c & 0x0F;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    value = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return out;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= n) {
      out.status = Utf8Char::kCutShort;
      return out;
    }
    const unsigned char b = p[i];
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return out;
    value = value << 6 | (b & 0x3F);
  }
  out.status = Utf8Char::kChar;
  out.value = value;
  out.length = length;
  return out;
}

}  // namespace oq::platform
