// The machine under the program: text screen, keyboard, mouse driver, clock,
// speaker and printer, behind one interface with two implementations: the
// terminal console (platform/terminal/) and the scripted headless console used
// by the tests (platform/headless/). One console is installed at start-up, like
// the BIOS; the rest of the program reaches it through TheConsole().
//
// Presenting: writers only change the TextScreen. A console pushes the changed
// cells to the user's display whenever the program is about to block: before
// reading a key, before a key-waiting test, before a delay. So a whole screen
// costs one update and a one-cell change a few bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/mouse_driver.h"
#include "platform/text_screen.h"

namespace oq::platform {

// A key as the PC BIOS delivers it: a character, or 0 and a scan code for an
// extended key.
struct KeyStroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool operator==(const KeyStroke& o) const { return ch == o.ch && scan == o.scan; }
};

// {char 'a'} or {scan 59}, for test failures.
// For test failures; inline, so that a program that never prints one
// carries no stream code.
inline std::ostream& operator<<(std::ostream& os, const KeyStroke& key) {
  if (key.ch == 0) return os << "{scan " << static_cast<int>(key.scan) << '}';
  os << "{char ";
  if (key.ch >= 0x20 && key.ch < 0x7F)
    os << '\'' << static_cast<char>(key.ch) << '\'';
  else
    os << static_cast<int>(key.ch);
  if (key.scan != 0) os << " scan " << static_cast<int>(key.scan);
  return os << '}';
}

inline KeyStroke CharKey(uint8_t ch) { return KeyStroke{ch, 0}; }
inline KeyStroke ExtendedKey(uint8_t scan) { return KeyStroke{0, scan}; }

class Console {
 public:
  virtual ~Console() = default;

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }

  // Keyboard. Only keys reach this queue; mouse reports go to the mouse
  // driver, so a mouse move never counts as a waiting key.
  virtual bool KeyWaiting() = 0;    // never blocks
  virtual KeyStroke ReadKey() = 0;  // blocks until a key is there
  virtual void FlushKeys() = 0;     // discards the type-ahead

  // Mouse driver. MouseDetect is asked once at start-up.
  virtual bool MouseDetect() = 0;
  MouseDriver& Mouse() { return mouse_; }

  // Blocks until any input (a key or a mouse report) has arrived, sleeping in
  // the kernel meanwhile. Returns at once when a key is already waiting. A
  // caller that polls first (KeyWaiting, then the mouse) and waits after may
  // come back once more than needed, never too late: input already taken in
  // by a poll may end the wait at once, or not, but input arriving after the
  // poll always ends it.
  virtual void WaitForInput() = 0;

  // Clock: a pause that keeps taking input in, and the time in milliseconds.
  virtual void Delay(int ms) = 0;
  virtual int64_t NowMs() = 0;

  // Speaker: a tone of hz for ms, including the wait.
  virtual void Tone(int hz, int ms) = 0;

  // Printer channel "LPT1": ready, and one job of raw output. PrinterWrite
  // answers whether the printer took the job; a refused job is as good as a
  // printer that is not ready.
  virtual bool PrinterReady() = 0;
  virtual bool PrinterWrite(const std::string& bytes) = 0;

  // Pushes the changed cells and the cursor to the display.
  virtual void Present() = 0;

 protected:
  TextScreen screen_;
  MouseDriver mouse_;
};

// The installed console. Installing nullptr uninstalls. The console is owned
// by whoever installed it (main() or a test fixture).
void InstallConsole(Console* console);
Console& TheConsole();
bool ConsoleInstalled();

}  // namespace oq::platform
