// The whole player driven by keys and mouse events taken from the input,
// over a puzzle file also taken from it. The first byte gives the number of
// key bytes (low 7 bits) and whether a mouse is there (top bit); each key
// byte picks an action (low 4 bits) and how long after the previous one it
// comes (top 4 bits); a mouse move takes one more byte. The rest is the file;
// less than a whole record stands for a sound file of the creator's two
// worked examples. The run starts in the list of the file's acrostics and
// ends when the keys run out. What must hold: nothing but the end of the keys
// stops the player, the file keeps its length, and only records the check
// lets through are ever written, each in a position the check accepts with
// its puzzle unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/headless/headless_console.h"
#include "player/player_run.h"
#include "player/puzzle_choice.h"
#include "puzzle/puzzle_file.h"
#include "player/test_records.h"
#include "support/file_bytes.h"

namespace {

using oq::fuzz::Require;
namespace puzzle = oq::puzzle;
namespace tui = oq::tui;
constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
constexpr const char kName[] = "FUZZ.OQL";

std::vector<uint8_t> WorkedExamples() {
  puzzle::AcrosticRecord header;
  header.description = "ANNE AUTHOR";
  std::vector<uint8_t> file;
  for (const puzzle::AcrosticRecord& r :
       {header, oq::player::testing::ThreeRowAcrostic(), oq::player::testing::FourRowAcrostic()}) {
    const puzzle::AcrosticBytes b = puzzle::EncodeAcrostic(r);
    file.insert(file.end(), b.begin(), b.end());
  }
  return file;
}

// The key bytes as the console's script, the first due at `at`.
void ScheduleKeys(oq::platform::HeadlessConsole& console, const uint8_t* keys, std::size_t count, int64_t at) {
  static const uint8_t kKeys[] = {tui::kKeyUp, tui::kKeyDown, tui::kKeyLeft, tui::kKeyRight, tui::kKeySpace,
                                  tui::kKeyEnter, tui::kKeyF1, tui::kKeyF2, tui::kKeyF5, tui::kKeyF6,
                                  tui::kKeyF7, tui::kKeyF9, tui::kKeyEsc};
  constexpr int kKeyActions = sizeof kKeys;
  int column = 40, row = 12;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t b = keys[i];
    // From at once to a few seconds: long enough for auto mode and the
    // help's time-out to come into play.
    at += (b >> 4) * (b >> 4) * 25;
    const int action = b & 0x0F;
    if (action < kKeyActions) {
      const uint8_t code = kKeys[action];
      if (code >= 128) {
        console.Scan(static_cast<uint8_t>(code - 128), at);
      } else {
        console.Char(code, at);
      }
    } else if (action == kKeyActions && i + 1 < count) {
      const uint8_t move = keys[++i];
      column = std::clamp(column + ((move & 0x0F) - 8), 1, 80);
      row = std::clamp(row + ((move >> 4) - 8), 1, 25);
      console.MouseMove(column, row, at);
    } else {
      console.Click(action % 2 ? oq::platform::kLeftButton : oq::platform::kRightButton, at);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t keyCount = std::min<std::size_t>(data[0] & 0x7F, size - 1);
  const bool mouse = (data[0] & 0x80) != 0;
  const uint8_t* keys = data + 1;
  std::vector<uint8_t> file(data + 1 + keyCount, data + size);
  if (file.size() > 8 * kRecord) return 0;
  if (file.size() < kRecord) file = WorkedExamples();

  const oq::fuzz::EmptyDirectory scratch;
  oq::testing::WriteFileBytes(kName, file);
  oq::platform::HeadlessConsole console;
  console.SetMousePresent(mouse);
  oq::tui::ResetProgramState();
  const int count = static_cast<int>(file.size() / kRecord) - 1;
  oq::player::testing::Script s(console);
  oq::player::testing::ScriptToAcrostic(s, count, count > 0 ? 1 : 0);
  ScheduleKeys(console, keys, keyCount, console.NowMs() + 4000);
  try {
    oq::player::RunPlayer();
  } catch (const oq::platform::ScriptExhausted&) {
    // The player waits for more: the end of this run.
  } catch (const std::exception& e) {
    Require(false, std::string("the player stopped: ") + e.what());
  }
  puzzle::ClosePuzzleFile();
  const std::string damage = oq::player::testing::FileDamage(file, oq::testing::ReadFileBytes(kName),
                                                              oq::player::testing::kAnyPlayable);
  Require(damage.empty(), damage);
  return 0;
}
