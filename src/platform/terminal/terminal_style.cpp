// Colour pairs and fallback glyphs of the terminal presenter; the presenter
// itself (terminal_console.cpp) makes the curses calls.
#include "platform/terminal/terminal_style.h"

namespace oq::platform::terminal {

namespace {

constexpr int kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// kEight: 64 pairs, and pair 0 is curses' fixed white on black. Light grey on
// black, the most common cell, takes pair 0 so that the other 63 fit in 1..63.
int EightColourPair(int fg, int bg) {
  int index = bg * 8 + (fg & 7);
  if (index == 7) return 0;
  return index < 7 ? index + 1 : index;
}

}  // namespace

ColourMode ChooseColourMode(bool hasColours, int colours, int pairs) {
  if (!hasColours) return ColourMode::kNone;
  if (colours >= 16 && pairs >= 1 + 8 * 16) return ColourMode::kFull;
  if (colours >= 8 && pairs >= 64) return ColourMode::kEight;
  return ColourMode::kNone;
}

int CursesColour(int pcColour, ColourMode mode) {
  int c = kPcToCurses[pcColour & 7];
  if (mode == ColourMode::kFull) c += pcColour & 8;
  return c;
}

CellStyle StyleForAttr(uint8_t attr, ColourMode mode) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CellStyle s;
  s.blink = (attr & 0x80) != 0;
  switch (mode) {
    case ColourMode::kFull:
      s.pair = 1 + bg * 16 + fg;
      break;
    case ColourMode::kEight:
      s.pair = EightColourPair(fg, bg);
      s.bold = (fg & 8) != 0;
      break;
    case ColourMode::kNone:
      s.bold = (fg & 8) != 0;
      s.reverse = bg != 0;
      break;
  }
  return s;
}

std::vector<PairColours> PairsToInit(ColourMode mode) {
  std::vector<PairColours> pairs;
  if (mode == ColourMode::kNone) return pairs;
  int fgCount = mode == ColourMode::kFull ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < fgCount; ++fg) {
      int pair = StyleForAttr(static_cast<uint8_t>(bg * 16 + fg), mode).pair;
      if (pair != 0) pairs.push_back({pair, CursesColour(fg, mode), CursesColour(bg, mode)});
    }
  return pairs;
}

FallbackGlyph FallbackFor(uint8_t ch, bool terminalHasBlock) {
  using G = AcsGlyph;
  if (!terminalHasBlock && ch >= 0xDB && ch <= 0xDF) return {G::kNone, ' ', true};
  switch (ch) {
    case 0xB3: case 0xBA: return {G::kVline, '|'};
    case 0xC4: case 0xCD: return {G::kHline, '-'};
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return {G::kUlcorner, '+'};
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return {G::kUrcorner, '+'};
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return {G::kLlcorner, '+'};
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return {G::kLrcorner, '+'};
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return {G::kLtee, '+'};
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return {G::kRtee, '+'};
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return {G::kTtee, '+'};
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return {G::kBtee, '+'};
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return {G::kPlus, '+'};
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return {G::kBlock, '#'};
    case 0xB0: return {G::kBoard, '#'};
    case 0xB1: case 0xB2: return {G::kCkboard, '#'};
    case 0x10: case 0x1A: return {G::kRarrow, '>'};
    case 0x11: case 0x1B: return {G::kLarrow, '<'};
    case 0x18: case 0x1E: return {G::kUarrow, '^'};
    case 0x19: case 0x1F: return {G::kDarrow, 'v'};
    case 0x04: return {G::kDiamond, '+'};
    case 0x07: case 0xF9: case 0xFA: return {G::kBullet, '.'};
    case 0xF8: return {G::kDegree, '\''};
    case 0xF1: return {G::kPlminus, '#'};
    case 0xF3: return {G::kLequal, '<'};
    case 0xF2: return {G::kGequal, '>'};
    case 0xE3: return {G::kPi, '*'};
    case 0x9C: return {G::kSterling, 'f'};
    case 0x00: return {G::kNone, ' '};
    default:
      break;
  }
  if (ch >= 32 && ch < 127) return {G::kNone, static_cast<char>(ch)};
  return {G::kNone, '?'};
}

bool AcsHas(const std::string& acsc, char vt100) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
    if (acsc[i] == vt100) return true;
  return false;
}

}  // namespace oq::platform::terminal
