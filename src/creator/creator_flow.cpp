// The creator's screens between the main menu and the puzzle file. The
// working file stays open from the choice of its name to the end of the run;
// every operation reads into and writes from the one working record.
#include "creator/creator_flow.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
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

constexpr char kNotDurableText[] = "The Acrostic was saved but may not survive a power loss.";
constexpr char kAuthorChangedText[] = "Another program changed the Author's name: F10 keeps it, or edit it.";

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

namespace {

void ShowAuthorScreen(const std::string& field) {
  PlainTitleFrame();
  tui::DrawStatusLine();
  tui::ShowTextAt(25, 10, kYellow, kBlue, "Enter or edit the Author's name. ");
  tui::ShowTextAt(23, 16, kYellow, kBlue, "Press F10 to continue or Esc to quit");
  tui::ShowTextAt(15, 13, kYellow, kBlue, "Author's Name : ");
  tui::SetTextColors(kBlack, kCyan);
  tui::ShowTextAt(31, 13, kBlack, kCyan, text::RepeatChar(' ', kAuthorWidth));
  tui::ShowTextAt(32, 13, kBlack, kCyan, field);
}

std::string AuthorField() {
  return text::PadRight(Work().acrostic.description.str().substr(0, kAuthorWidth), kAuthorWidth, ' ');
}

}  // namespace

bool EditAuthorName() {
  puzzle::ReadWorkRecord(0);
  puzzle::WorkBytes asRead = puzzle::EncodeWork(Work());
  std::string field = AuthorField();
  ShowAuthorScreen(field);
  for (;;) {
    int16_t counter = -1;
    uint8_t key = tui::kKeySpace;
    do {
      tui::SetTextColors(kBlack, kCyan);
      tui::EditLine(field, 32, 13, key, counter, false);
    } while (key != tui::kKeyEsc && key != tui::kKeyF10);
    if (key == tui::kKeyEsc) return true;
    if (text::IsBlank(field)) {
      ShowEntryError(4);
      continue;
    }
    const std::string name = text::TrimRight(field, ' ');
    Work() = puzzle::DecodeWork(asRead.data());
    Work().acrostic.description.assign(name);
    const puzzle::WorkWrite written = puzzle::ReplaceWorkRecord(0, asRead);
    if (written.outcome == puzzle::WorkWrite::kWritten) {
      puzzle::CurrentAuthorName() = name;
      return false;
    }
    if (written.outcome == puzzle::WorkWrite::kChanged) {
      // The header another program wrote is offered instead, to accept or
      // to edit.
      puzzle::ReadWorkRecord(0);
      asRead = puzzle::EncodeWork(Work());
      field = AuthorField();
      ShowEntryMessage(kAuthorChangedText);
    } else {
      ShowEntryMessage("The Author's name could not be saved: " + platform::WriteFailureReason(written.error) + ".");
    }
    ShowAuthorScreen(field);
  }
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
  return OfferToSave() ? key : static_cast<uint8_t>(tui::kKeyEsc);
}

bool OfferToSave() {
  compose::CopyToAcrosticRecord();
  tui::DrawAuthorFrame();
  DrawWorkGrid();
  tui::DrawPools();
  tui::DrawCompletionText();
  int16_t selection = 1;
  RunBarMenu(SaveMenu, selection);
  return selection == 1;
}

