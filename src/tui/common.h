// The screen pieces the shell, the player and the creator share so that their
// screens look alike: text colours, the title frame, the maker banner, the
// two-line footer, the wait that a key, the right button or time ends, and the
// file helpers behind every file list. The board itself is drawn on top of the
// title frame by the board drawing unit; the list box is list_chooser.h's.
#pragma once

#include <cstdint>
#include <string>

namespace oq::tui {

// The maker banner behind the main menu.
extern const char kMakerBanner[];

// Foreground 0-15, background 0-7, for the standard text output.
void SetTextColors(int fg, int bg);

// How far down a title frame reaches, and what is inside it.
constexpr int kFrameToRow23 = 1;  // rows 24 and 25 stay black for a footer
constexpr int kFrameToRow24 = 2;
constexpr int kPlainInside = 1;
constexpr int kShadedInside = 2;  // character 178 in blue on black

// Clears the screen and draws the double frame (white on blue, title centred)
// with a yellow-on-blue inside, down to row 23 for kFrameToRow23 and to row
// 24 otherwise, shaded for kShadedInside and plain otherwise. The standard
// text window is the whole screen afterwards and the text colours are yellow
// on blue.
void DrawTitleFrame(const std::string& title, int frameMode, int fillMode);
// The main menu's shaded background with the banner text in a box on top.
void DrawBanner(const std::string& text);

// Start-up step: sets mouseXThreshold to 3 and prepares the row-24 text.
void PrepareFooter();
// The footer on rows 24 and 25, light grey on black.
void DrawStatusLine();
// The footer's two lines as DrawStatusLine writes them (80 characters each).
std::string FooterLine24();
std::string FooterLine25();

// Resets the mouse driver (clearing its press counts); nothing without a mouse.
void MouseReset();
// True when the right button was pressed since the last reset; resets.
bool RightButtonPressed();
// Waits in steps of 100 ms, at most (ms / 100 - 1) * 100 ms, until a key (read
// and discarded) or, with a mouse, a right-button press ends it.
void WaitKeyOrTimeout(int32_t ms);
// Discards the keyboard's type-ahead.
void FlushKeyboard();

// True when an ordinary file of the current directory (what
// ChooseFileByWildcard would list) matches the name or wildcard, without
// regard to case.
bool FileExists(const std::string& nameOrWildcard);
// Lists the ordinary files matching the wildcard (at most 200, by name without
// extension) in a box titled "Files" and returns the chosen one without its
// extension, spelt as on disk, or "" when the list was left without a choice.
// When fullName is given it receives the chosen file's whole name as on disk
// ("" without a choice); use it where a name may hold more than one dot.
std::string ChooseFileByWildcard(const std::string& wildcard, std::string* fullName = nullptr);

// The box naming the current author and the acrostic count; returns at once.
void ShowFileInfo(int32_t count);

}  // namespace oq::tui
