// The announcement page, drawn in the title frame shared by the other screens:
// the maker's other programs and a request form for the printer "LPT1". The
// main menu repaints its own screen afterwards.
#include "shell/announcement.h"

#include <cstdint>

#include "platform/console.h"
#include "tui/common.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"
#include "tui/colours.h"
#include "version.h"

namespace oq::shell {

namespace {

const char* const kPage[] = {
    "Other programs from MEROVANE",
    "",
    "MEROVANE also makes other puzzle and word games for the PC: crosswords,",
    "word searches, cryptograms and number puzzles, each with a creator of its",
    "own, so that you can make puzzles for your family and friends as well.",
    "",
    "To receive the list of these programs, print the request form, fill it in",
    "and send it to MEROVANE at the address shown when the program starts.",
};

constexpr char kPrompt[] = "P prints the request form; any other key returns to the main menu.";
constexpr char kNotReady[] = "the printer is not ready";

// Lines end in CR LF and the page with a form feed: the channel is raw, so the
// printer gets exactly these bytes.
constexpr char kRequestForm[] =
    "MEROVANE - REQUEST FOR INFORMATION\r\n"
    "\r\n"
    "Please send me the list of your other programs.\r\n"
    "\r\n"
    "Name    : ____________________________________________\r\n"
    "\r\n"
    "Address : ____________________________________________\r\n"
    "\r\n"
    "          ____________________________________________\r\n"
    "\r\n"
    "          ____________________________________________\r\n"
    "\r\n"
    "Sent from Oquilane, version " OQ_VERSION ".\r\n"
    "\f";

void DrawPage() {
  tui::DrawTitleFrame(" Announcement ", tui::kFrameToRow23, tui::kPlainInside);
  int row = 4;
  for (const char* line : kPage) tui::ShowTextAt(4, row++, tui::kYellow, tui::kBlue, line);
  tui::WriteCentered(2, 79, 21, 15, 1, kPrompt);
  tui::DrawStatusLine();
}

void PrintRequestForm() {
  auto& console = platform::TheConsole();
  if (console.PrinterReady() && console.PrinterWrite(kRequestForm)) return;
  int width = static_cast<int>(sizeof(kNotReady) - 1) + 2;
  tui::PopupMessage((80 - width) / 2 + 1, 16, 15, 4, 2, kNotReady);
}

}  // namespace

void RunAnnouncement() {
  DrawPage();
  // Nothing is typed here: no cursor, as on the other screens without a field.
  tui::SetCursorShape('O');
  for (;;) {
    uint8_t key = tui::GetKeyOnce();
    // A nudge of the mouse is no answer; its buttons are.
    if (key >= tui::kMouseUp && key <= tui::kMouseRight) continue;
    if (key != 'p' && key != 'P') break;
    PrintRequestForm();
  }
  tui::SetCursorShape('N');
}

}  // namespace oq::shell
