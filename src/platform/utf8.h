// The one UTF-8 decoder: the terminal's input and the make tool's texts and
// messages read their characters with it.
#pragma once

#include <cstddef>

namespace oq::platform {

struct Utf8Char {
  enum Status {
    kChar,      // `value` is the character, `length` bytes long
    kCutShort,  // the bytes end inside a character that may still be whole
    kNotUtf8,   // the first byte starts no well-formed character
  };
  Status status = kNotUtf8;
  char32_t value = 0;
  std::size_t length = 0;  // 0 unless kChar
};

// The character that starts the `n` bytes at `p` (n >= 1). Overlong forms,
// surrogates and code points beyond U+10FFFF are no characters, and a byte
// that breaks a character off is found as soon as it is there, whether or
// not the bytes go on.
Utf8Char DecodeUtf8(const unsigned char* p, std::size_t n);

}  // namespace oq::platform
