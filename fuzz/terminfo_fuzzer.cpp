// A compiled terminfo entry as a file might hold it, damaged or made up:
// the first byte says whether the rest is an entry or a string of % codes.
// What must hold: an entry that reads answers every lookup from inside its
// bytes (AddressSanitizer watches), and its strings, like a string fed
// directly, put parameters in without a fault, never past the output's
// bound, and alike twice over with fresh static variables.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_params.h"

namespace {

using oq::platform::terminal::EvaluateParams;
using oq::platform::terminal::kMaxParamOutput;
using oq::platform::terminal::StandardCapabilityNames;
using oq::platform::terminal::StaticParamVars;
using oq::platform::terminal::TerminfoEntry;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what);
  std::abort();
}

void Evaluate(std::string_view format) {
  const int params[][9] = {{0, 0}, {24, 79, 3}, {-1, 255, 7, 1, 2, 3, 4, 5, 6}};
  for (const auto& p : params) {
    StaticParamVars a, b;
    std::string once = EvaluateParams(format, p, 9, &a);
    Require(once.size() <= kMaxParamOutput, "output past its bound");
    Require(once.find('\0') == std::string::npos, "a NUL in the output");
    Require(EvaluateParams(format, p, 9, &b) == once, "the same string gave other bytes");
  }
}

const std::vector<std::string>& Names(int kind) {
  static const std::vector<std::string> names[3] = {StandardCapabilityNames(0), StandardCapabilityNames(1),
                                                    StandardCapabilityNames(2)};
  return names[kind];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* rest = reinterpret_cast<const char*>(data + 1);
  if (data[0] & 1) {
    Evaluate(std::string_view(rest, size - 1));
    return 0;
  }
  auto entry = TerminfoEntry::Parse(std::vector<char>(rest, rest + size - 1));
  if (!entry) return 0;
  for (int kind = 0; kind < 3; ++kind) {
    for (const std::string& name : Names(kind)) {
      entry->Flag(name.c_str());
      int n = entry->Number(name.c_str());
      Require(n >= -1, "a number below -1");
      if (const char* s = entry->String(name.c_str())) Evaluate(s);
    }
  }
  for (const std::string& name : entry->ExtendedNames()) {
    entry->Flag(name.c_str());
    Require(entry->Number(name.c_str()) >= -1, "an extended number below -1");
    if (const char* s = entry->String(name.c_str())) Evaluate(s);
  }
  return 0;
}
