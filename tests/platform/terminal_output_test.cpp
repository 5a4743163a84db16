// The screen painter against the terminal entries it meets: what it sends is
// played into a small terminal model here, which must then show every cell
// of the text screen in its colours, however the screen changed; and what it
// sends for small changes stays small.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_style.h"
#include "platform/terminal/terminal_terminfo.h"

namespace oq::platform::terminal {
namespace {

// The part of an ANSI terminal the painter's entries use, of any size at
// least the screen's. Anything else it is sent lands in `unknown`, so that
// stray bytes show up. At the right margin it does what xterm does: with
// automatic margins the glyph after the last column goes to the next row's
// start (at once, or with the newline glitch only when that glyph comes),
// cursor movements stop at the margin, and a line feed on the last row
// scrolls. REP repeats the glyph printed just before it, each copy printed
// (and wrapped) as that glyph would be; anything else between the two makes
// it a stray. The alternate screen's mode and DECSC/DECRC keep and give
// back the pen.
class Terminal {
 public:
  struct Cell {
    std::string glyph = " ";
    int fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false, acs = false;
  };

  Terminal(bool autoMargins, bool newlineGlitch, bool eraseInColour, int columns = kScreenColumns,
           int rows = kScreenRows)
      : am_(autoMargins),
        xenl_(newlineGlitch),
        bce_(eraseInColour),
        width_(columns),
        height_(rows),
        cells_(static_cast<size_t>(columns * rows)) {}

