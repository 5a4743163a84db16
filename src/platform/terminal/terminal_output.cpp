// The screen painter: a copy of what the terminal shows, and the cheapest
// bytes from there to the text screen. The terminal's entry is read in
// terminal_terminfo.cpp; terminal_console.cpp sends what this file builds.
#include "platform/terminal/terminal_output.h"

#include <algorithm>
#include <utility>

#include "platform/terminal/terminal_sequences.h"

namespace oq::platform::terminal {

namespace {

using Param = OutputCaps::Param;

// DECSCUSR looks for the PC's shapes: its normal cursor is a blinking
// underline; there is no half block, so that one blinks as a block too.
int DecscusrFor(CursorShape shape) { return shape == CursorShape::Normal ? 3 : 1; }

// A string sent n times in a row, while that is shorter than `limit`.
bool Repeated(const std::string& s, int n, size_t limit, std::string* out) {
  if (s.empty() || n <= 0 || s.size() * static_cast<size_t>(n) >= limit) return false;
  out->clear();
  for (int i = 0; i < n; ++i) *out += s;
  return true;
}

void Shortest(std::string candidate, std::string* best) {
  if (!candidate.empty() && candidate.size() < best->size()) *best = std::move(candidate);
}

}  // namespace

std::string PlainPenBytes(const OutputCaps& caps) {
  if (caps.rmacs.empty() || caps.sgr0.find(caps.rmacs) != std::string::npos) return caps.sgr0;
  return caps.sgr0 + caps.rmacs;
}

ScreenPainter::ScreenPainter(OutputCaps caps, ColourMode mode, bool utf8)
    : caps_(std::move(caps)), mode_(mode), utf8_(utf8) {
  if (!caps_.smacs.empty() && !caps_.rmacs.empty()) {
    for (size_t i = 0; i + 1 < caps_.acsc.size(); i += 2) {
      unsigned char letter = static_cast<unsigned char>(caps_.acsc[i]);
      if (letter < acsMap_.size()) acsMap_[letter] = caps_.acsc[i + 1];
    }
  }
  for (Param p : {Param::kCup, Param::kHpa, Param::kVpa, Param::kCuf, Param::kCub, Param::kCuu, Param::kCud})
    moveForms_[static_cast<size_t>(p)] = FindNumberForm(p);
  repeatForm_ = FindNumberForm(Param::kRep);
  for (int code = 0; code < 256; ++code) {
    uint8_t byte = static_cast<uint8_t>(code);
    penBits_[byte] = PackedLook(Look{0, PenForAttr(byte, mode_)}).Bits();
    Look g{0, Pen{}};  // the terminal's own colours, packed as 0: nothing to add to the pen's
    if (utf8_) {
      g.glyph = static_cast<char16_t>(Cp437ToUnicode(byte));
    } else {
      FallbackGlyph fallback = FallbackFor(byte);
      g.pen.reverse = fallback.inverse;
      g.glyph = static_cast<unsigned char>(fallback.ascii);
      char mapped =
          fallback.acs == AcsGlyph::kNone ? 0 : acsMap_[static_cast<unsigned char>(Vt100Letter(fallback.acs))];
      if (mapped) {
        g.glyph = static_cast<unsigned char>(mapped);
        g.pen.acs = true;
      }
    }
    glyphBits_[byte] = PackedLook(g).Bits();
  }
  // One SGR for every change is only sure to mean the same as the entry's
  // own strings when each of them is such an SGR.
  auto plain = [](const std::string& s) { return s.empty() || !SgrParameters(s).empty(); };
  sgrMerges_ = plain(caps_.bold) && plain(caps_.blink) && plain(caps_.reverse);
  if (mode_ != ColourMode::kNone) {
    int colours = mode_ == ColourMode::kFull ? 16 : 8;
    for (int c = 0; c < colours && sgrMerges_; ++c)
      sgrMerges_ = plain(Format(Param::kSetaf, c)) && (c >= 8 || plain(Format(Param::kSetab, c)));
  }
}

Look ScreenPainter::LookOf(ScreenCell cell) const { return PackedOf(cell); }

ScreenPainter::NumberForm ScreenPainter::FindNumberForm(Param p) const {
  NumberForm form;
  if (!caps_.format) return form;
  bool two = p == Param::kCup;
  if (p == Param::kRep) {
    // rep is the character itself and then "so many more": only that form
    // lets a glyph of more than one byte stand for the character.
    NumberForm f;
    std::string sample = caps_.format(p, 'x', 37);
    size_t at = sample.find("36");
    if (sample.size() < 2 || sample[0] != 'x' || at == std::string::npos) return form;
    f.before = sample.substr(1, at - 1);
    f.after = sample.substr(at + 2);
    f.plain = true;
    for (int n : {2, 200})
      f.plain = f.plain && "x" + f.Fill(n - 1, 0) == caps_.format(p, 'x', n);
    return f.plain ? f : form;
  }
  std::string sample = caps_.format(p, 37, two ? 58 : 0);
  for (int offset : {0, 1}) {
    std::string a = std::to_string(37 + offset), b = std::to_string(58 + offset);
    size_t at = sample.find(a);
    if (at == std::string::npos) continue;
    size_t next = two ? sample.find(b, at + a.size()) : at + a.size();
    if (next == std::string::npos) continue;
    NumberForm f;
    f.plain = true;
    f.two = two;
    f.offset = offset;
    f.before = sample.substr(0, at);
    if (two) {
      f.between = sample.substr(at + a.size(), next - at - a.size());
      f.after = sample.substr(next + b.size());
    } else {
      f.after = sample.substr(next);
    }
    bool same = true;
    // Each a call of the entry's string through the terminfo library, at
    // every start: few, but the numbers of one and of three digits.
    for (auto [x, y] : {std::pair{0, 0}, {9, 10}, {123, 456}})
      same = same && f.Fill(x, two ? y : 0) == caps_.format(p, x, two ? y : 0);
    if (same) return f;
  }
  return form;
}

std::string ScreenPainter::NumberForm::Fill(int a, int b) const {
  std::string s = before + std::to_string(a + offset);
  if (two) s += between + std::to_string(b + offset);
  return s + after;
}

// Positions are many and change all the time: filled into the entry's form
// where it is plain, so that nothing needs keeping.
std::string ScreenPainter::Move(Param p, int a, int b) const {
  const NumberForm& form = moveForms_[static_cast<size_t>(p)];
  if (form.plain) {
    // An ANSI control's last parameter may be left out where it is 1, its
    // default: \e[5;1H is \e[5H, \e[1G is \e[G.
    bool ansi = form.offset == 1 || p != Param::kCup;
    ansi = ansi && form.before == "\033[" && form.after.size() == 1 && (!form.two || form.between == ";");
    if (ansi && (form.two ? b : a) + form.offset == 1) {
      if (!form.two) return form.before + form.after;
      return form.before + std::to_string(a + form.offset) + form.after;
    }
    return form.Fill(a, b);
  }
  return caps_.format ? caps_.format(p, a, b) : std::string();
}

const std::string& ScreenPainter::Format(Param p, int a, int b) const {
  auto key = std::make_tuple(static_cast<int>(p), a, b);
  auto it = formatted_.find(key);
  if (it == formatted_.end()) it = formatted_.emplace(key, caps_.format ? caps_.format(p, a, b) : "").first;
  return it->second;
}

void ScreenPainter::Invalidate() {
  valid_ = false;
  at_ = Position{};
  pen_ = PenState{};
}

void ScreenPainter::SetTerminalSize(int width, int height) {
  width = std::max(width, kScreenColumns);
  height = std::max(height, kScreenRows);
  if (width == termColumns_ && height == termRows_) return;
  termColumns_ = width;
  termRows_ = height;
  Invalidate();
}

// --- cursor movement --------------------------------------------------------

// Along the column, the column kept: a row set, or steps up or down (a line
// feed is one: the console sends output unprocessed). At most `limit`
// bytes; false where the entry offers no way under it.
bool ScreenPainter::Vertical(int from, int to, size_t limit, std::string* out) const {
  out->clear();
  if (from == to) return true;
  std::string best(limit, '\0'), rep;
  Shortest(Move(Param::kVpa, to), &best);
  int n = to - from;
  if (n < 0) {
    if (Repeated(caps_.cuu1, -n, best.size(), &rep)) best = rep;
    Shortest(Move(Param::kCuu, -n), &best);
  } else {
    if (Repeated(caps_.cud1, n, best.size(), &rep)) best = rep;
    Shortest(Move(Param::kCud, n), &best);
  }
  if (best.size() >= limit) return false;
  *out = best;
  return true;
}

// Along the row, the row kept: a carriage return, a column set, or steps.
bool ScreenPainter::Horizontal(int from, int to, size_t limit, std::string* out) const {
  out->clear();
  if (from == to) return true;
  std::string best(limit, '\0'), rep;
  if (to == 0) Shortest(caps_.cr, &best);
  Shortest(Move(Param::kHpa, to), &best);
  int n = to - from;
  if (n > 0) {
    if (Repeated(caps_.cuf1, n, best.size(), &rep)) best = rep;
    Shortest(Move(Param::kCuf, n), &best);
  } else {
    if (Repeated(caps_.cub1, -n, best.size(), &rep)) best = rep;
    Shortest(Move(Param::kCub, -n), &best);
  }
  if (best.size() >= limit) return false;
  *out = best;
  return true;
}

// The cheapest of: the absolute position, a move along the row or the
// column, and a step along the column followed by one along the row.
// glyphNext: a glyph is written right after, so that from the margin the
// wrap itself takes it to the start of the next row.
std::string ScreenPainter::MoveBytes(Position from, int row, int col, bool glyphNext) const {
  if (from.row == row && from.col == col && from.Known()) return {};
  if (from.AtMargin() && glyphNext && row == from.row + 1 && col == 0) return {};
  std::string best = Move(Param::kCup, row, col);
  if (row == 0 && col == 0) Shortest(caps_.home, &best);
  if (!from.Known()) return best;
  std::string down, along;
  if (from.AtMargin()) {
    // Terminals differ in where a step from the margin goes; a carriage
    // return or a column set leaves no doubt.
    if (!caps_.cr.empty() && Vertical(from.row, row, best.size(), &down) &&
        Horizontal(0, col, best.size() - down.size(), &along))
      Shortest(caps_.cr + down + along, &best);
    std::string column = Move(Param::kHpa, col);
    if (!column.empty() && Vertical(from.row, row, best.size(), &down)) Shortest(column + down, &best);
    return best;
  }
  if (Vertical(from.row, row, best.size() + 1, &down) && Horizontal(from.col, col, best.size() + 1 - down.size(), &along))
    Shortest(down + along, &best);
  return best;
}

std::string ScreenPainter::JumpBytes(PenState* pen, int row, int col, bool glyphNext) const {
  std::string move = MoveBytes(at_, row, col, glyphNext);
  if (move.empty()) return {};
  std::string out;
  // Without msgr, moving with attributes on may smear them along the way.
  const Pen& p = pen->pen;
  if (!caps_.moveInStandout && pen->known && (p.bold || p.blink || p.reverse)) {
    out += sgrMerges_ ? std::string("\033[m") : caps_.sgr0;
    *pen = sgrMerges_ ? PenState{Pen{}, true, pen->acsOn} : PenState{};
  }
  return out + move;
}

void ScreenPainter::MoveTo(int row, int col, std::string& out, bool glyphNext) {
  out += JumpBytes(&pen_, row, col, glyphNext);
  at_ = Position{row, col};
}

// --- attributes -------------------------------------------------------------

std::string ScreenPainter::PenBytes(const PenState& now, const Pen& to) const {
  std::string out;
  const Pen& from = now.pen;
  bool known = now.known;
  bool resetBySgr0 = false;
  if (!known || from.fg != to.fg || from.bg != to.bg || from.bold != to.bold || from.blink != to.blink ||
      from.reverse != to.reverse) {
    // There is no terminfo string that turns one attribute off: that takes a
    // reset and the rest set again.
    bool reset = !known || (from.bold && !to.bold) || (from.blink && !to.blink) ||
                 (from.reverse && !to.reverse) || (from.fg >= 0 && to.fg < 0) || (from.bg >= 0 && to.bg < 0);
    auto wanted = [reset](bool on, bool was) { return on && (reset || !was); };
    std::vector<const std::string*> parts;
    if (wanted(to.bold, from.bold)) parts.push_back(&caps_.bold);
    if (wanted(to.blink, from.blink)) parts.push_back(&caps_.blink);
    if (wanted(to.reverse, from.reverse)) parts.push_back(&caps_.reverse);
    if (to.fg >= 0 && (reset || to.fg != from.fg)) parts.push_back(&Format(Param::kSetaf, to.fg));
    if (to.bg >= 0 && (reset || to.bg != from.bg)) parts.push_back(&Format(Param::kSetab, to.bg));
    if (sgrMerges_) {
      std::string params = reset ? "0" : "";
      for (const std::string* part : parts) {
        if (part->empty()) continue;
        if (!params.empty()) params += ';';
        params += SgrParameters(*part);
      }
      if (!params.empty()) out = params == "0" ? "\033[m" : "\033[" + params + "m";
    } else {
      if (reset) out += caps_.sgr0;
      resetBySgr0 = reset;
      for (const std::string* part : parts) out += *part;
    }
  }
  // sgr0 may or may not leave the alternate set; after it, say which.
  if (!caps_.smacs.empty() && (now.acsOn < 0 || resetBySgr0 || now.acsOn != static_cast<int>(to.acs)))
    out += to.acs ? caps_.smacs : caps_.rmacs;
  return out;
}

ScreenPainter::PenState ScreenPainter::After(const Pen& to) const {
  return PenState{to, true, caps_.smacs.empty() ? 0 : static_cast<int>(to.acs)};
}

void ScreenPainter::SetPen(const Pen& pen, std::string& out) {
  out += PenBytes(pen_, pen);
  pen_ = After(pen);
}

// --- cells ------------------------------------------------------------------

std::string ScreenPainter::GlyphBytes(const Look& look) const {
  if (utf8_) return Utf8(look.glyph);
  return std::string(1, static_cast<char>(look.glyph));
}

void ScreenPainter::WriteCell(int index, const Look& look, std::string& out) {
  int row = index / kScreenColumns, col = index % kScreenColumns;
  // The picture's last column is the terminal's right margin only where the
  // terminal is exactly as wide; elsewhere the cursor just moves on along
  // the row, whatever the entry says of its margins (CursorAfterGlyph).
  bool atRightMargin = col == kScreenColumns - 1 && termColumns_ == kScreenColumns;
  bool lastCell = atRightMargin && row == termRows_ - 1;
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) {
    // Writing the last cell would scroll the screen: only with the margins
    // switched off for it, or not at all.
    shown_[index] = look;
    if (caps_.rmam.empty() || caps_.smam.empty()) return;
    MoveTo(row, col, out);
    out += caps_.rmam;
    SetPen(look.pen, out);
    out += GlyphBytes(look);
    out += caps_.smam;
    at_ = Position{};
    return;
  }
  MoveTo(row, col, out);
  SetPen(look.pen, out);
  out += GlyphBytes(look);
  shown_[index] = look;
  at_ = CursorAfterGlyph(row, col);
}

