// The one installed console.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace oq::platform {

std::ostream& operator<<(std::ostream& os, const KeyStroke& key) {
  if (key.ch == 0) return os << "{scan " << static_cast<int>(key.scan) << '}';
  os << "{char ";
  // Printable ASCII is quoted and other codes are shown as numbers, so character 13 with scan 28
  // prints as {char 13 scan 28}.
  if (key.ch >= 0x20 && key.ch < 0x7F)
    os << '\'' << static_cast<char>(key.ch) << '\'';
  else
    os << static_cast<int>(key.ch);
  if (key.scan != 0) os << " scan " << static_cast<int>(key.scan);
  return os << '}';
}

namespace {
Console* g_console = nullptr;
}

void InstallConsole(Console* console) { g_console = console; }

Console& TheConsole() {
  // Stops the program here rather than returning a reference through a null pointer;
  // ConsoleInstalled lets a caller ask first.
  if (!g_console) {
    std::fputs("internal error: no console installed\n", stderr);
    std::abort();
  }
  return *g_console;
}

bool ConsoleInstalled() { return g_console != nullptr; }

}  // namespace oq::platform