  // The window made larger or smaller: what fits stays where it was, the
  // rest is new blank cells, and the cursor stays inside.
  void Resize(int columns, int rows) {
    std::vector<Cell> cells(static_cast<size_t>(columns * rows));
    for (int r = 0; r < std::min(rows, height_); ++r)
      for (int c = 0; c < std::min(columns, width_); ++c) cells[r * columns + c] = cells_[r * width_ + c];
    cells_ = std::move(cells);
    width_ = columns;
    height_ = rows;
    row_ = std::min(row_, rows - 1);
    col_ = std::min(col_, columns - 1);
    pendingWrap_ = false;
  }

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1B) {
        bool rep = false;
        i = Escape(bytes, i, &rep);
        if (!rep) last_.clear();
      } else if (c < 0x20) {
        Control(c);
        last_.clear();
        ++i;
      } else {
        size_t n = c < 0x80 ? 1 : c >> 5 == 6 ? 2 : c >> 4 == 14 ? 3 : 4;
        Print(bytes.substr(i, n));
        i += n;
      }
    }
  }

  // A cell of the picture, by its index on the screen.
  const Cell& At(int index) const { return CellAt(index / kScreenColumns, index % kScreenColumns); }
  const Cell& CellAt(int row, int col) const { return cells_[row * width_ + col]; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Scrolled() const { return scrolled_; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  int Repeated() const { return repeated_; }
  const std::string& Unknown() const { return unknown_; }

 private:
  void Control(unsigned char c) {
    if (c == '\r') {
      col_ = 0;
      pendingWrap_ = false;
    } else if (c == '\b') {
      col_ = std::max(0, col_ - 1);
      pendingWrap_ = false;
    } else if (c == '\n') {
      Down();
    } else if (c == 0x0E || c == 0x0F) {
      shifted_ = c == 0x0E;
    } else if (c != 0x07) {
      unknown_ += "^" + std::to_string(c);
    }
  }

  size_t Escape(const std::string& b, size_t i, bool* rep) {
    if (i + 1 >= b.size()) return b.size();
    char k = b[i + 1];
    if (k == '7' || k == '8') {
      Keep(k == '7');
      return i + 2;
    }
    if (k == '(' || k == ')') {
      if (i + 2 < b.size()) charset_[k == ')'] = b[i + 2] == '0';
      return i + 3;
    }
    if (k == 'M') {
      row_ = std::max(0, row_ - 1);
      pendingWrap_ = false;
      return i + 2;
    }
    if (k != '[') {
      unknown_ += std::string("\\e") + k;
      return i + 2;
    }
    size_t j = i + 2;
    while (j < b.size() && !(b[j] >= 0x40 && b[j] <= 0x7E)) ++j;
    std::string body = b.substr(i + 2, j - i - 2);
    *rep = j < b.size() && b[j] == 'b';
    Csi(body, j < b.size() ? b[j] : 0);
    return j + 1;
  }

  // DECSC (keep) and DECRC, as the alternate screen does them too: the pen
  // only, as st has it (xterm keeps the character sets too).
  void Keep(bool keep) {
    if (keep) {
      kept_ = pen_;
    } else {
      pen_ = kept_;
      pendingWrap_ = false;
    }
  }

  void Csi(const std::string& body, char final) {
    bool priv = !body.empty() && body[0] == '?';
    std::vector<int> p;
    std::string digits = priv ? body.substr(1) : body;
    if (!digits.empty() && digits.back() == ' ') digits.pop_back();  // DECSCUSR
    size_t at = 0;
    while (at <= digits.size()) {
      size_t semi = digits.find(';', at);
      std::string part = digits.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
      p.push_back(part.empty() ? 0 : std::stoi(part));
      if (semi == std::string::npos) break;
      at = semi + 1;
    }
    auto arg = [&p](size_t k, int def) { return k < p.size() && p[k] ? p[k] : def; };
    pendingWrap_ = pendingWrap_ && (final == 'm' || final == 'b');
    if (priv && (final == 'h' || final == 'l')) {
      for (int v : p) {
        if (v == 7) am_ = final == 'h';
        if (v == 1049) Keep(final == 'h');
      }
      return;
    }
    switch (final) {
      case 'H': row_ = arg(0, 1) - 1; col_ = arg(1, 1) - 1; break;
      case 'G': col_ = arg(0, 1) - 1; break;
      case 'd': row_ = arg(0, 1) - 1; break;
      case 'C': col_ = std::min(width_ - 1, col_ + arg(0, 1)); break;
      case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
      case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
      case 'B': row_ = std::min(height_ - 1, row_ + arg(0, 1)); break;
      case 'J':
        for (int k = p[0] == 0 ? row_ * width_ + col_ : 0; k < width_ * height_; ++k) cells_[k] = Blank();
        break;
      case 'm': Sgr(p); break;
      case 'b':
        if (last_.empty()) {
          unknown_ += "REP with nothing printed before it ";
          break;
        }
        for (int n = arg(0, 1); n > 0; --n) {
          // A repetition that wraps is a stray: terminals differ there.
          if (pendingWrap_ || (col_ == width_ - 1 && am_ && n > 1)) unknown_ += "REP across the margin ";
          Print(last_);
        }
        ++repeated_;
        break;
      case 't':  // the window's title stack
      case 'q':  // cursor shape
      case 'c':  // the Linux console's cursor size
      case 'h':
      case 'l':
        break;
      default: unknown_ += "\\e[" + body + final;
    }
  }

  void Sgr(const std::vector<int>& p) {
    for (int v : p) {
      if (v == 0) {
        pen_ = Cell{};
      } else if (v == 1) {
        pen_.bold = true;
      } else if (v == 5) {
        pen_.blink = true;
      } else if (v == 7) {
        pen_.reverse = true;
      } else if (v >= 30 && v <= 37) {
        pen_.fg = v - 30;
      } else if (v >= 90 && v <= 97) {
        pen_.fg = v - 90 + 8;
      } else if (v >= 40 && v <= 47) {
        pen_.bg = v - 40;
      } else {
        unknown_ += "SGR " + std::to_string(v) + " ";
      }
    }
  }

  Cell Blank() const {
    Cell c;
    if (bce_) {
      c.fg = pen_.fg;
      c.bg = pen_.bg;
    }
    return c;
  }

  void Down() {
    pendingWrap_ = false;
    if (row_ == height_ - 1) {
      ++scrolled_;
    } else {
      ++row_;
    }
  }

  void Print(const std::string& glyph) {
    if (pendingWrap_) {
      col_ = 0;
      Down();
    }
    Cell c = pen_;
    c.glyph = glyph;
    last_ = glyph;
    c.acs = charset_[shifted_];
    cells_[row_ * width_ + col_] = c;
    if (col_ < width_ - 1) {
      ++col_;
    } else if (am_ && xenl_) {
      pendingWrap_ = true;
    } else if (am_) {
      col_ = 0;
      Down();
    }
  }

  bool am_, xenl_, bce_;
  int width_, height_;
  std::vector<Cell> cells_;
  Cell pen_;
  int row_ = 0, col_ = 0;
  bool pendingWrap_ = false;
  bool charset_[2] = {false, false};
  bool shifted_ = false;
  Cell kept_;
  std::string last_;  // the glyph just printed, "" after anything else
  int repeated_ = 0;
  int scrolled_ = 0;
  std::string unknown_;
};

struct Entry {
  const char* term;
  bool utf8;
};

OutputCaps Load(const char* term) {
  OutputCaps caps;
  EXPECT_TRUE(LoadOutputCaps(term, &caps)) << term;
  return caps;
}

ColourMode ModeOf(const OutputCaps& caps) {
  return ChooseColourMode(caps.setColours && caps.colours > 0, caps.colours, caps.pairs);
}

// What a cell must look like: the glyph and the colours the eye sees (a
// space shows only its background).
std::string Seen(std::string glyph, bool acs, int fg, int bg, bool bold, bool blink, bool reverse) {
  if (reverse) std::swap(fg, bg);
  if (glyph == " ") return "space on " + std::to_string(bg);
  return glyph + (acs ? " (line set)" : "") + " " + std::to_string(fg) + " on " + std::to_string(bg) +
         (bold ? " bold" : "") + (blink ? " blink" : "");
}

std::string Expected(ScreenCell cell, const OutputCaps& caps, bool utf8) {
  ColourMode mode = ModeOf(caps);
  Pen pen = PenForAttr(cell.attr, mode);
  std::string glyph = Utf8(Cp437ToUnicode(cell.ch));
  bool acs = false;
  if (!utf8) {
    FallbackGlyph g = FallbackFor(cell.ch);
    glyph = std::string(1, g.ascii);
    if (g.inverse) pen.reverse = !pen.reverse;
    char letter = Vt100Letter(g.acs);
    if (letter && AcsHas(caps.acsc, letter)) {
      glyph = std::string(1, letter);  // these entries map each letter to itself
      acs = true;
    }
  }
  return Seen(glyph, acs, pen.fg, pen.bg, pen.bold, pen.blink, pen.reverse);
}

std::string Shown(const Terminal::Cell& c) { return Seen(c.glyph, c.acs, c.fg, c.bg, c.bold, c.blink, c.reverse); }

// Random screens, each a few changes from the last: runs of characters of
// every kind in every attribute, now and then a cleared screen, a moved and
// reshaped cursor.
void Scramble(TextScreen& s, std::mt19937& rng) {
  const uint8_t chars[] = {'A', 'z', ' ', 0, 0xDB, 0xB2, 0xB0, 0xC9, 0xCD, 0xBA, 0xC4, 0x10, 0x11, 0xFE, 0xE3, 0x82, 0xFF};
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  if (pick(8) == 0) {
    for (int i = 0; i < kScreenCells; ++i) s.SetCell(i, ' ', 0x07);
  } else {
    for (int runs = 1 + pick(6); runs > 0; --runs) {
      int start = pick(kScreenCells), length = 1 + pick(pick(4) == 0 ? 400 : 6);
      uint8_t attr = static_cast<uint8_t>(pick(256));
      // Half the runs are of one character in one attribute, as the
      // screens' backgrounds and frames are.
      int alike = pick(2) == 0 ? chars[pick(sizeof chars)] : -1;
      if (alike >= 0) length += pick(100);
      for (int i = start; i < start + length && i < kScreenCells; ++i) {
        s.SetCell(i, alike >= 0 ? static_cast<uint8_t>(alike) : chars[pick(sizeof chars)], attr);
        if (alike < 0 && pick(3) == 0) attr = static_cast<uint8_t>(pick(256));
      }
    }
  }
  s.SetCursor(1 + pick(kScreenColumns), 1 + pick(kScreenRows));
  const CursorShape shapes[] = {CursorShape::Normal, CursorShape::Hidden, CursorShape::Block, CursorShape::Half};
  s.SetShape(shapes[pick(4)]);
}

// The picture on the terminal is the screen, cell for cell, at the top left,
// and the rest of the terminal holds nothing but blanks; the cursor is where
// the program put it.
void ExpectPicture(const Terminal& terminal, const TextScreen& screen, const OutputCaps& caps, bool utf8,
                   const std::string& what) {
  ASSERT_EQ(terminal.Unknown(), "") << what;
  ASSERT_EQ(terminal.Scrolled(), 0) << what;
  for (int i = 0; i < kScreenCells; ++i)
    ASSERT_EQ(Shown(terminal.At(i)), Expected(screen.CellAt(i), caps, utf8))
        << what << " row " << i / kScreenColumns + 1 << " column " << i % kScreenColumns + 1;
  for (int row = 0; row < terminal.Height(); ++row)
    for (int col = row < kScreenRows ? kScreenColumns : 0; col < terminal.Width(); ++col)
      ASSERT_EQ(terminal.CellAt(row, col).glyph, " ") << what << " outside, row " << row + 1 << " column " << col + 1;
  if (screen.Shape() != CursorShape::Hidden) {
    EXPECT_EQ(terminal.Row() + 1, screen.CursorRow()) << what;
    EXPECT_EQ(terminal.Col() + 1, screen.CursorColumn()) << what;
  }
}

struct Size {
  int columns, rows;
};
std::string Named(const char* term, bool utf8, const OutputCaps& caps, Size size, int step) {
  return std::string(term) + (utf8 ? "" : " without UTF-8") + (caps.autoMargins ? " am" : "") +
         (caps.newlineGlitch ? " xenl" : "") + " at " + std::to_string(size.columns) + "x" +
         std::to_string(size.rows) + " step " + std::to_string(step);
}

// Random screens one after the other, each painted over the last, at every
// size a terminal may have: the wrap at the right margin and the scroll at
// the bottom are where the terminal's edges are, not the picture's.
TEST(ScreenPainter, EveryCellShowsItsLookAfterEveryChangeAtEverySize) {
  const Entry entries[] = {
      {"tmux-256color", true}, {"xterm-256color", true}, {"xterm", true},           {"linux", true},
      {"vt100", true},         {"tmux-256color", false}, {"xterm-256color", false},
  };
  const Size sizes[] = {{80, 25}, {81, 25}, {80, 26}, {100, 30}, {132, 43}, {200, 60}};
  // Each entry as it is; xterm's also without the newline glitch (the
  // cursor leaves the margin at once) and without automatic margins.
  enum Margins { kAsIs, kNoGlitch, kNone };
  for (const Entry& e : entries) {
    for (Margins margins : {kAsIs, kNoGlitch, kNone}) {
      if (margins != kAsIs && std::string(e.term) != "xterm-256color") continue;
      OutputCaps caps = Load(e.term);
      if (margins == kNoGlitch) caps.newlineGlitch = false;
      if (margins == kNone) caps.autoMargins = caps.newlineGlitch = false;
      for (Size size : sizes) {
        ScreenPainter painter(caps, ModeOf(caps), e.utf8);
        painter.SetTerminalSize(size.columns, size.rows);
        Terminal terminal(caps.autoMargins, caps.newlineGlitch, caps.eraseInColour, size.columns, size.rows);
        TextScreen screen;
        std::mt19937 rng(12);
        for (int step = 0; step < 40; ++step) {
          std::string out;
          painter.Paint(screen, out);
          screen.ClearDirty();
          terminal.Feed(out);
          ExpectPicture(terminal, screen, caps, e.utf8, Named(e.term, e.utf8, caps, size, step));
          if (HasFatalFailure()) return;
          Scramble(screen, rng);
        }
        bool rep = !caps.format(OutputCaps::Param::kRep, 'x', 9).empty();
        EXPECT_EQ(terminal.Repeated() > 0, rep) << Named(e.term, e.utf8, caps, size, 40) << ": rep used where the entry has it";
      }
    }
  }
}

// A terminal made larger keeps what it showed where it was and has new
// blanks beside it; one made smaller cuts it off. Either way the next paint
// shows the picture whole, with nothing left of the old one outside it.
TEST(ScreenPainter, AResizeShowsThePictureWholeAtTheNewSize) {
  const Size steps[] = {{80, 25}, {132, 43}, {81, 25}, {200, 60}, {80, 25}, {100, 30}, {80, 30}, {80, 25}};
  for (const char* term : {"tmux-256color", "xterm-256color", "linux"}) {
    OutputCaps caps = Load(term);
    ScreenPainter painter(caps, ModeOf(caps), true);
    Terminal terminal(caps.autoMargins, caps.newlineGlitch, caps.eraseInColour);
    TextScreen screen;
    std::mt19937 rng(7);
    int step = 0;
    for (Size size : steps) {
      terminal.Resize(size.columns, size.rows);
      painter.SetTerminalSize(size.columns, size.rows);
      screen.MarkAllDirty();
      for (int change = 0; change < 4; ++change, ++step) {
        std::string out;
        painter.Paint(screen, out);
        screen.ClearDirty();
        terminal.Feed(out);
        ExpectPicture(terminal, screen, caps, true, Named(term, true, caps, size, step));
        if (HasFatalFailure()) return;
        Scramble(screen, rng);
      }
    }
  }
}

// Where the terminal moves to the next line as soon as the last column is
// written, the bottom-right cell would scroll the screen: it is written with
// the margins off where the entry can do that, and left alone where not.
TEST(ScreenPainter, BottomRightCellNeverScrolls) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    OutputCaps caps = Load(term);
    caps.newlineGlitch = false;
    ScreenPainter painter(caps, ModeOf(caps), true);
    Terminal terminal(caps.autoMargins, false, caps.eraseInColour);
    TextScreen screen;
    for (int i = 0; i < kScreenCells; ++i) screen.SetCell(i, static_cast<uint8_t>('A' + i % 26), 0x1E);
    painter.Invalidate();
    std::string out;
    painter.Paint(screen, out);
    terminal.Feed(out);
    EXPECT_EQ(terminal.Scrolled(), 0) << term;
    EXPECT_EQ(terminal.At(0).glyph, "A") << term;
    EXPECT_EQ(terminal.At(kScreenCells - 2).glyph, std::string(1, static_cast<char>('A' + (kScreenCells - 2) % 26)))
        << term;
    if (!caps.rmam.empty()) {
      EXPECT_EQ(terminal.At(kScreenCells - 1).glyph, std::string(1, static_cast<char>('A' + (kScreenCells - 1) % 26)))
          << term;
    }
  }
}