// Where the cursor is after a glyph was written at row, col.
ScreenPainter::Position ScreenPainter::CursorAfterGlyph(int row, int col) const {
  if (col < kScreenColumns - 1 || termColumns_ != kScreenColumns) return Position{row, col + 1};
  if (caps_.autoMargins && !caps_.newlineGlitch) return Position{row + 1, 0};
  if (caps_.autoMargins) return Position{row, kScreenColumns, true};  // waiting at the margin
  return Position{row, col};
}

// Whether every terminal with REP draws `look`'s glyph repeated as it draws
// it printed. xterm draws each repetition on its own, its background
// first, which cuts off what a glyph draws past its cell: lines and blocks
// that join their neighbours (box drawing, the full and half blocks) then
// show seams between the cells. The shades, arrows and letters do not, and
// neither do the line-drawing set's glyphs where there is no UTF-8.
bool ScreenPainter::Repeatable(const Look& look) const {
  if (look.glyph < 0x80) return true;
  if (caps_.repeatsOnlyAscii) return false;
  if (!utf8_) return true;
  return look.glyph < 0x2500 || look.glyph > 0x2590;
}

std::string ScreenPainter::RepeatBytes(int more) const { return repeatForm_.Fill(more, 0); }

// Right after the glyph of `index` was written: the cells after it in the
// row that are to look the same are sent as the entry's rep where that is
// shorter than the glyphs of those that change. A rep never reaches past
// the picture's row, so that no terminal is asked to wrap inside one, nor
// the cell whose writing would scroll. Returns the index of the last cell
// it covered (`index` where none).
int ScreenPainter::RepeatAfter(const TextScreen& screen, int index, const Look& look, bool everything,
                               std::string& out) {
  if (!repeatForm_.plain || !Repeatable(look)) return index;
  int row = index / kScreenColumns, end = (row + 1) * kScreenColumns;
  bool scrolls = termColumns_ == kScreenColumns && row == termRows_ - 1 && caps_.autoMargins && !caps_.newlineGlitch;
  if (scrolls) --end;
  // The run of cells that are to look alike, up to the last one that shows
  // otherwise now: a repetition over cells that already look so costs
  // nothing more. It is taken where it is shorter than the glyphs of the
  // cells that change, which any other way sends too.
  int last = index;
  size_t changing = 0;
  const PackedLook packed = look;
  for (int i = index + 1; i < end; ++i) {
    if ((everything || screen.Dirty(i) ? PackedOf(screen.CellAt(i)) : shown_[i]) != packed) break;
    if (shown_[i] != packed) {
      last = i;
      ++changing;
    }
  }
  if (last == index) return index;
  std::string rep = RepeatBytes(last - index);
  if (rep.size() >= changing * GlyphBytes(look).size()) return index;
  out += rep;
  for (int i = index + 1; i <= last; ++i) shown_[i] = packed;
  at_ = CursorAfterGlyph(row, last % kScreenColumns);
  return last;
}

