// The scripted console of the tests: a virtual clock, a script of keys and
// mouse events each due at a virtual time, and records of what was sounded,
// printed and presented. Nothing here sleeps: a wait only advances the clock.
// Waiting for input with nothing left in the script throws ScriptExhausted, so
// a test that forgets a key fails loudly instead of hanging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"

namespace oq::platform {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("headless console: the script has no more input") {}
};

// Thrown when the program keeps asking whether a key is waiting without ever
// waiting, reading or letting time pass: on a real terminal that loop would
// burn a whole processor.
struct BusyWaiting : std::runtime_error {
  BusyWaiting() : std::runtime_error("headless console: polled for keys without ever waiting") {}
};

struct ToneRecord {
  int hz;
  int ms;
  int64_t at;
};

class HeadlessConsole : public Console {
 public:
  // Installs itself as the console and puts the standard text output back to
  // its start (whole screen, light grey on black), so each test begins on a
  // fresh machine.
  HeadlessConsole();
  ~HeadlessConsole() override;

  // Script. Without a time an event is due at once (the current virtual time).
  void Key(KeyStroke key, int64_t at = -1);
  void Char(uint8_t ch, int64_t at = -1) { Key(CharKey(ch), at); }
  void Scan(uint8_t scan, int64_t at = -1) { Key(ExtendedKey(scan), at); }
  void Text(const std::string& text, int64_t at = -1);
  // A move of the joystick: the pointer's own position (at rest it is at
  // 40, 13), which says nothing about the screen cell it is over.
  void MouseMove(int column, int row, int64_t at = -1);
  void MouseButton(oq::platform::MouseButton button, bool down, int64_t at = -1);
  void Click(oq::platform::MouseButton button, int64_t at = -1);  // down and up together
  // The pointer turns up at a screen cell without moving the joystick, as a
  // terminal's pointer that comes back over the window does; a press made
  // there is a press at that cell.
  void PointAt(int column, int row, int64_t at = -1);
  // PointAt and a left click there.
  void ClickAt(int column, int row, int64_t at = -1);
  void SetMousePresent(bool present) { mousePresent_ = present; }
  bool ScriptEmpty() const { return script_.empty() && keys_.empty(); }
  std::size_t PendingKeys() const { return keys_.size(); }

  // Console. WaitForInput returns at once when a key is waiting or when
  // input came in since it last returned (a mouse report taken in by
  // KeyWaiting counts); otherwise the clock jumps to the next scripted event
  // that is input, and with none left it throws ScriptExhausted.
  bool KeyWaiting() override;
  KeyStroke ReadKey() override;
  void FlushKeys() override;
  bool MouseDetect() override { return mousePresent_; }
  void WaitForInput() override;
  void Delay(int ms) override;
  int64_t NowMs() override { return now_; }
  void Tone(int hz, int ms) override;
  bool PrinterReady() override { return printerReady_; }
  bool PrinterWrite(const std::string& bytes) override;
  void Present() override;

  // Records.
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  const std::string& Printed() const { return printed_; }
  void SetPrinterReady(bool ready) { printerReady_ = ready; }
  // A ready printer that refuses every job, as a spooler may; nothing of a
  // refused job is recorded.
  void SetPrinterRefuses(bool refuses) { printerRefuses_ = refuses; }
  // Presents that had changed cells or cursor to push, and all calls.
  int Presents() const { return presents_; }
  int PresentCalls() const { return presentCalls_; }

  // Screen inspection (columns and rows from 1).
  std::string RowText(int row) const { return screen_.RowUtf8(row); }
  // Raw CP437 bytes of one row between two columns.
  std::string Bytes(int column, int row, int count) const;
  uint8_t AttrAt(int column, int row) const { return screen_.Attr(column, row); }
  uint8_t CharAt(int column, int row) const { return screen_.Char(column, row); }
  // Attribute bytes of one row between two columns, as a string of bytes.
  std::string Attrs(int column, int row, int count) const;
  // The whole screen as 25 lines of UTF-8 text.
  std::string Dump() const;

  // The hardware cursor: position on the screen (from 1), look and scan lines.
  int CursorColumn() const { return screen_.CursorColumn(); }
  int CursorRow() const { return screen_.CursorRow(); }
  CursorShape Shape() const { return screen_.Shape(); }
  int CursorStartLine() const { return screen_.CursorStartLine(); }
  int CursorEndLine() const { return screen_.CursorEndLine(); }

  // KeyWaiting calls in a row without progress before BusyWaiting is thrown.
  static constexpr int kBusyPollLimit = 1000000;

 private:
  struct Event {
    enum Kind { kKey, kMove, kPoint, kButton } kind;
    int64_t at;
    KeyStroke key;
    int a = 0, b = 0;
  };
  void Push(Event e);
  void Deliver(const Event& e);
  void DeliverDue();
  void Progress() { idlePolls_ = 0; }

  std::deque<Event> script_;  // sorted by due time, stable
  std::deque<KeyStroke> keys_;
  int64_t now_ = 0;
  bool mousePresent_ = false;
  bool printerReady_ = false;
  bool printerRefuses_ = false;
  std::vector<ToneRecord> tones_;
  std::string printed_;
  int presents_ = 0;
  int presentCalls_ = 0;
  bool inputSinceWait_ = false;
  int idlePolls_ = 0;
};

}  // namespace oq::platform
