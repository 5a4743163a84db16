// Virtual time and scripted input for the tests. The script is kept sorted by
// due time; an event is taken in (a key into the queue, a mouse report into
// the driver) as soon as the clock has reached it and the program looks.
#include "platform/headless/headless_console.h"

#include <algorithm>

#include "platform/text_output.h"

namespace oq::platform {

HeadlessConsole::HeadlessConsole() {
  InstallConsole(this);
  Crt().Reset();
}

HeadlessConsole::~HeadlessConsole() {
  if (ConsoleInstalled() && &TheConsole() == this) InstallConsole(nullptr);
}

void HeadlessConsole::Push(Event e) {
  if (e.at < 0) e.at = now_;
  // Equal times keep the order in which they were scripted.
  auto pos = std::upper_bound(script_.begin(), script_.end(), e.at,
                              [](int64_t t, const Event& x) { return t < x.at; });
  script_.insert(pos, e);
}

void HeadlessConsole::Key(KeyStroke key, int64_t at) { Push(Event{Event::kKey, at, key}); }

void HeadlessConsole::Text(const std::string& text, int64_t at) {
  for (unsigned char ch : text) Key(CharKey(ch), at);
}

void HeadlessConsole::MouseMove(int column, int row, int64_t at) {
  Push(Event{Event::kMove, at, {}, column, row});
}

void HeadlessConsole::PointAt(int column, int row, int64_t at) {
  Push(Event{Event::kPoint, at, {}, column, row});
}

void HeadlessConsole::ClickAt(int column, int row, int64_t at) {
  PointAt(column, row, at);
  Click(kLeftButton, at);
}

void HeadlessConsole::MouseButton(oq::platform::MouseButton button, bool down, int64_t at) {
  Push(Event{Event::kButton, at, {}, static_cast<int>(button), down ? 1 : 0});
}

void HeadlessConsole::Click(oq::platform::MouseButton button, int64_t at) {
  MouseButton(button, true, at);
  MouseButton(button, false, at);
}

void HeadlessConsole::Deliver(const Event& e) {
  switch (e.kind) {
    case Event::kKey:
      keys_.push_back(e.key);
      break;
    case Event::kMove:
      // Without a driver the reports go nowhere, as on a PC without one.
      if (!mousePresent_) return;
      mouse_.OnMove(e.a, e.b, false);
      break;
    case Event::kPoint:
      if (!mousePresent_) return;
      mouse_.ForgetPointer();
      mouse_.OnMove(e.a, e.b);
      break;
    case Event::kButton:
      if (!mousePresent_) return;
      mouse_.OnButton(static_cast<oq::platform::MouseButton>(e.a), e.b != 0);
      break;
  }
  inputSinceWait_ = true;
  Progress();
}

void HeadlessConsole::DeliverDue() {
  while (!script_.empty() && script_.front().at <= now_) {
    Event e = script_.front();
    script_.pop_front();
    Deliver(e);
  }
}

bool HeadlessConsole::KeyWaiting() {
  Present();
  DeliverDue();
  if (++idlePolls_ > kBusyPollLimit) throw BusyWaiting();
  return !keys_.empty();
}

KeyStroke HeadlessConsole::ReadKey() {
  Present();
  DeliverDue();
  while (keys_.empty()) WaitForInput();
  KeyStroke k = keys_.front();
  keys_.pop_front();
  Progress();
  return k;
}

void HeadlessConsole::FlushKeys() {
  DeliverDue();
  keys_.clear();
  Progress();
}

void HeadlessConsole::WaitForInput() {
  Present();
  DeliverDue();
  Progress();
  // Sleeping until the next input: the clock jumps from event to event, and
  // events that reach nobody (a mouse report without a driver) do not wake.
  while (keys_.empty() && !inputSinceWait_) {
    if (script_.empty()) throw ScriptExhausted();
    now_ = std::max(now_, script_.front().at);
    DeliverDue();
  }
  inputSinceWait_ = false;
}

void HeadlessConsole::Delay(int ms) {
  Present();
  int64_t end = now_ + std::max(ms, 0);
  while (!script_.empty() && script_.front().at <= end) {
    now_ = std::max(now_, script_.front().at);
    DeliverDue();
  }
  now_ = end;
  if (ms > 0) Progress();
}

void HeadlessConsole::Tone(int hz, int ms) {
  tones_.push_back(ToneRecord{hz, ms, now_});
  Delay(ms);
}

bool HeadlessConsole::PrinterWrite(const std::string& bytes) {
  if (!printerReady_ || printerRefuses_) return false;
  printed_ += bytes;
  return true;
}

void HeadlessConsole::Present() {
  ++presentCalls_;
  if (screen_.AnyDirty() || screen_.CursorDirty()) {
    ++presents_;
    screen_.ClearDirty();
  }
}

std::string HeadlessConsole::Bytes(int column, int row, int count) const {
  return screen_.RowBytes(row, column, column + count - 1);
}

std::string HeadlessConsole::Attrs(int column, int row, int count) const {
  std::string out;
  for (int c = column; c < column + count; ++c) out += static_cast<char>(screen_.Attr(c, row));
  return out;
}

std::string HeadlessConsole::Dump() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) out += screen_.RowUtf8(r) + "\n";
  return out;
}

}  // namespace oq::platform