int CountSgr(const std::string& s) {
  int n = 0;
  for (size_t at = s.find("\033["); at != std::string::npos; at = s.find("\033[", at + 2)) {
    size_t end = s.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && s[end] == 'm') ++n;
  }
  return n;
}

// What small changes cost on tmux: nothing for nothing, one SGR for a change
// of both colours, a cleared screen as one clear where the terminal erases in
// colour.
TEST(ScreenPainter, SmallChangesCostFewBytes) {
  OutputCaps caps = Load("tmux-256color");
  ScreenPainter painter(caps, ModeOf(caps), true);
  TextScreen screen;
  screen.SetShape(CursorShape::Hidden);
  for (int i = 0; i < kScreenCells; ++i) screen.SetCell(i, 0xB0, 0x1F);
  std::string out;
  painter.Invalidate();
  painter.Paint(screen, out);
  screen.ClearDirty();

  out.clear();
  painter.Paint(screen, out);
  EXPECT_EQ(out, "") << "an unchanged screen";

  screen.Put(40, 12, 'X', 0x1F);
  out.clear();
  painter.Paint(screen, out);
  screen.ClearDirty();
  EXPECT_EQ(CountSgr(out), 0) << out;
  EXPECT_LE(out.size(), 9u) << "one letter: a move and the letter";

  screen.Put(41, 12, 'Y', 0x4E);
  out.clear();
  painter.Paint(screen, out);
  screen.ClearDirty();
  EXPECT_EQ(out, "\033[93;41mY") << "the next cell: no move, both colours in one SGR";

  screen.Put(45, 12, 'Z', 0x4E);
  out.clear();
  painter.Paint(screen, out);
  screen.ClearDirty();
  EXPECT_EQ(out, "\033[3CZ") << "a short hop along the row";

  OutputCaps bce = Load("xterm-256color");
  ScreenPainter xterm(bce, ModeOf(bce), true);
  xterm.Invalidate();
  screen.MarkAllDirty();
  out.clear();
  xterm.Paint(screen, out);
  for (int i = 0; i < kScreenCells; ++i) screen.SetCell(i, ' ', 0x07);
  out.clear();
  xterm.Paint(screen, out);
  EXPECT_NE(out.find(bce.clear), std::string::npos) << out;
  EXPECT_LT(out.size(), 24u) << "a cleared screen where erasing keeps the colour";
}