// Whether writing the unchanged cells [from, to) of a row again, and then
// setting the pen for `next`, is cheaper than `limit` bytes.
bool ScreenPainter::BridgeIsCheaper(int row, int from, int to, const Pen& next, size_t limit) const {
  PenState pen = pen_;
  size_t bytes = 0;
  for (int col = from; col < to && bytes < limit; ++col) {
    const Look look = shown_[row * kScreenColumns + col];
    bytes += PenBytes(pen, look.pen).size() + GlyphBytes(look).size();
    pen = After(look.pen);
  }
  return bytes + PenBytes(pen, next).size() < limit;
}

void ScreenPainter::ClearScreen(std::string& out) { ClearScreen(Look{}, out); }

// A clear gives every cell the look `blank`: a space in the pen set before
// it, where the terminal erases in colour, else in its own colours.
void ScreenPainter::ClearScreen(const Look& blank, std::string& out) {
  SetPen(blank.pen, out);
  std::string clear = caps_.clear;
  if (clear.empty() && !caps_.ed.empty()) clear = (caps_.home.empty() ? Move(Param::kCup, 0, 0) : caps_.home) + caps_.ed;
  out += clear;
  Look cleared = blank;
  if (clear.empty()) cleared.glyph = 0xFFFF;  // unknown: every cell is sent
  shown_.fill(cleared);
  at_ = clear.empty() ? Position{} : Position{0, 0};
  valid_ = true;
}

