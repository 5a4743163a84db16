// Title frame, banner, footer, timed wait, file helpers and file information.
#include "tui/common.h"

#include <cstddef>
#include <vector>

#include "platform/console.h"
#include "platform/files/file_names.h"
#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/list_chooser.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/window_writers.h"
#include "tui/windows.h"
#include "tui/colours.h"

namespace oq::tui {

using platform::Crt;
using platform::TheConsole;

const char kMakerBanner[] = "* * *  MEROVANE  * * *";

namespace {

// Row 24 holds at most 41 characters before centring, row 25 at most 77
// between one leading and two trailing blanks. Kept in plain text: nothing is
// gained by hiding our own footer from a hex viewer.
constexpr char kFooterTop[] = "Oquilane - drop-quote acrostic puzzles";
constexpr char kFooterBottom[] =
    "Use the arrow keys or the mouse to move, Enter or the left button to choose.";
static_assert(sizeof(kFooterTop) - 1 <= 41, "row 24 text too long");
static_assert(sizeof(kFooterBottom) - 1 <= 77, "row 25 text too long");

std::string& PreparedTopLine() {
  static std::string line;
  return line;
}

void WholeScreenWindow() { Crt().SetWindow(1, 1, 80, 25); }

}  // namespace

void SetTextColors(int fg, int bg) {
  Crt().SetForeground(fg);
  Crt().SetBackground(bg);
}

void DrawTitleFrame(const std::string& title, int frameMode, int fillMode) {
  int bottom = frameMode == kFrameToRow23 ? 23 : 24;
  SetTextColors(kYellow, kBlack);
  WholeScreenWindow();
  Crt().ClrScr();
  FramedWindow(1, 1, 80, bottom, title, ColorAttr(kYellow, kBlue), ColorAttr(kWhite, kBlue), DoubleFrame);
  if (fillMode == kShadedInside) FillArea(2, 2, 79, bottom - 1, 1, 0, 178);
  WholeScreenWindow();
}

void DrawBanner(const std::string& text) {
  Crt().SetBackground(1);
  WholeScreenWindow();
  Crt().ClrScr();
  FillArea(1, 1, 80, 23, 1, 0, 178);
  FilledBox(1, 1, 80, 3, 15, 0, 2);
  ShowTextAt(2, 2, kWhite, kRed, oq::text::PadCenter(text, 78, ' '));
}

void PrepareFooter() {
  mouseXThreshold = 3;
  PreparedTopLine() = text::PadCenter(kFooterTop, 80, ' ');
}

std::string FooterLine24() {
  // A screen drawn before start-up prepared the footer (a test, say) still
  // gets the line.
  if (PreparedTopLine().empty()) return text::PadCenter(kFooterTop, 80, ' ');
  return PreparedTopLine();
}

std::string FooterLine25() { return " " + text::PadRight(kFooterBottom, 77, ' ') + "  "; }

void DrawStatusLine() {
  ShowTextAt(1, 24, kLightGrey, kBlack, FooterLine24());
  ShowTextAt(1, 25, kLightGrey, kBlack, FooterLine25());
}

void MouseReset() {
  if (mousePresent) TheConsole().Mouse().Reset();
}

bool RightButtonPressed() {
  bool pressed = MousePressCount(platform::kRightButton);
  MouseReset();
  return pressed;
}

void WaitKeyOrTimeout(int32_t ms) {
  auto& console = TheConsole();
  CursorHiddenWhileWaiting noCursor;
  MouseReset();
  int32_t steps = ms / 100;
  for (int32_t count = 1; count < steps; ++count) {
    console.Delay(100);
    if (mousePresent && RightButtonPressed()) break;
    if (console.KeyWaiting()) {
      // The keystroke itself is discarded rather than going through GetKey:
      // GetKey would answer a held mouse button first and leave the key
      // waiting, and would block on a key it has no code for.
      console.ReadKey();
      break;
    }
  }
  MouseReset();
}

void FlushKeyboard() { TheConsole().FlushKeys(); }

bool FileExists(const std::string& nameOrWildcard) {
  return platform::AnyOrdinaryFileMatches(nameOrWildcard);
}

std::string ChooseFileByWildcard(const std::string& wildcard, std::string* fullName) {
  std::vector<std::string> files = platform::FindOrdinaryFiles(wildcard);
  if (files.size() > static_cast<std::size_t>(kListEntries)) files.resize(kListEntries);
  std::vector<ListEntry> entries(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) entries[i].SetText(text::StripExtension(files[i]));
  uint8_t chosen = ChooseFromList(entries, "Files", 10, static_cast<int>(entries.size()));
  if (fullName) *fullName = chosen == 0 ? std::string() : files[chosen - 1];
  if (chosen == 0) return std::string();
  // The whole stripped name, not the entry: an entry is cut at 60 characters.
  return text::StripExtension(files[chosen - 1]);
}

void ShowFileInfo(int32_t count) {
  FilledBox(18, 8, 62, 14, 0, 7, 2);
  SetTextColors(kBlack, kLightGrey);
  // The author's name comes from the file: it is shown, never obeyed.
  auto writeAt = [](int column, int row, const std::string& text) {
    PlaceCursor(column, row);
    Crt().WriteGlyphs(text);
  };
  writeAt(20, 9, text::PadCenter("This Oquilane file was created by ", 40, ' '));
  writeAt(20, 11, text::PadCenter(puzzle::CurrentAuthorName(), 40, ' '));
  writeAt(26, 13, "and contains " + text::FormatInt(count, 0) + " Acrostic(s).");
}

}  // namespace oq::tui
