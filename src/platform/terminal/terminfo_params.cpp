// terminfo's stack machine of % codes. Where a string is malformed the
// machine does what ncurses does (a pop of an empty stack gives 0, an
// unknown code is skipped), so that a terminal's entry draws the same here.
#include "platform/terminal/terminfo_params.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace oq::platform::terminal {

namespace {

constexpr int kStackSize = 20;
constexpr int kMaxWidth = 10000;

// The format at pos, read past its end as NULs.
struct Reader {
  std::string_view s;
  size_t pos = 0;
  char At(size_t i) const { return i < s.size() ? s[i] : '\0'; }
  char Here() const { return At(pos); }
};

// printf's flags, width and precision between % and the code, into fmt
// (without the code); the width the conversion may take is returned. The
// reader stops on the code.
int ParseFormat(Reader& r, std::string& fmt) {
  fmt = "%";
  bool allowMinus = false, dot = false, err = false;
  int width = 0, precision = 0, value = 0;
  for (bool done = false; !done && r.Here() != '\0';) {
    char c = r.Here();
    switch (c) {
      case 'c': case 'd': case 'o': case 'x': case 'X': case 's':
        done = true;
        break;
      case '.':
        fmt += c;
        ++r.pos;
        if (dot) {
          err = true;
        } else {
          dot = true;
          width = value;
        }
        value = 0;
        break;
      case '#':
      case ' ':
        fmt += c;
        ++r.pos;
        break;
      case ':':
        ++r.pos;
        allowMinus = true;
        break;
      case '-':
        if (allowMinus) {
          fmt += c;
          ++r.pos;
        } else {
          done = true;
        }
        break;
      default:
        if (c >= '0' && c <= '9') {
          value = value * 10 + (c - '0');
          if (value > kMaxWidth) err = true;
          // Beyond the limit the digits are dropped with the rest.
          if (value > kMaxWidth) value = kMaxWidth + 1;
          fmt += c;
          ++r.pos;
        } else {
          done = true;
        }
    }
  }
  if (err) {
    fmt = "%";
    width = precision = value = 0;
  }
  if (dot) {
    precision = value;
  } else {
    width = value;
  }
  return precision > width ? precision : width;
}

// How many parameters a string without %p takes from the stack, as
// termcap's strings did (at most 2), and the highest %p it names.
void Analyse(std::string_view s, int* number, int* highest) {
  Reader r{s};
  std::string fmt;
  int lastPop = -1, level = -1;
  *number = 0;
  *highest = 0;
  auto bump = [&] {
    if (level < 0 && *number < 2) ++*number;
  };
  while (r.pos < s.size()) {
    if (r.Here() == '%') {
      ++r.pos;
      ParseFormat(r, fmt);
      switch (r.Here()) {
        case 'd': case 'o': case 'x': case 'X': case 'c':
          if (lastPop <= 0) bump();
          level -= 1;
          lastPop = -1;
          break;
        case 'l':
        case 's':
          if (lastPop > 0) level -= 1;
          bump();
          break;
        case 'p': {
          ++r.pos;
          int i = r.Here() - '0';
          if (i >= 0 && i <= kMaxTerminfoParams) {
            ++level;
            lastPop = i;
            if (lastPop > *highest) *highest = lastPop;
          }
          break;
        }
        case 'P':
          ++r.pos;
          break;
        case 'g':
          ++level;
          ++r.pos;
          break;
        case '\'':
          ++level;
          r.pos += 2;
          lastPop = -1;
          break;
        case '{':
          ++level;
          ++r.pos;
          while (r.Here() >= '0' && r.Here() <= '9') ++r.pos;
          break;
        case '+': case '-': case '*': case '/': case 'm': case 'A': case 'O':
        case '&': case '|': case '^': case '=': case '<': case '>':
          bump();
          level -= 1;
          lastPop = -1;
          break;
        case '!':
        case '~':
          bump();
          lastPop = -1;
          break;
        default:
          break;
      }
    }
    if (r.Here() != '\0') ++r.pos;
  }
}

class Machine {
 public:
  void Push(int x) {
    if (depth_ < kStackSize) stack_[depth_++] = x;
  }
  int Pop() { return depth_ > 0 ? stack_[--depth_] : 0; }
  // The slot i from the bottom, where the stack is that deep.
  void Replace(int i, int x) {
    if (i < depth_) stack_[i] = x;
  }