// Whether the whole of `screen` is blanks of one look that a clear gives.
bool ScreenPainter::ClearsTo(const TextScreen& screen, Look* blank) const {
  *blank = LookOf(screen.CellAt(0));
  if (blank->glyph != ' ' || blank->pen.acs) return false;
  if (blank->pen != Pen{} && !(caps_.eraseInColour && !blank->pen.bold && !blank->pen.blink && !blank->pen.reverse))
    return false;
  const PackedLook packed = *blank;
  for (int index = 1; index < kScreenCells; ++index)
    if (PackedOf(screen.CellAt(index)) != packed) return false;
  return true;
}

void ScreenPainter::Paint(const TextScreen& screen, std::string& out) {
  bool everything = !valid_;
  // Whoever had the terminal may have changed its character sets too.
  if (!valid_ && !pen_.known) out += caps_.enacs;
  Look blank;
  if (ClearsTo(screen, &blank)) {
    // A cleared screen (as at the end) costs one clear, not a screenful.
    if (!valid_ || std::any_of(shown_.begin(), shown_.end(), [&blank](PackedLook l) { return l != blank; }))
      ClearScreen(blank, out);
    everything = false;
  } else if (!valid_) {
    ClearScreen(out);
  }
  CursorShape shape = screen.Shape();
  // A cursor that cannot be hidden still goes where the program put it.
  bool hidden = shape == CursorShape::Hidden && !caps_.civis.empty();
  if (hidden && shownShape_ != static_cast<int>(shape)) ShowCursor(shape, out);
  if (everything || screen.AnyDirty()) {
    for (int index = 0; index < kScreenCells; ++index) {
      if (!everything && !screen.Dirty(index)) continue;
      const PackedLook packed = PackedOf(screen.CellAt(index));
      if (shown_[index] == packed) continue;
      const Look want = packed;
      int row = index / kScreenColumns, col = index % kScreenColumns;
      // Where the next glyph would land: from the margin, the next row's start.
      Position lands = at_.AtMargin() ? Position{at_.row + 1, 0} : at_;
      if (at_.Known() && lands.row == row && lands.col < col) {
        // Sending the few cells in between again may be cheaper than moving.
        PenState pen = pen_;
        std::string jump = JumpBytes(&pen, row, col, true);
        jump += PenBytes(pen, want.pen);
        if (BridgeIsCheaper(row, lands.col, col, want.pen, jump.size()))
          for (int c = lands.col; c < col; ++c) WriteCell(row * kScreenColumns + c, shown_[row * kScreenColumns + c], out);
      }
      WriteCell(index, want, out);
      index = RepeatAfter(screen, index, want, everything, out);
    }
  }
  if (!hidden) {
    if (shape != CursorShape::Hidden && shownShape_ != static_cast<int>(shape)) ShowCursor(shape, out);
    MoveTo(std::clamp(screen.CursorRow(), 1, kScreenRows) - 1, std::clamp(screen.CursorColumn(), 1, kScreenColumns) - 1,
           out, false);
  }
  if (!out.empty()) painted_ = true;
}

