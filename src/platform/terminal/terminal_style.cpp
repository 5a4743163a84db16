// Cell colours and fallback glyphs of the terminal; the painter
// (terminal_output.cpp) turns them into bytes.
#include "platform/terminal/terminal_style.h"

#include <cstddef>

namespace oq::platform::terminal {

namespace {

// ANSI orders the colours red 1 and blue 4, the PC the other way round.
constexpr int kPcToSetaf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Both limits must hold for a mode, or the next poorer one is tried: 256 colours with only 64
// pairs give kEight. Counts of -1, as for an absent capability, end at kNone.
ColourMode ChooseColourMode(bool hasColours, int colours, int pairs) {
  if (!hasColours) return ColourMode::kNone;
  // 8 backgrounds times 16 foregrounds, plus pair 0, which curses keeps for the default colours:
  // 129.
  if (colours >= 16 && pairs >= 1 + 8 * 16) return ColourMode::kFull;
  if (colours >= 8 && pairs >= 64) return ColourMode::kEight;
  return ColourMode::kNone;
}

int SetafColour(int pcColour, ColourMode mode) {
  int c = kPcToSetaf[pcColour & 7];
  if (mode == ColourMode::kFull) c += pcColour & 8;
  return c;
}

Pen PenForAttr(uint8_t attr, ColourMode mode) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  Pen p;
  p.blink = (attr & 0x80) != 0;
  if (mode == ColourMode::kNone) {
    p.bold = (fg & 8) != 0;
    p.reverse = bg != 0;
    return p;
  }
  p.fg = static_cast<int8_t>(SetafColour(fg, mode));
  p.bg = static_cast<int8_t>(SetafColour(bg, mode));
  p.bold = mode == ColourMode::kEight && (fg & 8) != 0;
  return p;
}

// Double and mixed line pieces share the single-line glyph of the same shape, so 0xC9, 0xD5 and
// 0xD6 all come out as the corner of 0xDA.
FallbackGlyph FallbackFor(uint8_t ch) {
  using G = AcsGlyph;
  if (ch >= 0xDB && ch <= 0xDF) return {G::kNone, ' ', true};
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
    case 0xFE: return {G::kBlock, '#'};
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
  // Reached only by codes without a case above. Printable ASCII stands for itself; 0x7F, unlisted
  // control codes and unlisted high codes become '?'.
  if (ch >= 32 && ch < 127) return {G::kNone, static_cast<char>(ch)};
  return {G::kNone, '?'};
}

char Vt100Letter(AcsGlyph g) {
  using G = AcsGlyph;
  switch (g) {
    case G::kVline: return 'x';
    case G::kHline: return 'q';
    case G::kUlcorner: return 'l';
    case G::kUrcorner: return 'k';
    case G::kLlcorner: return 'm';
    case G::kLrcorner: return 'j';
    case G::kLtee: return 't';
    case G::kRtee: return 'u';
    case G::kTtee: return 'w';
    case G::kBtee: return 'v';
    case G::kPlus: return 'n';
    case G::kBlock: return '0';
    case G::kBoard: return 'h';
    case G::kCkboard: return 'a';
    case G::kRarrow: return '+';
    case G::kLarrow: return ',';
    case G::kUarrow: return '-';
    case G::kDarrow: return '.';
    case G::kDiamond: return '`';
    case G::kBullet: return '~';
    case G::kDegree: return 'f';
    case G::kPlminus: return 'g';
    case G::kLequal: return 'y';
    case G::kGequal: return 'z';
    case G::kPi: return '{';
    case G::kSterling: return '}';
    case G::kNone: break;
  }
  // kNone has no letter, and 0 says so.
  return 0;
}

bool AcsHas(const std::string& acsc, char vt100) {
  // Steps by pairs so that only the first of each is compared: "qxlq" offers q and l, but not x.
  // An odd last character is ignored, and an empty string offers nothing.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
    if (acsc[i] == vt100) return true;
  return false;
}

}  // namespace oq::platform::terminal
