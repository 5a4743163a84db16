// How a screen cell looks on a terminal: the colours and attributes of a
// PC attribute byte for the terminal's colour depth, and a stand-in glyph for
// each CP437 code when the locale cannot show Unicode. The painter
// (terminal_output.h) turns these into bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oq::platform::terminal {

// kFull: 16 foreground colours of their own, where the entry also offers a
// colour pair for every attribute.
// kEight: 8 colours, bright foregrounds drawn bold. kNone: monochrome.
enum class ColourMode { kNone, kEight, kFull };
ColourMode ChooseColourMode(bool hasColours, int colours, int pairs);

// The number setaf and setab take for a PC colour (ANSI's order: red 1 and
// blue 4, the PC the other way round); bright ones only in kFull.
int SetafColour(int pcColour, ColourMode mode);

// How a cell is drawn: its attributes, and its colours as setaf and setab
// numbers, -1 for the terminal's own.
struct Pen {
  int8_t fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
  bool acs = false;  // the glyph is a letter of the alternate (line-drawing) set
  bool operator==(const Pen& o) const {
    return fg == o.fg && bg == o.bg && bold == o.bold && blink == o.blink && reverse == o.reverse && acs == o.acs;
  }
  bool operator!=(const Pen& o) const { return !(*this == o); }
};
// An attribute byte: its own 16 foreground colours in kFull, bold for the
// bright ones in kEight; in kNone bold for bright and reverse video where the
// background is not black. Bit 7 blinks.
Pen PenForAttr(uint8_t attr, ColourMode mode);

// Where Unicode cannot be shown: a line-drawing character of the terminal's
// alternate set, or failing that a plain ASCII character.
enum class AcsGlyph : uint8_t {
  kNone,
  kVline, kHline, kUlcorner, kUrcorner, kLlcorner, kLrcorner,
  kLtee, kRtee, kTtee, kBtee, kPlus,
  kBlock, kBoard, kCkboard,
  kRarrow, kLarrow, kUarrow, kDarrow,
  kDiamond, kBullet, kDegree, kPlminus, kLequal, kGequal, kPi, kSterling,
};
struct FallbackGlyph {
  AcsGlyph acs;
  char ascii;            // used when acs is kNone, and where the terminal lacks the glyph
  bool inverse = false;  // a space with the cell's colours swapped: solid foreground
};
// The full block is a space in reverse video, and so are the half blocks,
// whose bars and shadows are nearer to a solid cell than to none: the
// alternate set's block is no block on every terminal (mlterm draws an empty
// box for it, xterm's set has none), and the board's blank squares and the
// shadows must look alike everywhere.
FallbackGlyph FallbackFor(uint8_t cp437);
// The vt100 line-drawing letter that terminfo's acsc names the glyph by.
char Vt100Letter(AcsGlyph g);
// Whether terminfo's acsc string (pairs of a vt100 line-drawing letter and
// the terminal's own character for it) offers the letter; "0" is the block.
bool AcsHas(const std::string& acsc, char vt100);

}  // namespace oq::platform::terminal