namespace {

std::string SaveFailureText(int err) {
  return "The Acrostic could not be saved: " + platform::WriteFailureReason(err) + ".";
}

// The author's name as the file holds it after another program's file was
// read in place of the one opened.
void TakeAuthorFromFile() {
  puzzle::WorkBytes header;
  if (puzzle::WorkFileHandle().ReadAt(0, header.data()))
    puzzle::CurrentAuthorName() = puzzle::DecodeWork(header.data()).acrostic.description.str();
}

// What became of the working record's acrostic, appended after the
// acrostics of the file as another program may have left it: whether it is
// kept (`elsewhere`: in a file of its own, another program having filled
// this one), and what the author is told, if anything.
struct AddOutcome {
  bool kept = false;
  bool elsewhere = false;
  std::string message;
};

AddOutcome AppendAcrostic(const std::string& workFileName) {
  const puzzle::WorkWrite written = puzzle::AppendWorkRecord();
  if (written.reread) TakeAuthorFromFile();
  switch (written.outcome) {
    case puzzle::WorkWrite::kWritten:
      return {true, false, written.notDurable ? kNotDurableText : ""};
    case puzzle::WorkWrite::kFull: {
      puzzle::WorkBytes header;
      if (!puzzle::WorkFileHandle().ReadAt(0, header.data())) return {false, false, SaveFailureText(errno)};
      int err = 0;
      const std::string kept = compose::KeepAsNewWorkFile(workFileName, {header, puzzle::EncodeWork(Work())}, err);
      if (kept.empty()) return {false, false, SaveFailureText(err)};
      return {true, true, "Another program filled " + workFileName + ": yours is kept in " + kept + "."};
    }
    default:
      return {false, false, SaveFailureText(written.error)};
  }
}

}  // namespace

void AddAcrostic(int32_t& count, const std::string& workFileName) {
  if (count >= kMaxWorkAcrostics) {
    ShowEntryMessage("This file holds 200 Acrostics, the most it can. Quit to build it.");
    return;
  }
  Work() = puzzle::WorkRecord{};
  if (ComposeAcrostic() == tui::kKeyEsc) return;
  // What was typed stays on the screen until it is saved or abandoned.
  for (;;) {
    const AddOutcome outcome = AppendAcrostic(workFileName);
    count = puzzle::WorkRecordCount() - 1;
    if (!outcome.message.empty()) ShowEntryMessage(outcome.message);
    if (outcome.kept || !OfferToSave()) return;
  }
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

void ViewAcrostics(const std::string& workFileName) {
  PlainTitleFrame();
  int n = ChooseWorkAcrostic();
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
      const puzzle::WorkBytes asRead = puzzle::EncodeWork(Work());
      if (ComposeAcrostic() == tui::kKeyEsc) {
        puzzle::ReadWorkRecord(n);
        return;
      }
      // Another program's change to the same acrostic is kept as it is,
      // and the author's edit beside it as a new one.
      bool replace = true;
      bool told = false;
      for (;;) {
        std::string message;
        bool saved = false;
        if (replace) {
          const puzzle::WorkWrite written = puzzle::ReplaceWorkRecord(n, asRead);
          if (written.reread) TakeAuthorFromFile();
          if (written.outcome == puzzle::WorkWrite::kWritten) {
            n = static_cast<int>(written.record);
            saved = true;
            if (written.notDurable) message = kNotDurableText;
          } else if (written.outcome == puzzle::WorkWrite::kChanged) {
            replace = false;
            continue;
          } else {
            message = SaveFailureText(written.error);
          }
        } else {
          const AddOutcome added = AppendAcrostic(workFileName);
          saved = added.kept;
          message = added.message;
          if (saved && added.elsewhere) {
            n = 0;
          } else if (saved) {
            const int changed = n;
            n = puzzle::WorkRecordCount() - 1;
            message = "Acrostic " + std::to_string(changed) +
                      " was changed by another program: yours is added as Acrostic " + std::to_string(n) + ".";
          }
        }
        told = told || !message.empty();
        if (!message.empty()) ShowEntryMessage(message);
        if (saved) break;
        if (!OfferToSave()) return;
      }
      // Kept in another file: nothing of this one to show.
      if (n == 0) return;
      // The finished screen is the view's but for the mark, which it has no
      // room for until now, and the message area.
      if (told)
        DrawViewedAcrostic();
      else if (Work().deleted)
        ShowDeletedMark(true);
    } else if (selection == 2) {
      const puzzle::WorkBytes asRead = puzzle::EncodeWork(Work());
      Work().deleted = Work().deleted ? 0 : 1;
      const puzzle::WorkWrite written = puzzle::ReplaceWorkRecord(n, asRead);
      if (written.reread) TakeAuthorFromFile();
      if (written.outcome == puzzle::WorkWrite::kWritten) {
        n = static_cast<int>(written.record);
        ShowDeletedMark(Work().deleted != 0);
        continue;
      }
      Work().deleted = asRead[puzzle::format::kDeleted];
      if (written.outcome == puzzle::WorkWrite::kChanged) {
        ShowEntryMessage("Acrostic " + std::to_string(n) + " was changed by another program: its mark is as it was.");
        return;
      }
      ShowEntryMessage("The mark could not be saved: " + platform::WriteFailureReason(written.error) + ".");
      DrawViewedAcrostic();
    } else {
      return;
    }
  }
}