void ScreenPainter::ShowCursor(CursorShape shape, std::string& out) {
  bool wasShown = shownShape_ >= 0 && shownShape_ != static_cast<int>(CursorShape::Hidden);
  if (shape == CursorShape::Hidden) {
    out += caps_.civis;
  } else if (caps_.setShape) {
    if (!wasShown) out += caps_.cnorm;
    out += Format(Param::kSs, DecscusrFor(shape));
    shapeSent_ = true;
  } else if (shape != CursorShape::Normal) {
    // Without DECSCUSR the nearest to a block is the "very visible" cursor,
    // a block on the Linux console. Some entries' very visible cursor does
    // not show a hidden one, so it is shown first.
    out += caps_.cnorm;
    out += caps_.cvvis;
    veryVisibleSent_ = veryVisibleSent_ || !caps_.cvvis.empty();
  } else {
    out += caps_.cnorm;
  }
  shownShape_ = static_cast<int>(shape);
}

std::string ScreenPainter::CursorBackBytes(const std::string& resetShape) {
  std::string out;
  if (shownShape_ == static_cast<int>(CursorShape::Hidden) || veryVisibleSent_) {
    // The exact undoing of a hide that is one DEC mode (\e[?25l) is that
    // mode set again; cnorm may undo more than was ever done.
    std::vector<std::string> numbers;
    char final = 0;
    bool oneMode = DecModeSetting(caps_.civis, &final, &numbers) && final == 'l' && numbers.size() == 1;
    out += oneMode && !veryVisibleSent_ ? "\033[?" + numbers[0] + "h" : caps_.cnorm;
  }
  if (shapeSent_) out += resetShape;
  shownShape_ = -1;
  shapeSent_ = veryVisibleSent_ = false;
  return out;
}

