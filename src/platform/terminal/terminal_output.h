// The bytes that bring a terminal from what it shows to the text screen:
// ScreenPainter keeps a copy of every cell as the terminal has it and sends
// only the cells whose look differs, with the cheapest cursor movement the
// terminal's entry offers and one SGR wherever the colours change. The
// entry's strings come from terminal_terminfo.h, cell looks from
// terminal_style.h, and the console writes the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text_screen.h"
#include "platform/terminal/terminal_style.h"

namespace oq::platform::terminal {

// What a terminal entry offers for output. Strings are empty where the entry
// lacks them; delay padding ($<n>) is already taken out. For the running
// terminal, rep is left out where the terminal is known not to repeat as
// the entry says (terminal_terminfo.cpp).
struct OutputCaps {
  std::string clear, ed, sgr0, bold, blink, reverse, smacs, rmacs, enacs;
  std::string civis, cnorm, cvvis, bel, flash;
  std::string cr, cuf1, cub1, cuu1, cud1, home;
  std::string smam, rmam;
  std::string acsc;
  std::string smcup, rmcup, smkx, rmkx;
  std::string mouseOn, mouseOff;  // press and release reports; "" without a mouse
  bool autoMargins = false;     // am: writing the last column moves to the next row
  bool newlineGlitch = false;   // xenl: ... only when the next character comes
  bool moveInStandout = false;  // msgr: the cursor may move with attributes on
  bool eraseInColour = false;   // bce: clearing fills with the current background
  bool altScreen = false;       // smcup: the program's screen goes when it leaves
  bool pensBack = false;        // rmcup restores the cursor, the pen with it
  bool repeatsOnlyAscii = false;  // the terminal's REP forgets a character of more than one byte
  int colours = -1, pairs = -1;
  bool setColours = false;  // setaf and setab both there
  bool setShape = false;    // Ss, DECSCUSR
  // The parameterised strings, row and column from 0; "" where absent.
  // kRep is the entry's rep: a character (as a byte) and how many in all.
  enum class Param { kCup, kHpa, kVpa, kCuf, kCub, kCuu, kCud, kSetaf, kSetab, kSs, kRep };
  std::function<std::string(Param, int, int)> format;
};

// Plain attributes in the normal character set, whatever was sent before:
// sgr0, and rmacs after it where sgr0 leaves the character set alone (st's
// and xterm-mono's do, and the shell would go on in line-drawing glyphs).
std::string PlainPenBytes(const OutputCaps& caps);

// How one cell is drawn: the glyph (a Unicode code point, all of CP437's
// in the Basic Multilingual Plane, or in a locale without Unicode the byte
// to send) and its pen.
struct Look {
  char16_t glyph = ' ';
  Pen pen;
  bool operator==(const Look& o) const { return glyph == o.glyph && pen == o.pen; }
  bool operator!=(const Look& o) const { return !(*this == o); }
};

class ScreenPainter {
 public:
  ScreenPainter(OutputCaps caps, ColourMode mode, bool utf8);

  Look LookOf(ScreenCell cell) const;

  // The terminal's contents can no longer be trusted (someone else had it,
  // it was resized): the next Paint clears it and sends every cell.
  void Invalidate();
  // The terminal's size in cells, at least the screen's. The picture stays
  // at its top left whatever the size, but where the right margin and the
  // last row are decides what writing a row's last cell does to the cursor.
  // A new size invalidates what the terminal shows.
  void SetTerminalSize(int width, int height);

  // Appends what turns the terminal into `screen`, its cursor included.
  void Paint(const TextScreen& screen, std::string& out);
  // Clears the terminal and shows `text`, line by line, from its top left in its own
  // colours; what it showed before is then forgotten.
  void PaintLines(const std::vector<std::string>& text, std::string& out);

  // Whether a cursor shape was ever sent, which the entry's reset must undo.
  bool ShapeSent() const { return shapeSent_; }
  // The terminal's cursor was shown again by someone else (the shell).
  void ForgetCursor() { shownShape_ = -1; }
  // What gives the user's cursor back (shown, in the shape `resetShape`
  // restores) and plain attributes in the standard character set, to be
  // sent before rmcup; only what the painter changed is undone, and not
  // the pen where rmcup gives it back. The painter then takes the terminal
  // to be as the user had it.
  std::string CursorBackBytes(const std::string& resetShape);
  std::string PenBackBytes();
  const OutputCaps& Caps() const { return caps_; }