// A painter on tmux's entry whose whole screen is drawn, the cursor hidden
// so that only cells move it.
struct Painted {
  OutputCaps caps = Load("tmux-256color");
  ScreenPainter painter{caps, ModeOf(caps), true};
  TextScreen screen;

  Painted() {
    screen.SetShape(CursorShape::Hidden);
    for (int i = 0; i < kScreenCells; ++i) screen.SetCell(i, 0xB0, 0x1F);
    Paint();
  }
  std::string Paint() {
    std::string out;
    painter.Paint(screen, out);
    screen.ClearDirty();
    return out;
  }
};

// Where the cursor goes next is reached the cheapest way: a step along the
// row or the column, one of each (a line feed and a carriage return are a
// byte each), or the absolute position.
TEST(ScreenPainter, MovesTakeTheCheapestPath) {
  struct {
    const char* what;
    int column, row;  // of the next letter, from 1; the last one was at 41, 13
    const char* move;
  } cases[] = {
      {"the next cell", 42, 13, ""},
      {"a hop along the row", 46, 13, "\033[4C"},
      {"back along the row", 39, 13, "\b\b\b"},
      {"the start of the next row", 1, 14, "\n\r"},
      {"down two, a little left", 40, 15, "\n\n\b\b"},
      {"up one, the same column", 42, 12, "\033M"},
      {"the start of a row further up", 1, 9, "\033[9H"},
      {"far away", 6, 3, "\033[3;6H"},
  };
  for (const auto& c : cases) {
    Painted p;
    p.screen.Put(41, 13, 'A', 0x1F);
    p.Paint();
    p.screen.Put(c.column, c.row, 'B', 0x1F);
    EXPECT_EQ(p.Paint(), std::string(c.move) + "B") << c.what;
  }
}

