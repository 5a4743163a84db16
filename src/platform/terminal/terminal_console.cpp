// Placeholder until the ncursesw console lands.
#include "platform/terminal/terminal_console.h"

namespace oq::platform {

volatile int TerminalConsole::pendingSignal = 0;
struct TerminalConsole::Impl {};

TerminalConsole::TerminalConsole() : impl_(new Impl) {}
TerminalConsole::~TerminalConsole() { Restore(); }
bool TerminalConsole::Start() { return true; }
void TerminalConsole::Restore() {}
bool TerminalConsole::KeyWaiting() { return false; }
KeyStroke TerminalConsole::ReadKey() { return CharKey(27); }
void TerminalConsole::FlushKeys() {}
bool TerminalConsole::MouseDetect() { return false; }
void TerminalConsole::WaitForInput() {}
void TerminalConsole::Delay(int) {}
int64_t TerminalConsole::NowMs() { return 0; }
void TerminalConsole::Tone(int, int) {}
bool TerminalConsole::PrinterReady() { return false; }
void TerminalConsole::PrinterWrite(const std::string&) {}
void TerminalConsole::Present() {}

}  // namespace oq::platform