 private:
  // atMargin: the row's last cell was just written at the terminal's right
  // margin (col is then kScreenColumns) and the terminal holds the wrap back
  // until the next glyph, which goes to the start of the next row. Only a
  // terminal exactly as wide as the screen has its margin there; on a wider
  // one col kScreenColumns is an ordinary cell right of the picture.
  struct Position {
    int row = -1, col = -1;  // -1: unknown
    bool atMargin = false;
    bool Known() const { return row >= 0; }
    bool AtMargin() const { return atMargin; }
  };
  // The terminal's attributes as last set; unknown after a reset from
  // outside. acsOn: whether the alternate set is on, -1 unknown.
  struct PenState {
    Pen pen;
    bool known = false;
    int acsOn = -1;
  };
  // A parameterised string that is plain text around its decimal numbers,
  // each offset alike (cup "\e[%i%p1%d;%p2%dH" is "\e[", row + 1, ";",
  // column + 1, "H").
  struct NumberForm {
    bool plain = false, two = false;
    int offset = 0;
    std::string before, between, after;
    std::string Fill(int a, int b) const;
  };
  NumberForm FindNumberForm(OutputCaps::Param p) const;
  std::string Move(OutputCaps::Param p, int a, int b = 0) const;
  const std::string& Format(OutputCaps::Param p, int a, int b = 0) const;
  bool Vertical(int from, int to, size_t limit, std::string* out) const;
  bool Horizontal(int from, int to, size_t limit, std::string* out) const;
  std::string MoveBytes(Position from, int row, int col, bool glyphNext) const;
  std::string JumpBytes(PenState* pen, int row, int col, bool glyphNext) const;
  void MoveTo(int row, int col, std::string& out, bool glyphNext = true);
  std::string PenBytes(const PenState& now, const Pen& to) const;
  PenState After(const Pen& to) const;
  void SetPen(const Pen& pen, std::string& out);
  std::string GlyphBytes(const Look& look) const;
  void WriteCell(int index, const Look& look, std::string& out);
  Position CursorAfterGlyph(int row, int col) const;
  bool Repeatable(const Look& look) const;
  std::string RepeatBytes(int more) const;
  int RepeatAfter(const TextScreen& screen, int index, const Look& look, bool everything, std::string& out);
  bool BridgeIsCheaper(int row, int from, int to, const Pen& next, size_t limit) const;
  void ClearScreen(std::string& out);
  void ClearScreen(const Look& blank, std::string& out);
  bool ClearsTo(const TextScreen& screen, Look* blank) const;
  void ShowCursor(CursorShape shape, std::string& out);

  OutputCaps caps_;
  ColourMode mode_;
  bool utf8_;
  bool sgrMerges_ = false;  // every attribute and colour is a plain ECMA-48 SGR
  std::array<char, 128> acsMap_{};  // vt100 letter -> the terminal's character, 0 if none

  // A look in 4 bytes, as one is kept for every cell: the glyph, the
  // colours one up from -1 (5 bits each) and the attributes.
  class PackedLook {
   public:
    PackedLook() : PackedLook(Look{}) {}
    PackedLook(const Look& l)
        : bits_(uint32_t{l.glyph} | (uint32_t(l.pen.fg + 1) & 31) << 16 | (uint32_t(l.pen.bg + 1) & 31) << 21 |
                uint32_t{l.pen.bold} << 26 | uint32_t{l.pen.blink} << 27 | uint32_t{l.pen.reverse} << 28 |
                uint32_t{l.pen.acs} << 29) {}
    operator Look() const {
      Look l;
      l.glyph = static_cast<char16_t>(bits_ & 0xFFFF);
      l.pen.fg = static_cast<int8_t>(static_cast<int>(bits_ >> 16 & 31) - 1);
      l.pen.bg = static_cast<int8_t>(static_cast<int>(bits_ >> 21 & 31) - 1);
      l.pen.bold = bits_ >> 26 & 1;
      l.pen.blink = bits_ >> 27 & 1;
      l.pen.reverse = bits_ >> 28 & 1;
      l.pen.acs = bits_ >> 29 & 1;
      return l;
    }
    bool operator==(const PackedLook& o) const { return bits_ == o.bits_; }
    bool operator!=(const PackedLook& o) const { return bits_ != o.bits_; }
    static PackedLook OfBits(uint32_t bits) {
      PackedLook p;
      p.bits_ = bits;
      return p;
    }
    uint32_t Bits() const { return bits_; }

   private:
    uint32_t bits_;
  };
  PackedLook PackedOf(ScreenCell cell) const {
    return PackedLook::OfBits(glyphBits_[cell.ch] ^ penBits_[cell.attr]);
  }
  // LookOf's parts, worked out once and packed: the pen of every attribute
  // byte, and the glyph of every character with what it changes in the pen
  // (reverse video flipped, the line-drawing set), which XOR onto it.
  std::array<uint32_t, 256> penBits_{}, glyphBits_{};

  int termColumns_ = kScreenColumns, termRows_ = kScreenRows;
  std::array<PackedLook, kScreenCells> shown_{};
  bool valid_ = false;
  Position at_;
  PenState pen_;
  int shownShape_ = -1;
  bool shapeSent_ = false;
  bool veryVisibleSent_ = false;  // cvvis, which only cnorm undoes
  bool painted_ = false;          // anything was sent at all
  std::array<NumberForm, 11> moveForms_{};
  // The entry's rep as the glyph just written and then its repetitions (REP,
  // "\e[36b"); not plain where the entry lacks it or writes it otherwise.
  NumberForm repeatForm_;
  mutable std::map<std::tuple<int, int, int>, std::string> formatted_;  // colours and shapes
};

}  // namespace oq::platform::terminal