// After a row's last cell the next glyph goes to the start of the next row
// by itself: rows written one after the other need no move between them, and
// from there a carriage return (which leaves no doubt where the cursor is on
// any terminal) starts the shortest way elsewhere.
TEST(ScreenPainter, TheWrapAtTheEndOfARowIsTheMove) {
  for (const char* term : {"tmux-256color", "xterm-256color"}) {
    OutputCaps caps = Load(term);
    ScreenPainter painter(caps, ModeOf(caps), true);
    Terminal terminal(caps.autoMargins, caps.newlineGlitch, caps.eraseInColour);
    TextScreen screen;
    screen.SetShape(CursorShape::Hidden);
    std::string out;
    painter.Invalidate();
    painter.Paint(screen, out);
    terminal.Feed(out);
    screen.ClearDirty();
    // Rows of letters that differ from cell to cell, which no rep shortens.
    std::string letters, capitals;
    for (int col = 1; col <= kScreenColumns; ++col) {
      letters += static_cast<char>('a' + (col - 1) % 26);
      capitals += static_cast<char>('A' + (col - 1) % 26);
      for (int row : {5, 6, 10, 11}) screen.Put(col, row, (row < 10 ? letters : capitals).back(), 0x07);
    }
    screen.Put(40, 7, 'W', 0x07);
    screen.Put(4, 12, 'Z', 0x07);
    out.clear();
    painter.Paint(screen, out);
    terminal.Feed(out);
    std::string two = letters + letters;
    size_t at = out.find(two);
    ASSERT_NE(at, std::string::npos) << term << ": two rows in one run";
    // From the margin: a column set and a line feed; further on, three cells
    // are cheaper written again than stepped over.
    EXPECT_EQ(out.substr(at + two.size()), "\033[40G\nW\n\n\n\r" + capitals + capitals + "   Z")
        << term;
    EXPECT_EQ(terminal.At(6 * kScreenColumns + 39).glyph, "W") << term;
    EXPECT_EQ(terminal.At(11 * kScreenColumns + 3).glyph, "Z") << term;
    EXPECT_EQ(terminal.At(10 * kScreenColumns).glyph, "A") << term;
    EXPECT_EQ(terminal.Unknown(), "") << term;
  }
}

