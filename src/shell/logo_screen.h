// The logo screen between start-up and the main menu: the maker's name in a
// box with the contact address, then the product name dropping out of a
// jumble of blocks and set in order. Start-up (startup.cpp) decides whether
// it runs and hides the cursor around it. All pauses are the console clock's.
#pragma once

#include <string>
#include <vector>

namespace oq::shell {

// The pictures, as CP437 bytes.
// The logo box: 11 lines of 64 characters, the maker's name on lines 3 to 9.
const std::vector<std::string>& LogoBoxLines();
// The contact box: 6 lines of 29 characters.
const std::vector<std::string>& ContactBoxLines();
// Glyph `letter` (1 to 8, the letters of the product name in order): its 7
// rows of equal width one after the other, so the width is size() / 7.
const std::string& NameGlyph(int letter);
constexpr int kGlyphRows = 7;

// Where the glyphs go (columns): the row-18 place of each drop step, the
// letter it drops, and each letter's place in the name on row 9.
struct DropStep {
  int stripColumn;  // the jumble strip erased first
  int letter;       // 1 to 8
  int column;       // where it lands on row 18
};
extern const DropStep kDropSteps[8];
extern const int kNamePlaces[8];  // by letter

void LogoScreen();
void ShowLogoBox();
void PlayNameAnimation();

// Writes the glyph's rows with their spaces from column x, row y down, on
// blue: kind 2 blinking yellow, 3 blue (which erases it on the blue screen),
// 4 white, 1 or any other yellow; then pauses 300 ms.
void DrawGlyph(int x, int y, const std::string& glyph, int kind);
// Blanks the 7 columns from x on rows 6 to 13 in blue, then pauses 200 ms.
void EraseJumbleStrip(int x);

}  // namespace oq::shell