std::string ScreenPainter::PenBackBytes() {
  std::string out;
  if (!painted_) return out;
  bool plain = pen_.known && pen_.pen.fg == -1 && pen_.pen.bg == -1 && !pen_.pen.bold && !pen_.pen.blink &&
               !pen_.pen.reverse;
  // Leaving the alternate screen gives back the pen kept on entering it
  // where rmcup restores the cursor (DECRC, as \e[?1049l does); what it does
  // with the character sets differs (st keeps the line-drawing set on).
  if (!plain && !caps_.pensBack) out += sgrMerges_ && pen_.known ? std::string("\033[m") : caps_.sgr0;
  // The line-drawing set may be on, or not known to be off: sgr0 need not
  // leave it (st's and xterm-mono's do not), and the shell would go on in
  // line-drawing glyphs.
  if (!caps_.rmacs.empty() && pen_.acsOn != 0 && out.find(caps_.rmacs) == std::string::npos) out += caps_.rmacs;
  pen_ = PenState{Pen{}, true, 0};
  return out;
}

void ScreenPainter::PaintLines(const std::vector<std::string>& text, std::string& out) {
  ClearScreen(out);
  for (size_t row = 0; row < text.size(); ++row) {
    MoveTo(static_cast<int>(row), 0, out);
    out += text[row];
    at_ = Position{};
  }
  Invalidate();
  painted_ = true;
}

}  // namespace oq::platform::terminal
