// The terminal's byte decoder fed raw bytes as a terminal (or something
// posing as one) might send them. The first byte chooses the locale (UTF-8
// or one byte per character), the entry's Backspace (DEL or ^H) and how the
// rest is cut into reads (1 to 32 bytes each). What must hold: the keys and
// reports are the same whether the bytes come in one read or in pieces;
// every key is a key and every report names a cell in range; nothing is
// held once the wait for more has run out; and the mouse driver fed the
// reports keeps its reading on the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_mouse.h"

namespace {

using oq::platform::MouseDriver;
using oq::platform::MouseReading;
using oq::platform::terminal::InputDecoder;
using oq::platform::terminal::InputEvent;
using oq::platform::terminal::KeyTable;
using oq::platform::terminal::kMaxReportCell;
using oq::platform::terminal::MouseReport;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what);
  std::abort();
}

// An entry's table as the console builds it: two capabilities named, the
// rest left to xterm's sequences.
KeyTable TableOf(const char* backspace, const char* cap, const char* sequence) {
  return KeyTable::Build(oq::platform::terminal::EntryKeys([=](const char* name) {
    if (std::strcmp(name, "kbs") == 0) return std::string(backspace);
    if (std::strcmp(name, cap) == 0) return std::string(sequence);
    return std::string();
  }));
}

const KeyTable& Table(bool deleteIsBackspace) {
  static const KeyTable del = TableOf("\x7f", "kcuu1", "\033OA");
  static const KeyTable ctrlH = TableOf("\b", "khome", "\033OH");
  return deleteIsBackspace ? del : ctrlH;
}

std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::kKey) {
      s += "k" + std::to_string(e.key.ch) + "/" + std::to_string(e.key.scan) + " ";
    } else {
      s += "m" + std::to_string(e.mouse.column) + "," + std::to_string(e.mouse.row) + "," +
           std::to_string(e.mouse.action) + "," + std::to_string(e.mouse.button) + " ";
    }
  }
  return s;
}

std::vector<InputEvent> Decode(const KeyTable& table, bool utf8, const uint8_t* bytes, size_t n, size_t piece) {
  InputDecoder decoder(&table, utf8);
  std::vector<InputEvent> out;
  for (size_t at = 0; at < n; at += piece)
    decoder.Feed(reinterpret_cast<const char*>(bytes) + at, std::min(piece, n - at), out);
  decoder.Idle(out);
  Require(!decoder.Pending(), "bytes held after the wait ran out");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const bool utf8 = (options & 1) != 0;
  const KeyTable& table = Table((options & 2) != 0);
  const size_t piece = 1 + (options >> 3);
  const uint8_t* bytes = data + 1;
  const size_t n = size - 1;

  std::vector<InputEvent> whole = Decode(table, utf8, bytes, n, n ? n : 1);
  std::vector<InputEvent> pieces = Decode(table, utf8, bytes, n, piece);
  Require(Show(whole) == Show(pieces), "the same bytes in other reads gave other keys");
  Require(whole.size() <= n, "more keys and reports than bytes");

  MouseDriver driver;
  for (const InputEvent& e : whole) {
    if (e.kind == InputEvent::kKey) {
      Require(e.key.ch != 0 || e.key.scan != 0, "a key that is no key");
      continue;
    }
    const MouseReport& r = e.mouse;
    Require(r.column >= 1 && r.column <= kMaxReportCell && r.row >= 1 && r.row <= kMaxReportCell,
            "a report's cell out of range");
    Require(r.button >= -1 && r.button <= 2, "a report's button out of range");
    Require(r.action == MouseReport::kMove || r.action == MouseReport::kPress || r.action == MouseReport::kRelease,
            "a report's action out of range");
    // Now and then the pointer is lost and found again, or placed, at the
    // report's own cell, so that offsets from extreme cells come into play.
    if (r.row % 3 == 0) driver.ForgetPointer();
    oq::platform::terminal::ApplyMouseEvent(r, driver);
    if (r.button == 1) driver.Place(r.column, r.row);
    const MouseReading reading = driver.Read();
    Require(reading.column >= 1 && reading.column <= 80 && reading.row >= 1 && reading.row <= 25,
            "the driver's reading left the screen");
  }
  return 0;
}
