// Escape and control sequences: the one scanner of where they end, their
// parts, and the rewrites of an entry's strings, which go by whole
// sequences so that no rewrite cuts one in two.
#include "platform/terminal/terminal_sequences.h"

#include <algorithm>

namespace oq::platform::terminal {

SequenceExtent ScanControlRest(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && IsSequenceBody(static_cast<unsigned char>(bytes[i]))) ++i;
  if (i == bytes.size()) return {SequenceExtent::kOpen, i};
  if (IsFinalByte(static_cast<unsigned char>(bytes[i]))) return {SequenceExtent::kComplete, i + 1};
  return {SequenceExtent::kBroken, i};
}

SequenceExtent ScanEscape(std::string_view bytes) {
  if (bytes.size() < 2) return {SequenceExtent::kOpen, bytes.size()};
  if (bytes[1] == '[') {
    SequenceExtent rest = ScanControlRest(bytes.substr(2));
    return {rest.status, 2 + rest.length};
  }
  if (bytes[1] == 'O') {
    if (bytes.size() == 2) return {SequenceExtent::kOpen, 2};
    if (IsFinalByte(static_cast<unsigned char>(bytes[2]))) return {SequenceExtent::kComplete, 3};
    return {SequenceExtent::kBroken, 2};
  }
  size_t i = 1;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  if (i == bytes.size()) return {SequenceExtent::kOpen, i};
  if (bytes[i] >= 0x30 && bytes[i] <= 0x7E) return {SequenceExtent::kComplete, i + 1};
  return {SequenceExtent::kBroken, i};
}

bool ParseControl(std::string_view sequence, ControlSequence* out) {
  if (sequence.size() < 3 || sequence[0] != kEsc || (sequence[1] != '[' && sequence[1] != 'O')) return false;
  SequenceExtent e = ScanEscape(sequence);
  if (e.status != SequenceExtent::kComplete || e.length != sequence.size()) return false;
  *out = ControlSequence{};
  out->introducer = sequence[1];
  out->final = sequence.back();
  std::string_view body = sequence.substr(2, sequence.size() - 3);
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    out->marker = body[0];
    body.remove_prefix(1);
  }
  size_t p = 0;
  while (p < body.size() && body[p] >= 0x30 && body[p] <= 0x3F) ++p;
  out->parameters = body.substr(0, p);
  out->intermediates = body.substr(p);
  return true;
}

bool DecModeSetting(std::string_view sequence, char* final, std::vector<std::string>* numbers) {
  ControlSequence c;
  if (!ParseControl(sequence, &c) || c.introducer != '[' || c.marker != '?' || !c.intermediates.empty()) return false;
  if (c.final != 'h' && c.final != 'l') return false;
  numbers->clear();
  if (EachNumber(c.parameters, [numbers](std::string_view n) { numbers->emplace_back(n); }) <= 0) return false;
  *final = c.final;
  return true;
}

std::string SgrParameters(std::string_view sequence) {
  ControlSequence c;
  if (!ParseControl(sequence, &c) || c.introducer != '[' || c.marker || !c.intermediates.empty() || c.final != 'm')
    return {};
  if (c.parameters.find_first_not_of("0123456789;") != std::string_view::npos) return {};
  return std::string(c.parameters);
}

std::string WithoutPadding(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t end = s.find('>', i + 2);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

namespace {

// One escape sequence or one other byte at s[i]: its length. A sequence cut
// short runs to the end; one broken off ends where it broke.
size_t TokenLength(const std::string& s, size_t i) {
  if (s[i] != kEsc) return 1;
  return std::max<size_t>(1, ScanEscape(std::string_view(s).substr(i)).length);
}

// Another setting that no DEC private mode depends on: the keypad's modes,
// or an ANSI mode (\e[4l, \e[34h).
bool OtherMode(const std::string& token) {
  if (token == "\033=" || token == "\033>") return true;
  ControlSequence c;
  if (!ParseControl(token, &c) || c.introducer != '[' || c.marker || !c.intermediates.empty()) return false;
  if (c.final != 'h' && c.final != 'l') return false;
  return !c.parameters.empty() && c.parameters.find_first_not_of("0123456789;") == std::string_view::npos;
}

}  // namespace

std::string MergeModes(const std::string& bytes) {
  std::string out, others, merged;
  char mergedFinal = 0;
  std::vector<std::string> numbers, seen;
  auto flushMerged = [&] {
    if (mergedFinal) out += "\033[?" + merged + mergedFinal;
    mergedFinal = 0;
    merged.clear();
    seen.clear();
  };
  auto endStretch = [&] {
    flushMerged();
    out += others;
    others.clear();
  };
  for (size_t i = 0; i < bytes.size();) {
    size_t n = TokenLength(bytes, i);
    std::string token = bytes.substr(i, n);
    i += n;
    char final = 0;
    if (DecModeSetting(token, &final, &numbers)) {
      if (final != mergedFinal) flushMerged();
      mergedFinal = final;
      for (const std::string& number : numbers) {
        if (std::find(seen.begin(), seen.end(), number) != seen.end()) continue;
        seen.push_back(number);
        merged += (merged.empty() ? "" : ";") + number;
      }
    } else if (OtherMode(token)) {
      others += token;
    } else {
      endStretch();
      out += token;
    }
  }
  endStretch();
  return out;
}

std::string WithoutTitleStack(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = TokenLength(bytes, i);
    std::string token = bytes.substr(i, n);
    i += n;
    ControlSequence c;
    bool title = ParseControl(token, &c) && c.introducer == '[' && !c.marker && c.final == 't' &&
                 (c.parameters.substr(0, 3) == "22;" || c.parameters.substr(0, 3) == "23;");
    if (!title) out += token;
  }
  return out;
}

}  // namespace oq::platform::terminal