std::string Times(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

// A run of one character in one attribute is the glyph and the entry's rep
// where that is shorter, and only on entries that have rep; a run never
// goes past the end of its row, where the terminal would wrap inside it.
// Lines and blocks that join their neighbours are never repeated (xterm
// leaves seams between repeated ones), and under tmux, which forgets a
// character of more than one byte, only ASCII is.
TEST(ScreenPainter, RunsOfOneLookAreRepeatedWithinTheirRow) {
  const std::string shade = "\xE2\x96\x93", doubleLine = "\xE2\x95\x90", block = "\xE2\x96\x88";
  struct {
    const char* what;
    const char* term;
    bool onlyAscii;
    Size size;
    int column, row, length;  // the run, from 1
    uint8_t ch;
    std::string bytes;  // what the change costs after its first move
  } cases[] = {
      {"a double line", "xterm-256color", false, {80, 25}, 1, 3, 30, 0xCD, Times(doubleLine, 30)},
      {"a full block", "xterm-256color", false, {80, 25}, 1, 3, 30, 0xDB, Times(block, 30)},
      {"a shade under tmux", "xterm-256color", true, {80, 25}, 1, 3, 30, 0xB2, Times(shade, 30)},
      {"letters under tmux", "xterm-256color", true, {80, 25}, 1, 3, 30, 'A', "A\033[29b"},
      {"a whole row", "xterm-256color", false, {80, 25}, 1, 3, 80, 0xB2, "\xE2\x96\x93\033[79b"},
      {"no rep in the entry", "tmux-256color", false, {80, 25}, 1, 3, 8, 'A', "AAAAAAAA"},
      {"as long as its rep", "xterm-256color", false, {80, 25}, 10, 3, 5, 'A', "AAAAA"},
      {"longer than its rep", "xterm-256color", false, {80, 25}, 10, 3, 6, 'A', "A\033[5b"},
      {"over the end of a row, the wrap between", "xterm-256color", false, {80, 25}, 71, 3, 30, 'A',
       "A\033[9bA\033[19b"},
      {"over the end of a row of a wider terminal", "xterm-256color", false, {132, 43}, 71, 3, 30, 'A',
       "A\033[9b\n\rA\033[19b"},
  };
  for (const auto& c : cases) {
    OutputCaps caps = Load(c.term);
    caps.repeatsOnlyAscii = c.onlyAscii;
    ScreenPainter painter(caps, ModeOf(caps), true);
    painter.SetTerminalSize(c.size.columns, c.size.rows);
    Terminal terminal(caps.autoMargins, caps.newlineGlitch, caps.eraseInColour, c.size.columns, c.size.rows);
    TextScreen screen;
    screen.SetShape(CursorShape::Hidden);
    std::string out;
    painter.Invalidate();
    painter.Paint(screen, out);
    screen.ClearDirty();
    int first = (c.row - 1) * kScreenColumns + c.column - 1;
    for (int i = first; i < first + c.length; ++i) screen.SetCell(i, c.ch, 0x07);
    std::string change;
    painter.Paint(screen, change);
    terminal.Feed(out + change);
    ExpectPicture(terminal, screen, caps, true, c.what);
    const std::string& bytes = c.bytes;
    size_t move = change.size() >= bytes.size() ? change.size() - bytes.size() : 0;
    EXPECT_LT(move, 9u) << c.what << ": " << change;
    EXPECT_EQ(change.substr(move), bytes) << c.what;
  }
}

// Where writing the last cell scrolls (automatic margins without the newline
// glitch), a run along the bottom row is repeated up to the cell before it.
TEST(ScreenPainter, ARepNeverScrolls) {
  OutputCaps caps = Load("xterm-256color");
  caps.newlineGlitch = false;
  ScreenPainter painter(caps, ModeOf(caps), true);
  Terminal terminal(caps.autoMargins, false, caps.eraseInColour);
  TextScreen screen;
  screen.SetShape(CursorShape::Hidden);
  for (int col = 1; col <= kScreenColumns; ++col) screen.Put(col, kScreenRows, 'A', 0x07);
  std::string out;
  painter.Invalidate();
  painter.Paint(screen, out);
  terminal.Feed(out);
  ExpectPicture(terminal, screen, caps, true, "the bottom row");
  EXPECT_NE(out.find("A\033[78b"), std::string::npos) << out;
}

// The running terminal's entry keeps its rep unless what the terminal puts
// in the environment says it repeats otherwise, whatever TERM claims.
TEST(ScreenPainter, TheRunningTerminalKeepsRepWhereItRepeatsAsTheEntrySays) {
  const char* const names[] = {"TERM", "TMUX", "STY", "COLORTERM", "OQ_NO_REP"};
  std::vector<std::pair<std::string, const char*>> saved;
  for (const char* name : names) {
    const char* v = std::getenv(name);
    saved.emplace_back(v ? v : "", v ? name : nullptr);
  }
  struct {
    const char* what;
    const char* tmux;
    const char* sty;
    const char* colourTerm;
    const char* noRep;
    bool rep, onlyAscii;
  } cases[] = {
      {"a terminal that repeats", nullptr, nullptr, "truecolor", nullptr, true, false},
      {"inside tmux", "/tmp/tmux-0/default,1,0", nullptr, nullptr, nullptr, true, true},
      {"inside GNU screen", nullptr, "1.pts-0", nullptr, nullptr, false, false},
      {"rxvt-unicode", nullptr, nullptr, "rxvt-xpm", nullptr, false, false},
      {"left out on purpose", nullptr, nullptr, nullptr, "1", false, false},
  };
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const auto& c : cases) {
    set("TERM", "xterm-256color");
    set("TMUX", c.tmux);
    set("STY", c.sty);
    set("COLORTERM", c.colourTerm);
    set("OQ_NO_REP", c.noRep);
    ASSERT_TRUE(OpenTerminalEntry()) << c.what;
    OutputCaps caps;
    ASSERT_TRUE(LoadOutputCaps(nullptr, &caps)) << c.what;
    CloseTerminalEntry();
    EXPECT_EQ(!caps.format(OutputCaps::Param::kRep, 'x', 9).empty(), c.rep) << c.what;
    EXPECT_EQ(caps.repeatsOnlyAscii, c.onlyAscii) << c.what;
  }
  for (size_t i = 0; i < saved.size(); ++i) set(names[i], saved[i].second ? saved[i].first.c_str() : nullptr);
}

