// The scripted console of the tests: a virtual clock, a script of keys and
// mouse events each due at a virtual time, and records of what was sounded,
// printed and presented. Nothing here sleeps: a wait only advances the clock.
// Waiting for input with nothing left in the script throws ScriptExhausted, so
// a test that forgets a key fails loudly instead of hanging.
#pragma once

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

struct ToneRecord {
  int hz;
  int ms;
  int64_t at;
};

class HeadlessConsole : public Console {
 public:
  HeadlessConsole();
  ~HeadlessConsole() override;

  // Script. Without a time an event is due at once (the current virtual time).
  void Key(KeyStroke key, int64_t at = -1);
  void Char(uint8_t ch, int64_t at = -1) { Key(CharKey(ch), at); }
  void Scan(uint8_t scan, int64_t at = -1) { Key(ExtendedKey(scan), at); }
  void Text(const std::string& text, int64_t at = -1);
  void MouseMove(int column, int row, int64_t at = -1);
  void MouseButton(oq::platform::MouseButton button, bool down, int64_t at = -1);
  void Click(oq::platform::MouseButton button, int64_t at = -1);  // down and up together
  void SetMousePresent(bool present) { mousePresent_ = present; }
  bool ScriptEmpty() const { return script_.empty() && keys_.empty(); }
  std::size_t PendingKeys() const { return keys_.size(); }

  // Console.
  bool KeyWaiting() override;
  KeyStroke ReadKey() override;
  void FlushKeys() override;
  bool MouseDetect() override { return mousePresent_; }
  void WaitForInput() override;
  void Delay(int ms) override;
  int64_t NowMs() override { return now_; }
  void Tone(int hz, int ms) override;
  bool PrinterReady() override { return printerReady_; }
  void PrinterWrite(const std::string& bytes) override { printed_ += bytes; }
  void Present() override;

  // Records.
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  const std::string& Printed() const { return printed_; }
  void SetPrinterReady(bool ready) { printerReady_ = ready; }
  int Presents() const { return presents_; }

  // Screen inspection (columns and rows from 1).
  std::string RowText(int row) const { return screen_.RowUtf8(row); }
  // Raw CP437 bytes of one row between two columns.
  std::string Bytes(int column, int row, int count) const;
  uint8_t AttrAt(int column, int row) const { return screen_.Attr(column, row); }
  uint8_t CharAt(int column, int row) const { return screen_.Char(column, row); }
  // The whole screen as 25 lines of UTF-8 text.
  std::string Dump() const;

 private:
  struct Event {
    enum Kind { kKey, kMove, kButton } kind;
    int64_t at;
    KeyStroke key;
    int a = 0, b = 0;
  };
  void Push(Event e);
  void Deliver(const Event& e);
  void DeliverDue();

  std::deque<Event> script_;  // sorted by due time, stable
  std::deque<KeyStroke> keys_;
  int64_t now_ = 0;
  bool mousePresent_ = false;
  bool printerReady_ = false;
  std::vector<ToneRecord> tones_;
  std::string printed_;
  int presents_ = 0;
};

}  // namespace oq::platform