 private:
  int stack_[kStackSize];
  int depth_ = 0;
};

// Past the %e or %; that ends this part of a %? at its own level; with
// elseToo false only a %; ends it.
void SkipPart(Reader& r, bool elseToo) {
  ++r.pos;
  int level = 0;
  while (r.Here() != '\0') {
    if (r.Here() == '%') {
      ++r.pos;
      char c = r.Here();
      if (c == '?') {
        ++level;
      } else if (c == ';') {
        if (level > 0) {
          --level;
        } else {
          break;
        }
      } else if (elseToo && c == 'e' && level == 0) {
        break;
      }
    }
    if (r.Here() != '\0') ++r.pos;
  }
}

int Add(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int Sub(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int Mul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int Div(int a, int b) { return b == 0 ? 0 : b == -1 ? Sub(0, a) : a / b; }
int Mod(int a, int b) { return b == 0 || b == -1 ? 0 : a % b; }

}  // namespace

std::string EvaluateParams(std::string_view format, const int* params, int count, StaticParamVars* statics) {
  // Up to the first NUL, as the C string the entry holds.
  if (size_t nul = format.find('\0'); nul != std::string_view::npos) format = format.substr(0, nul);
  int param[kMaxTerminfoParams] = {};
  for (int i = 0; i < count && i < kMaxTerminfoParams; ++i) param[i] = params[i];
  StaticParamVars own;
  int* staticVars = (statics ? statics : &own)->value;
  int dynamicVars[26] = {};
  Machine m;
  std::string out;
  auto put = [&out](char c) {
    if (out.size() < kMaxParamOutput) out += c;
  };
  auto putFormatted = [&out](const std::string& fmt, char code, int width, int n, bool text) {
    if (out.size() >= kMaxParamOutput) return;
    std::string f = fmt + code;
    char small[64];
    size_t room = static_cast<size_t>(width) + 48;
    std::string buffer;
    char* to = small;
    if (room > sizeof small) {
      buffer.resize(room);
      to = &buffer[0];
    } else {
      room = sizeof small;
    }
    int made = text ? std::snprintf(to, room, f.c_str(), "") : std::snprintf(to, room, f.c_str(), n);
    if (made <= 0) return;
    size_t len = static_cast<size_t>(made) < room ? static_cast<size_t>(made) : room - 1;
    out.append(to, len < kMaxParamOutput - out.size() ? len : kMaxParamOutput - out.size());
  };

  // A string that names no parameter takes them from the stack, the first
  // on top, as termcap's did.
  // The parameters beyond those it takes are 0 to it.
  int number = 0, highest = 0;
  Analyse(format, &number, &highest);
  const bool termcapStyle = highest == 0;
  if (termcapStyle) {
    for (int i = number; i < kMaxTerminfoParams; ++i) param[i] = 0;
    for (int i = number - 1; i >= 0; --i) m.Push(param[i]);
  }
  bool incremented = false;

  Reader r{format};
  std::string fmt;
  while (r.pos < format.size()) {
    if (r.Here() != '%') {
      put(r.Here());
    } else {
      ++r.pos;
      int width = ParseFormat(r, fmt);
      char code = r.Here();
      switch (code) {
        case '%':
          put('%');
          break;
        case 'd': case 'o': case 'x': case 'X':
          putFormatted(fmt, code, width, m.Pop(), false);
          break;
        case 'c': {
          // 0 is sent as 0200, which a terminal takes for it; 256 is a NUL.
          int c = m.Pop();
          put(c == 0 ? '\200' : static_cast<char>(c));
          break;
        }
        case 'l':
          // Parameters are numbers here; a number's text is no string.
          m.Pop();
          m.Push(0);
          break;
        case 's':
          m.Pop();
          putFormatted(fmt, code, width, 0, true);
          break;
        case 'p': {
          ++r.pos;
          int i = r.Here() - '1';
          if (i >= 0 && i < kMaxTerminfoParams) m.Push(param[i]);
          break;
        }
        case 'P':
        case 'g': {
          ++r.pos;
          char v = r.Here();
          int* slot = v >= 'A' && v <= 'Z' ? &staticVars[v - 'A'] : v >= 'a' && v <= 'z' ? &dynamicVars[v - 'a'] : nullptr;
          if (code == 'P') {
            if (slot) *slot = m.Pop();
          } else if (slot) {
            m.Push(*slot);
          }
          break;
        }
        case '\'':
          ++r.pos;
          m.Push(static_cast<unsigned char>(r.Here()));
          ++r.pos;
          break;
        case '{': {
          int n = 0;
          ++r.pos;
          while (r.Here() >= '0' && r.Here() <= '9') {
            n = Add(Mul(n, 10), r.Here() - '0');
            ++r.pos;
          }
          m.Push(n);
          break;
        }
        case '+': m.Push(Add(m.Pop(), m.Pop())); break;
        case '*': m.Push(Mul(m.Pop(), m.Pop())); break;
        case '&': m.Push(m.Pop() & m.Pop()); break;
        case '|': m.Push(m.Pop() | m.Pop()); break;
        case '^': m.Push(m.Pop() ^ m.Pop()); break;
        case '!': m.Push(!m.Pop()); break;
        case '~': m.Push(~m.Pop()); break;
        case '-': case '/': case 'm': case 'A': case 'O': case '=': case '<': case '>': {
          int y = m.Pop();
          int x = m.Pop();
          int v = code == '-' ? Sub(x, y) : code == '/' ? Div(x, y) : code == 'm' ? Mod(x, y)
                  : code == 'A' ? (x && y) : code == 'O' ? (x || y) : code == '=' ? x == y
                  : code == '<' ? x < y : x > y;
          m.Push(v);
          break;
        }
        case 'i':
          // Once only; in a termcap-style string the two parameters at the
          // bottom of the stack are the ones made 1-based.
          if (incremented) break;
          incremented = true;
          param[0] = Add(param[0], 1);
          param[1] = Add(param[1], 1);
          if (termcapStyle) {
            m.Replace(0, param[0]);
            m.Replace(1, param[1]);
          }
          break;
        case 't':
          if (!m.Pop()) SkipPart(r, true);
          break;
        case 'e':
          SkipPart(r, false);
          break;
        default:
          break;
      }
    }
    if (r.Here() == '\0') break;
    ++r.pos;
  }
  // A NUL ends the string, as it ends tiparm's.
  if (size_t nul = out.find('\0'); nul != std::string::npos) out.resize(nul);
  return out;
}

}  // namespace oq::platform::terminal
