// The announcement page, drawn in the title frame shared by the other screens.
#include "shell/announcement.h"

#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"

namespace oq::shell {

namespace {

const char* const kPage[] = {
    "Oquilane is a puzzle game of drop-quote acrostics.",
    "",
    "A quotation is set into a grid of three or four rows. The spaces between",
    "its words are solid blocks. Under each column lies a pool that holds the",
    "letters of that column in a scrambled order. Move them up into the squares",
    "of their own column until the quotation reads correctly.",
    "",
    "The letters left over in the pools spell a hidden phrase; the sentence",
    "under the pools gives a hint to it.",
    "",
    "Puzzle files (.OQL) are read from the current directory. The full program",
    "also holds the creator, with which you can write puzzle files of your own.",
};

}  // namespace

void RunAnnouncement() {
  tui::DrawTitleFrame(" Announcement ", 1, 0);
  int row = 4;
  for (const char* line : kPage) tui::ShowTextAt(4, row++, 14, 1, line);
  tui::WriteCentered(2, 79, 21, 15, 1, "Press any key to return to the main menu.");
  tui::DrawStatusLine();
  tui::GetKey();
}

}  // namespace oq::shell
