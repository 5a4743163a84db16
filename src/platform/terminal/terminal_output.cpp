// The screen painter: a copy of what the terminal shows, and the cheapest
// bytes from there to the text screen. The terminal's entry is read in
// terminal_terminfo.cpp; terminal_console.cpp sends what this file builds.
#include "platform/terminal/terminal_output.h"

#include <algorithm>
#include <utility>

namespace oq::platform::terminal {

namespace {

using Param = OutputCaps::Param;

// DECSCUSR looks for the PC's shapes: its normal cursor is a blinking
// underline; there is no half block, so that one blinks as a block too.
int DecscusrFor(CursorShape shape) { return shape == CursorShape::Normal ? 3 : 1; }

// The parameters of a plain ECMA-48 SGR ("\e[1;31m" gives "1;31"), or ""
// when the string is anything else.
std::string SgrParams(const std::string& s) {
  if (s.size() < 4 || s[0] != '\033' || s[1] != '[' || s.back() != 'm') return {};
  std::string inner = s.substr(2, s.size() - 3);
  for (char c : inner)
    if (!(c >= '0' && c <= '9') && c != ';') return {};
  return inner;
}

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

std::string WithoutPadding(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t end = s.find('>', i + 2);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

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
  // One SGR for every change is only sure to mean the same as the entry's
  // own strings when each of them is such an SGR.
  auto plain = [](const std::string& s) { return s.empty() || !SgrParams(s).empty(); };
  sgrMerges_ = plain(caps_.bold) && plain(caps_.blink) && plain(caps_.reverse);
  if (mode_ != ColourMode::kNone) {
    int colours = mode_ == ColourMode::kFull ? 16 : 8;
    for (int c = 0; c < colours && sgrMerges_; ++c)
      sgrMerges_ = plain(Format(Param::kSetaf, c)) && (c >= 8 || plain(Format(Param::kSetab, c)));
  }
}

Look ScreenPainter::LookOf(ScreenCell cell) const {
  Look look;
  look.pen = PenForAttr(cell.attr, mode_);
  if (utf8_) {
    look.glyph = Cp437ToUnicode(cell.ch);
    return look;
  }
  FallbackGlyph g = FallbackFor(cell.ch);
  if (g.inverse) look.pen.reverse = !look.pen.reverse;
  look.glyph = static_cast<unsigned char>(g.ascii);
  if (g.acs != AcsGlyph::kNone) {
    char mapped = acsMap_[static_cast<unsigned char>(Vt100Letter(g.acs))];
    if (mapped) {
      look.glyph = static_cast<unsigned char>(mapped);
      look.pen.acs = true;
    }
  }
  return look;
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

// --- cursor movement --------------------------------------------------------

std::string ScreenPainter::MoveBytes(Position from, int row, int col) const {
  std::string best = Format(Param::kCup, row, col);
  if (row == 0 && col == 0) Shortest(caps_.home, &best);
  if (!from.Known()) return best;
  if (from.row == row && from.col == col) return {};
  std::string rep;
  if (from.row == row) {
    if (col == 0) Shortest(caps_.cr, &best);
    Shortest(Format(Param::kHpa, col), &best);
    int n = col - from.col;
    if (n > 0) {
      if (Repeated(caps_.cuf1, n, best.size(), &rep)) best = rep;
      Shortest(Format(Param::kCuf, n), &best);
    } else {
      if (Repeated(caps_.cub1, -n, best.size(), &rep)) best = rep;
      Shortest(Format(Param::kCub, -n), &best);
    }
  } else if (from.col == col) {
    Shortest(Format(Param::kVpa, row), &best);
    int n = row - from.row;
    if (n < 0) {
      if (Repeated(caps_.cuu1, -n, best.size(), &rep)) best = rep;
      Shortest(Format(Param::kCuu, -n), &best);
    } else {
      // A bare newline may reach the terminal as CR LF.
      if (caps_.cud1 != "\n" && Repeated(caps_.cud1, n, best.size(), &rep)) best = rep;
      Shortest(Format(Param::kCud, n), &best);
    }
  } else if (col == 0 && !caps_.cr.empty()) {
    std::string down = Format(Param::kVpa, row);
    if (!down.empty()) Shortest(caps_.cr + down, &best);
  }
  return best;
}

std::string ScreenPainter::JumpBytes(PenState* pen, int row, int col) const {
  if (at_.row == row && at_.col == col) return {};
  std::string out;
  // Without msgr, moving with attributes on may smear them along the way.
  const Pen& p = pen->pen;
  if (!caps_.moveInStandout && pen->known && (p.bold || p.blink || p.reverse)) {
    out += sgrMerges_ ? std::string("\033[m") : caps_.sgr0;
    *pen = sgrMerges_ ? PenState{Pen{}, true, pen->acsOn} : PenState{};
  }
  return out + MoveBytes(at_, row, col);
}

void ScreenPainter::MoveTo(int row, int col, std::string& out) {
  out += JumpBytes(&pen_, row, col);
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
        params += SgrParams(*part);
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
  bool lastCell = index == kScreenCells - 1;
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
  if (col + 1 < kScreenColumns) {
    at_ = Position{row, col + 1};
  } else if (caps_.autoMargins && !caps_.newlineGlitch) {
    at_ = Position{row + 1, 0};
  } else if (caps_.autoMargins) {
    at_ = Position{};  // waiting at the margin: where it is depends on the terminal
  } else {
    at_ = Position{row, col};
  }
}

// Whether writing the unchanged cells [from, to) of a row again, and then
// setting the pen for `next`, is cheaper than `limit` bytes.
bool ScreenPainter::BridgeIsCheaper(int row, int from, int to, const Pen& next, size_t limit) const {
  PenState pen = pen_;
  size_t bytes = 0;
  for (int col = from; col < to && bytes < limit; ++col) {
    const Look& look = shown_[row * kScreenColumns + col];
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
  if (clear.empty() && !caps_.ed.empty()) clear = (caps_.home.empty() ? Format(Param::kCup, 0, 0) : caps_.home) + caps_.ed;
  out += clear;
  Look cleared = blank;
  if (clear.empty()) cleared.glyph = 0xFFFFFFFF;  // unknown: every cell is sent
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
  for (int index = 1; index < kScreenCells; ++index)
    if (LookOf(screen.CellAt(index)) != *blank) return false;
  return true;
}

void ScreenPainter::Paint(const TextScreen& screen, std::string& out) {
  bool everything = !valid_;
  // Whoever had the terminal may have changed its character sets too.
  if (!valid_ && !pen_.known) out += caps_.enacs;
  Look blank;
  if (ClearsTo(screen, &blank)) {
    // A cleared screen (as at the end) costs one clear, not a screenful.
    if (!valid_ || std::any_of(shown_.begin(), shown_.end(), [&blank](const Look& l) { return l != blank; }))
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
      Look want = LookOf(screen.CellAt(index));
      if (want == shown_[index]) continue;
      int row = index / kScreenColumns, col = index % kScreenColumns;
      if (at_.Known() && at_.row == row && at_.col < col) {
        // Sending the few cells in between again may be cheaper than moving.
        PenState pen = pen_;
        std::string jump = JumpBytes(&pen, row, col);
        jump += PenBytes(pen, want.pen);
        if (BridgeIsCheaper(row, at_.col, col, want.pen, jump.size()))
          for (int c = at_.col; c < col; ++c) WriteCell(row * kScreenColumns + c, shown_[row * kScreenColumns + c], out);
      }
      WriteCell(index, want, out);
    }
  }
  if (!hidden) {
    if (shape != CursorShape::Hidden && shownShape_ != static_cast<int>(shape)) ShowCursor(shape, out);
    MoveTo(std::clamp(screen.CursorRow(), 1, kScreenRows) - 1, std::clamp(screen.CursorColumn(), 1, kScreenColumns) - 1,
           out);
  }
}

void ScreenPainter::Leave(std::string& out) {
  out += pen_.acsOn == 0 ? caps_.sgr0 : PlainPenBytes(caps_);
  pen_ = PenState{};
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
  } else {
    out += caps_.cnorm;
  }
  shownShape_ = static_cast<int>(shape);
}

void ScreenPainter::PaintLines(const std::vector<std::string>& text, std::string& out) {
  ClearScreen(out);
  for (size_t row = 0; row < text.size(); ++row) {
    MoveTo(static_cast<int>(row), 0, out);
    out += text[row];
    at_ = Position{};
  }
  Invalidate();
}

}  // namespace oq::platform::terminal