// What the painter undoes on the way out is what it changed: the cursor
// shown again (the exact undoing of its hide where that is one mode), the
// entry's shape reset after a shape was set, plain attributes after colours,
// the standard character set after the line-drawing one; and nothing at all
// where nothing was changed.
TEST(ScreenPainter, LeavingUndoesOnlyWhatWasChanged) {
  struct {
    const char* what;
    const char* term;
    bool utf8;
    CursorShape shape;
    uint8_t ch, attr;
    const char* cursor;
    const char* pen;
  } cases[] = {
      {"hidden, in colour, rmcup giving back the pen", "tmux-256color", true, CursorShape::Hidden, 'A', 0x1F,
       "\033[?25h", ""},
      {"in colour, no alternate screen", "linux", true, CursorShape::Normal, 'A', 0x1F, "", "\033[m"},
      {"a block, plain", "tmux-256color", true, CursorShape::Block, ' ', 0x07, "RESET", ""},
      {"hidden where hiding is two modes", "linux", true, CursorShape::Hidden, 'A', 0x1F, "\033[?25h\033[?0c",
       "\033[m"},
      {"a line drawn without UTF-8", "xterm-256color", false, CursorShape::Hidden, 0xC4, 0x07, "\033[?25h",
       "\033(B"},
  };
  for (const auto& c : cases) {
    OutputCaps caps = Load(c.term);
    ScreenPainter painter(caps, ModeOf(caps), c.utf8);
    EXPECT_EQ(painter.CursorBackBytes("RESET") + painter.PenBackBytes(), "") << c.what << ": nothing was sent";
    TextScreen screen;
    screen.SetShape(c.shape);
    screen.Put(80, 25, c.ch, c.attr);
    std::string out;
    painter.Invalidate();
    painter.Paint(screen, out);
    EXPECT_EQ(painter.CursorBackBytes("RESET"), c.cursor) << c.what;
    EXPECT_EQ(painter.PenBackBytes(), c.pen) << c.what;
    EXPECT_EQ(painter.CursorBackBytes("RESET") + painter.PenBackBytes(), "") << c.what << ": undone already";
  }
}

