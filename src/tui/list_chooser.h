// A scrollable list of one-line entries in a framed box in the middle of the
// screen, with a help box at the bottom: the highlight moves by keys or the
// mouse and the chosen entry's number comes back. The acrostic lists of the
// player and the creator and the file list (common.h) go through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oq::tui {

struct ListEntry {
  static constexpr std::size_t kCapacity = 60;
  std::string text;
  // The chooser's own: 1 only on the highlighted entry while a page is drawn,
  // so every entry's flag is 0 when ChooseFromList returns.
  uint8_t marked = 0;

  // Cuts the text to the capacity.
  void SetText(const std::string& s) { text = s.substr(0, kCapacity); }
};

// The callers' lists hold this many entries.
constexpr int kListEntries = 200;

// Entry n (1 to count) is entries[n - 1]; a count beyond entries.size() is
// taken as entries.size(). width is the entries' visible width (50 for the
// acrostic lists, 10 for the file list; at most 77). Returns the chosen
// entry's number, or 0 for Esc, the right button, or an empty list; a left
// click on an entry of the page shown chooses that entry. The screen
// still shows the chooser afterwards; the standard text window is the whole
// screen and the cursor has its normal shape.
uint8_t ChooseFromList(std::vector<ListEntry>& entries, const std::string& title, int width,
                       int count);

}  // namespace oq::tui