QuitReport WriteFilesOnQuit(const std::string& workFileName, const compose::PuzzleFileSeen& puzzleSeen) {
  QuitReport report;
  try {
    const compose::QuitResult quit = compose::QuitWorkFile(workFileName, puzzleSeen);
    switch (quit.outcome) {
      case compose::QuitResult::kBuilt:
        if (quit.flushError != 0)
          report.messages.push_back("The Oquilane file was made but may not survive a power loss.");
        break;
      case compose::QuitResult::kKeptAside:
        report.messages.push_back("Another program changed " + workFileName + ": yours is kept as " + quit.keptAs +
                                  ".");
        break;
      case compose::QuitResult::kNotKept:
        // The author's file is only in the handle now: closing it would
        // lose it, so the creator stays for another Quit.
        report.messages.push_back("Another program changed " + workFileName + ": yours is still open here.");
        report.messages.push_back("It could not be kept under a new name: " + platform::WriteFailureReason(quit.error) +
                                  ".");
        report.stay = true;
        break;
      default:
        break;
    }
  } catch (const platform::IoError& e) {
    report.messages.push_back("The Oquilane file could not be made: " + platform::WriteFailureReason(e.SystemError()) +
                              ".");
  }
  return report;
}

void RunCreator() {
  tui::SetTextColors(kYellow, kBlue);
  PlainTitleFrame();
  tui::DrawStatusLine();
  const std::string name = EnterWorkFileName();
  if (name.empty()) return;
  puzzle::OpenWorkFile(name);
  const compose::PuzzleFileSeen puzzleSeen = compose::LookAtPuzzleFile(name);
  if (EditAuthorName()) {
    puzzle::CloseWorkFile();
    return;
  }

  int16_t selection = 1;
  for (;;) {
    // Another program's acrostics, read with a write of this one's, count
    // too.
    int32_t count = puzzle::WorkRecordCount() - 1;
    PlainTitleFrame();
    tui::ShowFileInfo(count);
    RunBarMenu(ListMenu, selection);
    if (selection == 1) {
      AddAcrostic(count, name);
      continue;
    }
    if (selection == 2) {
      if (count < 1) {
        tui::ShowTextAt(23, 22, kYellow, kRed, " No Acrostics have been entered. ");
        tui::WaitKeyOrTimeout(2000);
        tui::ShowTextAt(23, 22, kBlue, kBlue, text::RepeatChar(' ', 35));
      } else {
        ViewAcrostics(name);
      }
      continue;
    }

    tui::SetTextColors(kYellow, kBlue);
    PlainTitleFrame();
    tui::DrawStatusLine();
    tui::OpenWindow(16, 10, 64, 12, kYellow, kRed, 2);
    tui::ShowTextAt(18, 11, kYellow, kRed, "Creating the Oquilane file ...  Please wait.");
    // Nothing waits for input while the files are written, so the window is
    // put on the display now rather than at the next key.
    platform::TheConsole().Present();
    const QuitReport report = WriteFilesOnQuit(name, puzzleSeen);
    if (!report.stay) puzzle::CloseWorkFile();
    tui::CloseWindow();
    for (const std::string& message : report.messages) ShowEntryMessage(message);
    if (!report.stay) return;
  }
}

}  // namespace oq::creator