// Whatever the last cell drawn, the shell that comes after the program
// prints in plain attributes and the normal character set: where sgr0 leaves
// the line-drawing set on (st, xterm-mono), the bytes of leaving end it, and
// so do the crash's; where rmcup gives back the pen, they need not reset it.
TEST(ScreenPainter, LeavingEndsTheLineDrawingSet) {
  for (const char* term : {"st-256color", "xterm-mono", "xterm-256color", "mlterm", "linux", "tmux-256color",
                           "konsole-256color", "vt100"}) {
    for (bool crash : {false, true}) {
      OutputCaps caps = Load(term);
      ScreenPainter painter(caps, ModeOf(caps), false);
      Terminal terminal(caps.autoMargins, caps.newlineGlitch, caps.eraseInColour);
      terminal.Feed(caps.smcup);
      TextScreen screen;
      std::string out;
      painter.Invalidate();
      painter.Paint(screen, out);
      screen.ClearDirty();
      screen.Put(2, 1, 0xC4, 0x1E);  // the last cell sent is a line, in colour
      screen.SetCursor(3, 1);
      painter.Paint(screen, out);
      terminal.Feed(out);
      ASSERT_TRUE(terminal.At(1).acs) << term << ": the line comes from the alternate set";
      std::string leaving;
      if (crash) {
        leaving = PlainPenBytes(caps);
      } else {
        leaving = painter.PenBackBytes();
      }
      terminal.Feed(leaving + caps.rmcup + "\033[Hq");  // the shell's next character
      EXPECT_FALSE(terminal.At(0).acs) << term << (crash ? " after a crash" : "");
      EXPECT_EQ(Shown(terminal.At(0)), "q -1 on -1") << term << (crash ? " after a crash" : "");
      EXPECT_EQ(terminal.Unknown(), "") << term;
    }
  }
}

// Without UTF-8 a block is a reversed space also where the entry's line-
// drawing set offers one ("0" in acsc), which mlterm draws as an empty box.
TEST(ScreenPainter, BlocksWithoutUnicodeAreReversedSpacesEverywhere) {
  for (const char* term : {"mlterm", "st-256color", "linux", "tmux-256color", "xterm-256color"}) {
    OutputCaps caps = Load(term);
    ScreenPainter painter(caps, ModeOf(caps), false);
    for (uint8_t ch : {0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) {
      Look look = painter.LookOf(ScreenCell{ch, 0x70});  // black on light grey, as the board's blanks
      EXPECT_EQ(look.glyph, U' ') << term << " " << int(ch);
      EXPECT_FALSE(look.pen.acs) << term << " " << int(ch);
      EXPECT_TRUE(look.pen.reverse) << term << " " << int(ch);
    }
  }
}

}  // namespace
}  // namespace oq::platform::terminal
