// The creator's screens between the main menu and the puzzle file. The
// working file stays open from the choice of its name to the end of the run;
// every operation reads into and writes from the one working record.
#include "creator/creator_flow.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "creator/bar_menus.h"
#include "compose/column_pools.h"
#include "compose/entry_rules.h"
#include "creator/entry_screens.h"
#include "compose/puzzle_build.h"
#include "compose/work_file_name.h"
#include "platform/console.h"
#include "platform/files/atomic_write.h"
#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "puzzle/record_check.h"
#include "puzzle/record_format.h"
#include "puzzle/work_file.h"
#include "tui/board.h"
#include "tui/common.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/list_chooser.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/windows.h"
#include "tui/colours.h"

namespace oq::creator {

const char kCreatorTitle[] = " O Q U I L A N E  - Version 1.1 ";

namespace {

using tui::kBlack;
using tui::kBlue;
using tui::kCyan;
using tui::kRed;
using tui::kYellow;
using tui::kLightGrey;
constexpr char kWorkWildcard[] = "*.oqs";
constexpr int kAuthorWidth = puzzle::format::kAuthorLength;
// The name is echoed from column 40 and stays inside the box's frame.
constexpr int kNameInputLength = 19;

void PlainTitleFrame() { tui::DrawTitleFrame(kCreatorTitle, tui::kFrameToRow23, tui::kPlainInside); }

puzzle::WorkRecord& Work() { return puzzle::WorkRecordBuffer(); }

}  // namespace

std::string ExistingPuzzleFileProblem(const std::string& workFileName) {
  // A puzzle file there without its working file came from elsewhere (an
  // installed sample, a file received): Quit would build over it from the
  // new, near-empty working file, or delete it with a working file left
  // without acrostics.
  if (platform::FileExistsAnyCase(workFileName) || !platform::FileExistsAnyCase(compose::PuzzleFileName(workFileName)))
    return std::string();
  return "An Oquilane file of that name exists.";
}

std::string EnterWorkFileName() {
  const bool anyWorkFile = tui::FileExists(kWorkWildcard);
  std::string problem;
  std::string name;
  for (;;) {
    tui::OpenWindow(20, 10, 60, 14, kBlack, kLightGrey, 2);
    tui::ShowTextAt(21, 11, kBlack, kLightGrey, "  Enter filename : ");
    tui::ShowTextAt(23, 13, kBlack, kLightGrey,
                    anyWorkFile ? " or press <ENTER> for directory" : "    or press <ENTER> to Return");
    if (!problem.empty()) tui::ShowTextAt(21, 12, kRed, kLightGrey, text::PadCenter(problem, 39, ' '));
    tui::SetTextColors(kBlack, kLightGrey);
    tui::PlaceCursor(40, 11);
    name = platform::Crt().ReadLine(kNameInputLength);
    tui::CloseWindow();
    if (text::IsBlank(name)) {
      name.clear();
      break;
    }
    problem = compose::WorkFileNameProblem(name);
    const std::string workFileName = text::StripExtension(name) + compose::kWorkExtension;
    if (problem.empty()) problem = ExistingPuzzleFileProblem(workFileName);
    if (problem.empty()) return workFileName;
  }
  if (!anyWorkFile) return std::string();
  // The list offers files that exist; the chosen one is opened by the name it
  // has on the disk.
  std::string chosen;
  tui::ChooseFileByWildcard(kWorkWildcard, &chosen);
  return chosen;
}

bool EditAuthorName() {
  PlainTitleFrame();
  tui::DrawStatusLine();
  puzzle::ReadWorkRecord(0);
  tui::ShowTextAt(25, 10, kYellow, kBlue, "Enter or edit the Author's name. ");
  tui::ShowTextAt(23, 16, kYellow, kBlue, "Press F10 to continue or Esc to quit");
  tui::ShowTextAt(15, 13, kYellow, kBlue, "Author's Name : ");
  tui::SetTextColors(kBlack, kCyan);
  tui::ShowTextAt(31, 13, kBlack, kCyan, text::RepeatChar(' ', kAuthorWidth));
  std::string field =
      text::PadRight(Work().acrostic.description.str().substr(0, kAuthorWidth), kAuthorWidth, ' ');
  for (;;) {
    int16_t counter = -1;
    uint8_t key = tui::kKeySpace;
    do {
      tui::SetTextColors(kBlack, kCyan);
      tui::EditLine(field, 32, 13, key, counter, false);
    } while (key != tui::kKeyEsc && key != tui::kKeyF10);
    if (key == tui::kKeyEsc) return true;
    if (!text::IsBlank(field)) break;
    ShowEntryError(4);
  }
  const std::string name = text::TrimRight(field, ' ');
  puzzle::CurrentAuthorName() = name;
  Work().acrostic.description.assign(name);
  puzzle::WriteWorkRecord(0);
  puzzle::ReopenWorkFile();
  return false;
}

uint8_t ComposeAcrostic() {
  uint8_t key = tui::kKeySpace;
  EnterQuotation(key);
  if (key == tui::kKeyEsc) return key;
  EnterDescription(key);
  if (key == tui::kKeyEsc) return key;

  tui::DrawTitleFrame(" ENTER THE WORD OR PHRASE ", tui::kFrameToRow23, tui::kPlainInside);
  compose::BuildGridCells();
  compose::CopyToAcrosticRecord();
  DrawWorkGrid();
  DrawEntryFooter();
  EnterHiddenPhrase(key);
  if (key == tui::kKeyEsc) return key;
  EnterCompletionSentence(key);
  if (key == tui::kKeyEsc) return key;

  compose::FinishAcrostic(Work());
  compose::CopyToAcrosticRecord();
  tui::DrawAuthorFrame();
  DrawWorkGrid();
  tui::DrawPools();
  tui::DrawCompletionText();

  int16_t selection = 1;
  RunBarMenu(SaveMenu, selection);
  return selection == 1 ? key : static_cast<uint8_t>(tui::kKeyEsc);
}

void AddAcrostic(int32_t& count) {
  if (count >= kMaxWorkAcrostics) {
    ShowEntryMessage("This file holds 200 Acrostics, the most it can. Quit to build it.");
    return;
  }
  Work() = puzzle::WorkRecord{};
  if (ComposeAcrostic() == tui::kKeyEsc) return;
  ++count;
  puzzle::WriteWorkRecord(count);
}

int ChooseWorkAcrostic() {
  // The list shows at most 200 clues; a file with more (made elsewhere) offers
  // its first 200 rather than a count cut to 8 bits.
  const int k = std::clamp(puzzle::WorkRecordCount() - 1, 0, kMaxWorkAcrostics);
  std::vector<tui::ListEntry> entries(static_cast<std::size_t>(tui::kListEntries));
  puzzle::ReadWorkRecord(0);
  for (int i = 1; i <= k; ++i) {
    puzzle::ReadWorkRecord(i);
    entries[i - 1].SetText(Work().acrostic.description.str());
  }
  return tui::ChooseFromList(entries, "Oquilane", 50, k);
}

void DrawWorkGrid() { tui::DrawGridOf(Work().acrostic, tui::kAnswerFace); }

namespace {

void ShowDeletedMark(bool deleted) {
  if (deleted)
    tui::ShowTextAt(2, 23, kYellow, kRed, "DEL");
  else
    tui::ShowTextAt(2, 23, kBlue, kBlack, text::RepeatChar(static_cast<char>(178), 3));
}

void DrawViewedAcrostic() {
  compose::CopyToAcrosticRecord();
  tui::DrawAuthorFrame();
  DrawWorkGrid();
  tui::DrawPools();
  tui::DrawCompletionText();
  if (Work().deleted) ShowDeletedMark(true);
}

}  // namespace

void ViewAcrostics() {
  PlainTitleFrame();
  const int n = ChooseWorkAcrostic();
  if (n == 0) return;
  puzzle::ReadWorkRecord(n);
  // A working file is the author's own, but it may have been damaged or
  // made by hand; a record that would draw off its arrays is not drawn.
  if (!puzzle::CheckAcrostic(Work().acrostic).ok()) {
    ShowEntryMessage("Acrostic " + std::to_string(n) + " is damaged and cannot be shown.");
    return;
  }
  DrawViewedAcrostic();

  int16_t selection = 1;
  for (;;) {
    RunBarMenu(ViewMenu, selection);
    if (selection == 1) {
      if (ComposeAcrostic() == tui::kKeyEsc) {
        puzzle::ReadWorkRecord(n);
        return;
      }
      puzzle::WriteWorkRecord(n);
      // An edited acrostic keeps its mark; the finished screen has no room
      // for it until now.
      if (Work().deleted) ShowDeletedMark(true);
    } else if (selection == 2) {
      Work().deleted = Work().deleted ? 0 : 1;
      ShowDeletedMark(Work().deleted != 0);
      puzzle::WriteWorkRecord(n);
    } else {
      return;
    }
  }
}

std::string WriteFilesOnQuit(const std::string& workFileName) {
  try {
    if (!compose::CompactWorkFile(workFileName)) return std::string();
    if (compose::BuildPuzzleFile(compose::PuzzleFileName(workFileName)) != 0)
      return "The Oquilane file was made but may not survive a power loss.";
  } catch (const platform::IoError& e) {
    return "The Oquilane file could not be made: " + platform::WriteFailureReason(e.SystemError()) + ".";
  }
  return std::string();
}

void RunCreator() {
  tui::SetTextColors(kYellow, kBlue);
  PlainTitleFrame();
  tui::DrawStatusLine();
  const std::string name = EnterWorkFileName();
  if (name.empty()) return;
  puzzle::OpenWorkFile(name);
  if (EditAuthorName()) {
    puzzle::CloseWorkFile();
    return;
  }

  int32_t count = puzzle::WorkRecordCount() - 1;
  int16_t selection = 1;
  for (bool quit = false; !quit;) {
    PlainTitleFrame();
    tui::ShowFileInfo(count);
    RunBarMenu(ListMenu, selection);
    switch (selection) {
      case 1:
        AddAcrostic(count);
        break;
      case 2:
        if (count < 1) {
          tui::ShowTextAt(23, 22, kYellow, kRed, " No Acrostics have been entered. ");
          tui::WaitKeyOrTimeout(2000);
          tui::ShowTextAt(23, 22, kBlue, kBlue, text::RepeatChar(' ', 35));
        } else {
          ViewAcrostics();
        }
        break;
      default:
        quit = true;
        break;
    }
  }

  tui::SetTextColors(kYellow, kBlue);
  PlainTitleFrame();
  tui::DrawStatusLine();
  tui::OpenWindow(16, 10, 64, 12, kYellow, kRed, 2);
  tui::ShowTextAt(18, 11, kYellow, kRed, "Creating the Oquilane file ...  Please wait.");
  // Nothing waits for input while the files are written, so the window is
  // put on the display now rather than at the next key.
  platform::TheConsole().Present();
  const std::string problem = WriteFilesOnQuit(name);
  puzzle::CloseWorkFile();
  tui::CloseWindow();
  if (!problem.empty()) ShowEntryMessage(problem);
}

}  // namespace oq::creator
