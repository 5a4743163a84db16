// The one installed console.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>

namespace oq::platform {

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
