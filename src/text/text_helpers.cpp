// Padding, trimming, collapsing and case helpers, file name stems and the
// field character class.
#include "text/text_helpers.h"

namespace oq::text {

namespace {
// Works on its own copy, so cutting it to the limit never touches the caller's string.
std::string Cap(std::string s) {
  if (s.size() > kTextCapacity) s.resize(kTextCapacity);
  return s;
}
}  // namespace

std::string PadLeft(const std::string& s, int w, char fill) {
  // A negative w cast to size_t would wrap to a huge width, so it becomes 0 first and the result
  // is empty.
  if (w < 0) w = 0;
  auto width = static_cast<std::size_t>(w);
  if (s.size() >= width) return Cap(s.substr(s.size() - width));
  return Cap(std::string(width - s.size(), fill) + s);
}

std::string PadRight(const std::string& s, int w, char fill) {
  if (w < 0) w = 0;
  auto width = static_cast<std::size_t>(w);
  if (s.size() >= width) return Cap(s.substr(0, width));
  return Cap(s + std::string(width - s.size(), fill));
}

std::string PadCenter(const std::string& s, int w, char fill) {
  if (w < 0) w = 0;
  auto width = static_cast<std::size_t>(w);
  if (s.size() >= width) return Cap(s.substr(0, width));
  // Integer division leaves the odd fill character on the right: "abc" in 8 gets 2 before and 3
  // after.
  std::size_t left = (width - s.size()) / 2;
  return Cap(std::string(left, fill) + s + std::string(width - s.size() - left, fill));
}

std::string TrimRight(const std::string& s, char c) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == c) --end;
  return Cap(s.substr(0, end));
}

std::string CollapseRuns(const std::string& s, char c) {
  std::string out;
  for (char ch : s) {
    // The empty() test must come before back(), which is undefined on an empty string; a leading
    // run still leaves one c.
    if (ch == c && !out.empty() && out.back() == c) continue;
    out += ch;
  }
  return Cap(out);
}

std::string RemoveSpaces(const std::string& s) {
  std::string out;
  for (char ch : s)
    if (ch != ' ') out += ch;
  return Cap(out);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void UpperCase(std::string& s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

std::string RepeatChar(char c, int n) {
  if (n <= 0) return std::string();
  return Cap(std::string(static_cast<std::size_t>(n), c));
}

std::string FormatInt(long n, int w) {
  std::string digits = std::to_string(n);
  // A w of 0 or less returns here, so the unsigned subtraction below cannot wrap; ShowFileInfo
  // passes 0 to get the bare number.
  if (static_cast<int>(digits.size()) >= w) return digits;
  return Cap(std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits);
}

// Without a dot, find gives npos and substr takes everything; "a.b.c" gives "a" and ".x" gives an
// empty string.
std::string StripExtension(const std::string& name) { return name.substr(0, name.find('.')); }

bool IsFieldCharacter(uint8_t k) {
  return k == ' ' || k == '!' || k == '\'' || k == '-' || k == '.' || k == '?' ||
         (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}

}  // namespace oq::text
