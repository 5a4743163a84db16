// GetKey over the installed console. Rather than polling without a pause, the
// wait sleeps in the console until a key or a mouse report arrives, and looks
// again; each look is one pass of the idle procedure.
#include "tui/keyboard.h"

#include "platform/console.h"
#include "tui/cursor.h"

namespace oq::tui {

using platform::TheConsole;

bool mousePresent = false;
int mouseXThreshold = 1;
std::function<void()> idleProc = [] {};
std::function<void(uint8_t&)> keyProc = [](uint8_t&) {};

namespace {
// The code GetKey returned last was the left button's, judged from the
// mouse; PointedTarget may ask about its press once.
bool leftPressToPoint = false;
// The scan code of the extended key behind the code GetKey returned last; 0
// for a character or the mouse.
uint8_t lastScan = 0;

// Alt-1 ... Alt-0, in the order of F1 ... F10.
constexpr uint8_t kScanAlt1 = 120, kScanAlt0 = 129;
}  // namespace

bool DetectMouse() {
  bool present = TheConsole().MouseDetect();
  if (present) TheConsole().Mouse().Reset();
  return present;
}

void InitKeysAndMouse() {
  mousePresent = DetectMouse();
  if (mousePresent) mouseXThreshold = 1;
  idleProc = [] {};
  keyProc = [](uint8_t&) {};
  leftPressToPoint = false;
  lastScan = 0;
}

std::optional<uint8_t> MapScanCode(uint8_t scan) {
  if (scan == 15 || (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
      (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) || (scan >= 71 && scan <= 73) ||
      scan == 75 || scan == 77 || (scan >= 79 && scan <= 127))
    return static_cast<uint8_t>(scan + 128);
  if (scan >= 128 && scan <= 140) return static_cast<uint8_t>(scan + 6);
  return std::nullopt;
}

std::optional<uint8_t> JudgeMouse(const platform::MouseReading& r, int xThreshold) {
  std::optional<uint8_t> code;
  if (r.buttons == 1) code = kMouseLeftButton;
  if (r.buttons == 2) code = kMouseRightButton;
  if (r.row - kMouseRestRow > 1) return kMouseDown;
  if (kMouseRestRow - r.row > 1) return kMouseUp;
  if (r.column - kMouseRestColumn > xThreshold) return kMouseRight;
  if (kMouseRestColumn - r.column > xThreshold) return kMouseLeft;
  return code;
}

platform::MouseReading ReadMouse() { return TheConsole().Mouse().Read(); }

void PlaceMouse(int column, int row) { TheConsole().Mouse().Place(column, row); }

bool MousePressCount(int button) {
  return TheConsole().Mouse().PressCount(static_cast<platform::MouseButton>(button));
}

uint8_t GetKey() {
  auto& console = TheConsole();
  if (mousePresent) PlaceMouse(kMouseRestColumn, kMouseRestRow);
  std::optional<uint8_t> code;
  bool fromMouse = false;
  for (;;) {
    if (idleProc) idleProc();
    // Asking for keys first takes in whatever has arrived, mouse reports
    // included, so the reading below is never older than the key test.
    bool keyWaiting = console.KeyWaiting();
    if (mousePresent) {
      platform::MouseReading r = ReadMouse();
      if (r.buttons == 1 || r.buttons == 2) {
        // The pause is what spaces out the codes of a button held down; the
        // presses it counted, a fast second click among them, are this
        // code's, not the next one's.
        int button = r.buttons == 1 ? platform::kLeftButton : platform::kRightButton;
        console.Delay(200);
        MousePressCount(button);
      }
      code = JudgeMouse(r, mouseXThreshold);
      fromMouse = code.has_value();
      if (code) break;
    }
    if (keyWaiting) break;
    console.WaitForInput();
  }
  // A dropped scan code means reading on from the keyboard alone.
  lastScan = 0;
  while (!code) {
    platform::KeyStroke k = console.ReadKey();
    code = k.ch != 0 ? std::optional<uint8_t>(k.ch) : MapScanCode(k.scan);
    lastScan = k.ch != 0 ? 0 : k.scan;
  }
  uint8_t result = *code;
  leftPressToPoint = fromMouse && result == kMouseLeftButton;
  if (keyProc) keyProc(result);
  return result;
}

uint8_t GetKeyAltDigitsAsF() {
  uint8_t code = GetKey();
  // The key procedure may have made the code something else.
  if (lastScan >= kScanAlt1 && lastScan <= kScanAlt0 && MapScanCode(lastScan) == code)
    return static_cast<uint8_t>(kKeyF1 + (lastScan - kScanAlt1));
  return code;
}

int PointedTarget(const std::function<int(int column, int row)>& targetAt) {
  if (!leftPressToPoint) return 0;
  leftPressToPoint = false;
  platform::MouseDriver& mouse = TheConsole().Mouse();
  platform::MousePress press = mouse.LastPress(platform::kLeftButton);
  if (!press.located) return 0;
  int target = targetAt(press.column, press.row);
  if (target <= 0) return 0;
  mouse.ClaimPress(platform::kLeftButton);
  return target;
}

uint8_t GetKeyOnce() {
  uint8_t code = 0;
  {
    CursorHiddenWhileWaiting noCursor;
    code = GetKey();
  }
  if (mousePresent) TheConsole().Mouse().Reset();
  return code;
}

}  // namespace oq::tui
