// The player's way in: file choice, file information, and the loop of
// acrostic list and play. A record is checked before it is played, since a
// puzzle file may come from anywhere; the board and moves are play_loop's.
#include "player/puzzle_choice.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "player/play_loop.h"
#include "player/player_keys.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/list_chooser.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"
#include "tui/colours.h"

namespace oq::player {

const char kPlayerTitle[] = " O Q U I L A N E  - Version 1.1 ";
const char kPuzzleWildcard[] = "*.OQL";
const char kPuzzleExtension[] = ".OQL";

namespace {

using tui::kBlue;
using tui::kRed;
using tui::kYellow;
constexpr int kPopupStyle = 2;

void DrawChoosingScreen() {
  tui::DrawTitleFrame(kPlayerTitle, tui::kFrameToRow23, tui::kShadedInside);
}

bool IsChooseKey(uint8_t code) { return code == tui::kKeyEnter || code == tui::kMouseLeftButton; }

// Remembers the code of every key read while it lives, and puts back the key
// hook it found, also when the chooser is left by an exception.
class LastKeyWatch {
 public:
  LastKeyWatch() : previous_(tui::keyProc) {
    tui::keyProc = [this](uint8_t& code) {
      if (previous_) previous_(code);
      last_ = code;
    };
  }
  ~LastKeyWatch() { tui::keyProc = previous_; }
  LastKeyWatch(const LastKeyWatch&) = delete;
  LastKeyWatch& operator=(const LastKeyWatch&) = delete;

  uint8_t Take() {
    uint8_t code = last_;
    last_ = 0;
    return code;
  }

 private:
  std::function<void(uint8_t&)> previous_;
  uint8_t last_ = 0;
};

// The list chooser answers 0 both for Esc and for Enter on an empty list. With
// a file holding only its header, Enter must not leave the list, so the key
// that ended the chooser decides whether it is shown again.
int ChooseFromEmptyList(std::vector<tui::ListEntry>& entries) {
  LastKeyWatch watch;
  do {
    tui::ChooseFromList(entries, "Oquilane", 50, 0);
  } while (IsChooseKey(watch.Take()));
  return 0;
}

// Whether record n may be played; refuses it with a popup when not. Reads the
// record into the working record, which PlayAcrostic reads again anyway.
bool RecordIsPlayable(int n) {
  puzzle::ReadAcrostic(n);
  if (puzzle::CheckAcrostic(puzzle::WorkingRecord()).ok()) return true;
  ShowPlayerMessage(DamagedRecordText(n));
  return false;
}

}  // namespace

const char kDamagedFileText[] = " This Oquilane file is damaged and cannot be played. ";

std::string DamagedRecordText(int recordNumber) {
  return " Acrostic " + std::to_string(recordNumber) + " is damaged and cannot be played. ";
}

std::string ChoosePuzzleFile(const std::string& wildcard, std::string* fullName) {
  if (fullName) fullName->clear();
  if (!tui::FileExists(wildcard)) {
    tui::PopupMessage(25, 5, kYellow, kRed, kPopupStyle, " No Oquilane Files were found.");
    return std::string();
  }
  return tui::ChooseFileByWildcard(wildcard, fullName);
}

int ChooseAcrosticToPlay() {
  std::vector<std::string> descriptions = puzzle::ListAcrostics();
  std::vector<tui::ListEntry> entries(static_cast<std::size_t>(tui::kListEntries));
  int count = std::min(static_cast<int>(descriptions.size()), tui::kListEntries);
  for (int q = 1; q <= count; ++q) entries[q - 1].SetText(descriptions[q - 1]);
  if (count == 0) return ChooseFromEmptyList(entries);
  return tui::ChooseFromList(entries, "Oquilane", 50, count);
}

void RunPlayer() {
  DrawChoosingScreen();
  tui::DrawStatusLine();
  tui::ShowTextAt(29, 3, kYellow, kBlue, "Choose an Oquilane file");

  std::string fullName;
  std::string name = ChoosePuzzleFile(kPuzzleWildcard, &fullName);
  if (name.empty()) return;
  if (!puzzle::OpenPuzzleFile(fullName.empty() ? name + kPuzzleExtension : fullName)) {
    ShowPlayerMessage(kDamagedFileText);
    return;
  }
  int count = puzzle::AcrosticCount();

  DrawChoosingScreen();
  tui::DrawStatusLine();
  tui::ShowFileInfo(count);
  tui::GetKeyOnce();

  int chosen = 0;
  do {
    tui::FlushKeyboard();
    DrawChoosingScreen();
    tui::ShowTextAt(32, 3, kYellow, kBlue, "Choose an Acrostic");
    chosen = ChooseAcrosticToPlay();
    if (chosen > 0 && RecordIsPlayable(chosen)) PlayAcrostic(chosen);
  } while (chosen != 0);

  puzzle::ClosePuzzleFile();
}

}  // namespace oq::player
