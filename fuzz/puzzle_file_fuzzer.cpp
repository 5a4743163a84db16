// A puzzle file's bytes, as a player may be given any file named X.OQL:
// opened, counted, listed, every listed record read and checked, and then the
// whole player run over it on the headless console with a fixed key script
// that plays the first record the check lets through. What must hold: the
// reader counts and lists exactly the whole records, reads each record's own
// bytes, a run ends cleanly (only a file without a whole header stops the
// program), the file keeps its length and every byte but the played record's,
// and the saved record passes the check and differs only where letters move.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/headless/headless_console.h"
#include "platform/runtime_error.h"
#include "player/player_run.h"
#include "player/puzzle_choice.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"
#include "support/file_bytes.h"
#include "tui/windows.h"

namespace {

using oq::fuzz::Require;
namespace puzzle = oq::puzzle;
constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
constexpr const char kName[] = "FUZZ.OQL";

bool Playable(const uint8_t* record) { return puzzle::CheckAcrostic(puzzle::DecodeAcrostic(record)).ok(); }

void ReadAlone(const std::vector<uint8_t>& file) {
  const int whole = static_cast<int>(file.size() / kRecord);
  try {
    const bool opened = puzzle::OpenPuzzleFile(kName);
    Require(opened == (whole >= 1), opened ? "a file without a whole header was opened"
                                           : "a file with a whole header was refused");
    if (!opened) return;
    Require(puzzle::AcrosticCount() == whole - 1, "the count is not the whole records less the header");
    const std::vector<std::string> listed = puzzle::ListAcrostics();
    Require(static_cast<int>(listed.size()) == std::min(whole - 1, puzzle::kMaxListedAcrostics),
            "the list does not hold every record up to 200");
    for (const std::string& entry : listed) Require(entry.size() <= 50, "a list entry is longer than 50");
    for (int n = 1; n < whole && n <= puzzle::kMaxListedAcrostics; ++n) {
      puzzle::ReadAcrostic(n);
      const puzzle::AcrosticBytes read = puzzle::EncodeAcrostic(puzzle::WorkingRecord());
      Require(std::equal(read.begin(), read.end(), file.begin() + static_cast<std::ptrdiff_t>(n * kRecord)),
              "record " + std::to_string(n) + " read back other bytes");
      if (puzzle::CheckAcrostic(puzzle::WorkingRecord()).ok()) puzzle::RestoreStartPosition();
    }
  } catch (const oq::platform::IoError& e) {
    Require(false, "the reader stopped with runtime error " + std::to_string(e.Code()));
  }
  puzzle::ClosePuzzleFile();
}

void PlayThrough(const std::vector<uint8_t>& file, oq::platform::HeadlessConsole& console) {
  const int whole = static_cast<int>(file.size() / kRecord);
  const int count = whole - 1;
  int target = count > 0 ? 1 : 0;
  for (int n = 1; n <= std::min(count, puzzle::kMaxListedAcrostics); ++n)
    if (Playable(file.data() + n * kRecord)) {
      target = n;
      break;
    }
  const bool playable = target > 0 && Playable(file.data() + target * kRecord);

  oq::tui::ResetProgramState();
  oq::testing::Rng rng(file.size());
  oq::player::testing::Script s(console);
  if (whole == 0) {
    s.Key(oq::tui::kKeyEnter);  // the only file
    s.Key(' ');                 // away with the refusal of the whole file
  } else {
    oq::player::testing::ScriptToAcrostic(s, count, target);
    if (count > 0) {
      if (playable) {
        oq::player::testing::ScriptPlay(s, rng);
      } else {
        s.Key(' ');  // away with the refusal
      }
    }
    s.Key(oq::tui::kKeyEsc);  // out of the list
  }
  try {
    oq::player::RunPlayer();
  } catch (const std::exception& e) {
    Require(false, std::string("the player stopped: ") + e.what());
  }
  Require(console.ScriptEmpty(), "the player left before the keys did");
  Require(oq::tui::OpenWindowCount() == 0, "a window was left open");
  Require(!puzzle::PuzzleFileHandle().IsOpen(), "the puzzle file was left open");
  const std::string damage =
      oq::player::testing::FileDamage(file, oq::testing::ReadFileBytes(kName), playable ? target : 0);
  Require(damage.empty(), damage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A dozen records hold every case of the reader; more only slow it down.
  if (size > 12 * kRecord + kRecord / 2) return 0;
  const oq::fuzz::EmptyDirectory scratch;
  oq::platform::HeadlessConsole console;
  oq::tui::ResetProgramState();
  const std::vector<uint8_t> file(data, data + size);
  oq::testing::WriteFileBytes(kName, file);
  ReadAlone(file);
  PlayThrough(file, console);
  return 0;
}
