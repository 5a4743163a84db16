#!/usr/bin/env python3
"""What oquilane sends to a terminal, against the least it could send.

Runs the real program on a pseudo-terminal of 80 x 25, plays a fixed round
(main menu, the sample file's acrostic list, moves and letters on the board,
a whole auto-mode solve, Quit) and prints for each kind of action the bytes
it wrote beside the minimum: the bytes of the changed cells in UTF-8, the
shortest cursor positioning between them, one combined SGR wherever the
colours change and the shortest form of each terminal mode that changed.
The minimum takes every move a terminal offers: absolute positioning, a
step along the row or the column (carriage return, backspaces, line feeds,
reverse index, cursor up/down/left/right, column or row set), a step along
the column followed by one along the row, the wrap to the next row after the
terminal's last column (never from its bottom row, which would scroll), and
rewriting the cells in between; where the entry has rep, a run of one look
after its first glyph as one REP (\e[79b), within its row and not for the
glyphs that join their neighbours, which xterm draws apart when repeated;
the modes that changed are counted as merged sequences (\e[?1000;1003l). The screens before and after each action come
from a small terminal emulator below, of the pseudo-terminal's size, fed
with exactly the bytes the program wrote.

Then the first screen, the way to a board and moves on it again on a larger
pseudo-terminal (132 x 43; --size chooses others), where the program's
screen takes the top left corner and its last column is no longer the
terminal's, so that the wrap is no move there: each step is held against
the same step at 80 x 25 in that corner, and output that leaves another
picture, or is shorter than the least that gives the right one, is reported
as wrong (and the exit status is 1).

Also measured: idle CPU in the menu, the program's own peak memory (VmHWM,
read before Quit), the drift of auto mode against its designed length, and
oquilane-make building 200 acrostics (its peak through GNU time, which
starts it from a small process of its own).

Beside its peers (nudoku, dialog, vitetris, where installed), started in
turn in the same run: the time from before the fork to the first byte of
output and to the last byte of the first screen (no parsing inside the
timing), the private memory then (RssAnon: the anonymous pages, which no
file backs), and the system calls of
every kind per keystroke (with strace).

    python3 bench/terminal_bench.py [BUILD_DIR] [--term TERM]... [--program PATH] [--make PATH]
                                    [--compare [NAME=]PATH]... [--runs N] [--size COLSxROWS]...
                                    [--only peers|round|size|make]...

BUILD_DIR defaults to $BUILD_DIR, else build/.

Python 3 standard library only; strace, tput and GNU time are used when
present.
"""
import argparse
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

COLS, ROWS = 80, 25  # the program's screen, and the pseudo-terminal's size unless told otherwise
WIDE = (132, 43)  # a larger terminal, on which the program's screen takes the top left corner
DEFAULT = (-1, -1, False, False, False, False)  # fg, bg, bold, blink, reverse, underline

# DEC special graphics, for terminals driven without UTF-8.
DEC_GRAPHICS = dict(zip("`abcdefghijklmnopqrstuvwxyz{|}~0",
                        "◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·█"))


class Emulator:
    """The part of a VT/xterm terminal that decides what the cells show, on
    a screen of the pseudo-terminal's own size: the margin, where the wrap
    happens, is that of the terminal, not that of the program's screen."""

    def __init__(self, cols=COLS, rows=ROWS):
        self.cols, self.rows = cols, rows
        self.main = self._blank_grid()
        self.alt = self._blank_grid()
        self.grid = self.main
        self.row = self.col = 0
        self.wrapnext = False
        self.pen = DEFAULT
        self.saved = (0, 0, DEFAULT)
        self.top, self.bottom = 0, self.rows - 1
        self.modes = {}  # "?25" -> bool, "kpam" -> bool, ...
        self.shape = 0
        self.g = ["B", "B"]
        self.shift = 0
        self.last_char = " "
        self.printed = 0  # cells written on the alternate screen
        self._buf = b""

    def _blank_grid(self):
        return [[(" ", DEFAULT) for _ in range(self.cols)] for _ in range(self.rows)]

    def snapshot(self):
        return {
            "cells": [list(r) for r in self.grid],
            "cursor": (self.row, self.col, self.wrapnext),
            "visible": self.modes.get("?25", True),
            "shape": self.shape,
            "pen": self.pen,
            "modes": dict(self.modes),
            "size": (self.cols, self.rows),
        }

    def row_text(self, r):
        return "".join(c[0] for c in self.grid[r])

    def screen_text(self):
        return "\n".join(self.row_text(r) for r in range(self.rows))

    # --- input -----------------------------------------------------------
    def feed(self, data):
        self._buf += data
        i, b, n = 0, self._buf, len(self._buf)
        while i < n:
            c = b[i]
            if c == 0x1B:
                j = self._escape(b, i)
                if j is None:
                    break  # incomplete: wait for more
                i = j
            elif c < 0x20 or c == 0x7F:
                self._control(c)
                i += 1
            else:
                length = 1 if c < 0x80 else 2 if c >> 5 == 6 else 3 if c >> 4 == 14 else 4
                if i + length > n:
                    break
                self._print(b[i:i + length].decode("utf-8", "replace"))
                i += length
        self._buf = b[i:]

    def _control(self, c):
        if c == 0x0D:
            self.col, self.wrapnext = 0, False
        elif c in (0x0A, 0x0B, 0x0C):
            self._index()
        elif c == 0x08:
            self.col, self.wrapnext = max(0, self.col - 1), False
        elif c == 0x09:
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)
        elif c == 0x0E:
            self.shift = 1
        elif c == 0x0F:
            self.shift = 0

    def _escape(self, b, i):
        n = len(b)
        if i + 1 >= n:
            return None
        k = chr(b[i + 1])
        if k == "[":
            j = i + 2
            while j < n and not 0x40 <= b[j] <= 0x7E:
                j += 1
            if j >= n:
                return None
            body = b[i + 2:j].decode("latin-1")
            self._csi(body, chr(b[j]))
            return j + 1
        if k in "]P_^":  # strings end with BEL or ST
            j = i + 2
            while j < n:
                if b[j] == 7:
                    return j + 1
                if b[j] == 0x1B and j + 1 < n and b[j + 1] == ord("\\"):
                    return j + 2
                j += 1
            return None
        if k in "()*+":
            if i + 2 >= n:
                return None
            if k in "()":
                self.g["()".index(k)] = chr(b[i + 2])
            return i + 3
        if k in " #%":
            return i + 3 if i + 2 < n else None
        if k == "7":
            self.saved = (self.row, self.col, self.pen)
        elif k == "8":
            self.row, self.col, self.pen = self.saved
            self.wrapnext = False
        elif k == "=":
            self.modes["kpam"] = True
        elif k == ">":
            self.modes["kpam"] = False
        elif k == "M":
            self._reverse_index()
        elif k == "D":
            self._index()
        elif k == "E":
            self.col = 0
            self._index()
        elif k == "c":
            self.__init__(self.cols, self.rows)
        return i + 2

    def _print(self, ch):
        if self.g[self.shift] == "0" and ch in DEC_GRAPHICS:
            ch = DEC_GRAPHICS[ch]
        if self.wrapnext:
            self.col = 0
            self._index()
        self.grid[self.row][self.col] = (ch, self.pen)
        self.last_char = ch
        if self.grid is self.alt:
            self.printed += 1
        if self.col == self.cols - 1:
            self.wrapnext = self.modes.get("?7", True)
        else:
            self.col += 1

    def _index(self):
        self.wrapnext = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _reverse_index(self):
        self.wrapnext = False
        if self.row == self.top:
            self._scroll_down(1)
        elif self.row > 0:
            self.row -= 1

    def _erased(self):
        return (" ", (-1, self.pen[1], False, False, False, False))

    def _scroll_up(self, count, top=None):
        top = self.top if top is None else top
        for _ in range(count):
            del self.grid[top]
            self.grid.insert(self.bottom, [self._erased()] * self.cols)

    def _scroll_down(self, count, top=None):
        top = self.top if top is None else top
        for _ in range(count):
            del self.grid[self.bottom]
            self.grid.insert(top, [self._erased()] * self.cols)

    def _csi(self, body, final):
        private = ""
        inter = ""
        while body and body[-1] in " !\"#$%&'()*+,-./":
            inter = body[-1] + inter
            body = body[:-1]
        if body and body[0] in "?<=>":
            private, body = body[0], body[1:]
        parts = body.split(";") if body else []
        params = [int(p) if p.isdigit() else 0 for p in parts]

        def p(k=0, default=1):
            v = params[k] if k < len(params) else 0
            return v if v else default

        if inter == " " and final == "q":
            self.shape = p(0, 0)
            return
        if inter:
            return
        if private == "?" and final in "hl":
            for v in params:
                self._mode("?%d" % v, final == "h")
            return
        if private:
            return
        r, c = self.row, self.col
        if final in "Hf":
            self._goto(p(0) - 1, p(1) - 1)
        elif final == "A":
            self._goto(max(self.top if r >= self.top else 0, r - p()), c)
        elif final in "Be":
            self._goto(min(self.bottom if r <= self.bottom else self.rows - 1, r + p()), c)
        elif final in "Ca":
            self._goto(r, min(self.cols - 1, c + p()))
        elif final == "D":
            self._goto(r, max(0, c - p()))
        elif final == "E":
            self._goto(min(self.rows - 1, r + p()), 0)
        elif final == "F":
            self._goto(max(0, r - p()), 0)
        elif final in "G`":
            self._goto(r, p() - 1)
        elif final == "d":
            self._goto(p() - 1, c)
        elif final == "J":
            mode = p(0, 0)
            cells = [(y, x) for y in range(self.rows) for x in range(self.cols)]
            if mode == 0:
                cells = [(y, x) for (y, x) in cells if (y, x) >= (r, c)]
            elif mode == 1:
                cells = [(y, x) for (y, x) in cells if (y, x) <= (r, c)]
            for y, x in cells:
                self.grid[y][x] = self._erased()
        elif final == "K":
            mode = p(0, 0)
            xs = range(c, self.cols) if mode == 0 else range(0, c + 1) if mode == 1 else range(self.cols)
            for x in xs:
                self.grid[r][x] = self._erased()
        elif final == "X":
            for x in range(c, min(self.cols, c + p())):
                self.grid[r][x] = self._erased()
        elif final == "@":
            row = self.grid[r]
            n = min(p(), self.cols - c)
            self.grid[r] = row[:c] + [self._erased()] * n + row[c:self.cols - n]
        elif final == "P":
            row = self.grid[r]
            n = min(p(), self.cols - c)
            self.grid[r] = row[:c] + row[c + n:] + [self._erased()] * n
        elif final == "L" and self.top <= r <= self.bottom:
            self._scroll_down(p(), r)
        elif final == "M" and self.top <= r <= self.bottom:
            self._scroll_up(p(), r)
        elif final == "S":
            self._scroll_up(p())
        elif final == "T":
            self._scroll_down(p())
        elif final == "b":
            for _ in range(p()):
                self._print(self.last_char)
        elif final == "m":
            self._sgr(params or [0])
        elif final == "r":
            self.top, self.bottom = p(0) - 1, min(self.rows, p(1, self.rows)) - 1
            self._goto(0, 0)
        elif final == "s":
            self.saved = (self.row, self.col, self.pen)
        elif final == "u":
            self.row, self.col, self.pen = self.saved

    def _goto(self, r, c):
        self.row = min(max(r, 0), self.rows - 1)
        self.col = min(max(c, 0), self.cols - 1)
        self.wrapnext = False

    def _mode(self, name, on):
        if name in ("?1049", "?1047", "?47"):
            if on and self.grid is not self.alt:
                if name == "?1049":
                    self.saved = (self.row, self.col, self.pen)
                self.alt = self._blank_grid()
                self.grid = self.alt
            elif not on and self.grid is self.alt:
                self.grid = self.main
                if name == "?1049":
                    self.row, self.col, self.pen = self.saved
        self.modes[name] = on

    def _sgr(self, params):
        fg, bg, bold, blink, rev, ul = self.pen
        i = 0
        while i < len(params):
            v = params[i]
            if v == 0:
                fg, bg, bold, blink, rev, ul = DEFAULT
            elif v == 1:
                bold = True
            elif v == 22:
                bold = False
            elif v == 4:
                ul = True
            elif v == 24:
                ul = False
            elif v == 5:
                blink = True
            elif v == 25:
                blink = False
            elif v == 7:
                rev = True
            elif v == 27:
                rev = False
            elif 30 <= v <= 37:
                fg = v - 30
            elif 90 <= v <= 97:
                fg = v - 90 + 8
            elif v == 39:
                fg = -1
            elif 40 <= v <= 47:
                bg = v - 40
            elif 100 <= v <= 107:
                bg = v - 100 + 8
            elif v == 49:
                bg = -1
            elif v in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                if v == 38:
                    fg = params[i + 2]
                else:
                    bg = params[i + 2]
                i += 2
            i += 1
        self.pen = (fg, bg, bold, blink, rev, ul)


# --- the least that turns one screen into another -----------------------------

def sgr_cost(cur, want):
    if cur == want:
        return 0

    def colour(v, base, bright):
        if v < 0:
            return str(base + 9)
        if v < 8:
            return str(base + v)
        if v < 16:
            return str(bright + v - 8)
        return "%d;5;%d" % (base + 8, v)

    def attrs(p, on_only):
        out = []
        for k, on, off in ((2, "1", "22"), (3, "5", "25"), (4, "7", "27"), (5, "4", "24")):
            if p[k]:
                out.append(on)
            elif not on_only:
                out.append(off)
        return out

    inc = []
    if cur[0] != want[0]:
        inc.append(colour(want[0], 30, 90))
    if cur[1] != want[1]:
        inc.append(colour(want[1], 40, 100))
    for k, on, off in ((2, "1", "22"), (3, "5", "25"), (4, "7", "27"), (5, "4", "24")):
        if cur[k] != want[k]:
            inc.append(on if want[k] else off)
    reset = ["0"] + attrs(want, True)
    if want[0] >= 0:
        reset.append(colour(want[0], 30, 90))
    if want[1] >= 0:
        reset.append(colour(want[1], 40, 100))
    reset_len = 3 if want == DEFAULT else len("\x1b[%sm" % ";".join(reset))
    return min(len("\x1b[%sm" % ";".join(inc)), reset_len)


def csi_len(n, final):
    """Bytes of CSI n final, the parameter left out where it is 1."""
    return 3 if n == 1 else len("\x1b[%d%s" % (n, final))


def vertical(fr, r):
    """Shortest move along the column: a row set, line feeds, reverse
    indexes (ESC M), or cursor up/down."""
    if fr == r:
        return 0
    n = r - fr
    best = csi_len(r + 1, "d")
    if n > 0:
        return min(best, n, csi_len(n, "B"))
    return min(best, 2 * -n, csi_len(-n, "A"))


def horizontal(fc, c):
    """Shortest move along the row: carriage return, a column set,
    backspaces, or cursor forward/back."""
    if fc == c:
        return 0
    n = c - fc
    best = csi_len(c + 1, "G")
    if c == 0:
        best = min(best, 1)
    if n > 0:
        return min(best, csi_len(n, "C"))
    return min(best, -n, csi_len(-n, "D"))


def move_cost(frm, to, rows, printing=True):
    """Shortest positioning from frm (row, col, wrapnext) or None to (row, col)
    on a terminal of `rows` rows: absolute, a step along the row or the
    column, a step along the column and one along the row, and, before a
    glyph, the wrap at the end of a row. Only the terminal's own last column
    waits at the margin (frm's wrapnext), so the wrap is a move only there:
    on a terminal wider than the program's screen its last cell is followed
    by more cells of the same row."""
    r, c = to
    cup = len("\x1b[H") if (r, c) == (0, 0) else len("\x1b[%dH" % (r + 1)) if c == 0 else len(
        "\x1b[%d;%dH" % (r + 1, c + 1))
    if frm is None:
        return cup
    fr, fc, wrap = frm
    if wrap:
        # From the bottom row the wrap would scroll the screen.
        if printing and (r, c) == (fr + 1, 0) and fr + 1 < rows:
            return 0
        # Where the cursor is at the margin differs between terminals: a
        # carriage return or a column set first.
        return min(cup, 1 + vertical(fr, r) + horizontal(0, c), csi_len(c + 1, "G") + vertical(fr, r))
    if (fr, fc) == (r, c):
        return 0
    return min(cup, vertical(fr, r) + horizontal(fc, c))


def mode_cost(old, new):
    """The modes that changed, DEC private ones set alike in one sequence
    (\x1b[?1000;1003l)."""
    cost = 0
    groups = {True: [], False: []}
    for name in sorted(set(old) | set(new)):
        default = name == "?25" or name == "?7"
        was, now = old.get(name, default), new.get(name, default)
        if was == now:
            continue
        if name == "kpam":
            cost += 2
        elif name.startswith("?"):
            groups[now].append(name[1:])
        else:
            cost += len("\x1b[%sh" % name)
    for names in groups.values():
        if names:
            cost += len("\x1b[?%sh" % ";".join(names))
    return cost


def repeatable(ch):
    """Whether a REP of `ch` draws as the glyphs would: not where the glyph
    joins its neighbours (box drawing, the full and half blocks), which
    xterm draws apart, one repetition at a time."""
    return not 0x2500 <= ord(ch[0]) <= 0x2590


def minimum(old, new, rep=False):
    """Bytes that turn snapshot old into snapshot new, at the least, on a
    terminal of their size; with `rep` (the entry has it), a run of one
    cell's look right after that cell is written costs a REP (\x1b[79b)
    where that is less than its glyphs, within its row (the terminal would
    wrap inside a longer one), for the glyphs that a REP draws alike."""
    assert old["size"] == new["size"]
    cols, rows = new["size"]
    cost = mode_cost(old["modes"], new["modes"])
    # The cursor's shape belongs to the terminal, not to a screen: one given
    # back on the way out counts too.
    if old["shape"] != new["shape"] and new["visible"]:
        cost += len("\x1b[%d q" % new["shape"])
    if old["modes"].get("?1049") and not new["modes"].get("?1049"):
        return cost  # what the alternate screen showed is gone with it
    pen = old["pen"]
    pos = old["cursor"]
    for r in range(rows):
        changed = [c for c in range(cols) if old["cells"][r][c] != new["cells"][r][c]]
        done = -1  # the last column a REP covered
        for c in changed:
            if c <= done:
                continue
            jump = move_cost(pos, (r, c), rows)
            # Where the next glyph would land: after the last column, the
            # start of the next row.
            lands = None
            if pos is not None:
                lands = (pos[0] + 1, 0) if pos[2] else (pos[0], pos[1])
            if lands is not None and lands[0] == r and c > lands[1] and jump > 0:
                # Writing the unchanged cells in between is a way of moving too.
                over, p = 0, pen
                for x in range(lands[1], c):
                    ch, look = new["cells"][r][x]
                    over += sgr_cost(p, look) + len(ch.encode())
                    p = look
                if over + sgr_cost(p, new["cells"][r][c][1]) < jump + sgr_cost(pen, new["cells"][r][c][1]):
                    jump, pen = over, p
            cost += jump
            ch, look = new["cells"][r][c]
            cost += sgr_cost(pen, look) + len(ch.encode())
            pen = look
            pos = (r, c + 1, False) if c + 1 < cols else (r, c, True)
            if rep and repeatable(ch):
                # The cells after it that are to look alike, over those that
                # already do, up to the last that changes: one REP where it
                # is shorter than the glyphs of those that change.
                end, changing, x = c, 0, c + 1
                while x < cols and new["cells"][r][x] == new["cells"][r][c]:
                    if old["cells"][r][x] != new["cells"][r][x]:
                        end, changing = x, changing + 1
                    x += 1
                if end > c and len("\x1b[%db" % (end - c)) < changing * len(ch.encode()):
                    cost += len("\x1b[%db" % (end - c))
                    done = end
                    pos = (r, end + 1, False) if end + 1 < cols else (r, end, True)
    if new["visible"]:
        nr, nc, _ = new["cursor"]
        cost += move_cost(pos, (nr, nc), rows, printing=False)
    return cost


# --- driving the program -------------------------------------------------------

_REP = {}


def has_rep(term):
    """Whether the entry of `term` offers rep (REP), by infocmp."""
    if term not in _REP:
        r = subprocess.run(["infocmp", "-1", term], capture_output=True, text=True) if shutil.which(
            "infocmp") else None
        _REP[term] = bool(r and r.returncode == 0 and re.search(r"^\s*rep=", r.stdout, re.M))
    return _REP[term]


def spawn(argv, cwd, term, env_extra=None, size=(COLS, ROWS)):
    """The program on a fresh pseudo-terminal of `size` (columns, rows),
    sized before it starts so that it never sees another size."""
    env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8")
    env.pop("TMUX", None)
    env.update(env_extra or {})
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", size[1], size[0], 0, 0))
            os.chdir(cwd)
            os.execve(argv[0], argv, env)
        finally:
            os._exit(127)
    return pid, fd


def proc_field(pid, name, field):
    """A kB figure of /proc/PID/status or smaps_rollup, or None."""
    try:
        with open("/proc/%d/%s" % (pid, name)) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class Session:
    QUIET = 0.15

    def __init__(self, argv, cwd, term, env_extra=None, size=(COLS, ROWS)):
        self.term = term
        self.emu = Emulator(*size)
        self.total = 0
        self.started = time.monotonic()
        self.pid, self.fd = spawn(argv, cwd, term, env_extra, size)
        self.status = None

    def read_chunk(self, timeout):
        r, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not r:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return b""
        self.emu.feed(data)
        self.total += len(data)
        return data

    def collect(self, quiet=QUIET, limit=5.0, until=None):
        """Reads until `quiet` s pass without output (and `until` holds, when given)."""
        out, first, last = b"", None, None
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            data = self.read_chunk(quiet)
            if data is None:
                if until is None or until(self.emu):
                    break
                continue
            if data == b"":
                break
            now = time.monotonic()
            first = first or now
            last = now
            out += data
        return out, first, last

    def send(self, data):
        os.write(self.fd, data)
        return time.monotonic()

    def act(self, keys, **kw):
        before = self.emu.snapshot()
        sent = self.send(keys)
        out, first, _ = self.collect(**kw)
        after = self.emu.snapshot()
        return {"bytes": len(out), "min": minimum(before, after, has_rep(self.term)),
                "latency": (first - sent) if first else None, "out": out,
                "before": before, "after": after}

    def finish(self, limit=5.0):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if self.read_chunk(0.05) == b"":
                break
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                break
        if self.status is None:
            _, self.status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return self.status

    def kill(self):
        # The whole session the pseudo-terminal leads: strace and its tracee too.
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass


def key_strings(term):
    def cap(name, fallback):
        if shutil.which("tput"):
            r = subprocess.run(["tput", "-T", term, name], capture_output=True)
            if r.returncode == 0 and r.stdout:
                return r.stdout
        return fallback
    return {
        "F2": cap("kf2", b"\x1bOQ"), "F4": cap("kf4", b"\x1bOS"), "F7": cap("kf7", b"\x1b[18~"),
        "Up": cap("kcuu1", b"\x1bOA"), "Down": cap("kcud1", b"\x1bOB"),
        "Right": cap("kcuf1", b"\x1bOC"), "Left": cap("kcub1", b"\x1bOD"),
        "PgDn": cap("knp", b"\x1b[6~"), "PgUp": cap("kpp", b"\x1b[5~"),
        "Home": cap("khome", b"\x1b[1~"), "End": cap("kend", b"\x1b[4~"),
        "Enter": b"\r", "Space": b" ", "Esc": b"\x1b",
    }


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def switches(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches"):
                return int(line.split()[1])
    return 0


def designed_auto_ms(make, quotation):
    out = subprocess.run([make, "--layout", quotation], capture_output=True, text=True).stdout
    total = 0
    for row in re.findall(r"^\|(.*)\|$", out, re.M):
        for word in row.split(" "):
            if word:
                total += 1200 * len(word) + 1000
    return total


def first_quotation(sample_txt):
    with open(sample_txt, encoding="utf-8") as f:
        for line in f:
            if line.lower().startswith("quotation:"):
                return line.split(":", 1)[1].strip()
    return ""


class Results:
    def __init__(self):
        self.rows = {}  # action -> list of (bytes, min)
        self.extra = {}
        self.latencies = []

    def add(self, action, r):
        self.rows.setdefault(action, []).append((r["bytes"], r["min"]))
        if r.get("latency") is not None:
            self.latencies.append(r["latency"])


def blank_screen(size=(COLS, ROWS)):
    """A terminal before the program: nothing shown, no mode set."""
    blank = Emulator(*size).snapshot()
    blank["modes"] = {}
    return blank


BOARD_MOVES = ("Right", "Right", "Left", "Left", "Up", "Down", "Up", "Up", "Down", "Down")

REPAINT = "new screen (F2, Enter, Space, Enter; Esc, Esc)"
ACTIONS = ["first full screen (main menu)", "menu move", "list move", "list paging (PgDn/End/Home/PgUp)",
           REPAINT, "board cursor move", "pick up", "put down", "auto-mode step", "Quit"]


def run_round(program, make, work, term, results):
    keys = key_strings(term)
    s = Session([program, "/nl"], work, term)
    try:
        out, _, last = s.collect(quiet=0.3, limit=10, until=lambda e: "Quit" in e.screen_text())
        results.add("first full screen (main menu)", {"bytes": len(out), "min": minimum(blank_screen(), s.emu.snapshot(),
                                                                                   has_rep(term))})
        results.extra["private memory at the main menu (kB, RssAnon)"] = proc_field(s.pid, "status", "RssAnon")

        before_cpu, before_sw, before_bytes = cpu_ticks(s.pid), switches(s.pid), s.total
        time.sleep(10)
        s.collect(quiet=0.05, limit=0.1)
        results.extra["idle CPU over 10 s in the menu (ms)"] = (cpu_ticks(s.pid) - before_cpu) * 1000 / os.sysconf(
            "SC_CLK_TCK")
        results.extra["idle wake-ups over 10 s"] = switches(s.pid) - before_sw
        results.extra["idle bytes over 10 s"] = s.total - before_bytes

        for k in ("Down", "Down", "Up", "Down", "Up", "Up"):
            results.add("menu move", s.act(keys[k]))
        # The screens on the way to the board, and back from it below: each
        # a repaint of most of the screen.
        results.add(REPAINT, s.act(keys["F2"], until=lambda e: "CLASSICS" in e.screen_text()))
        results.add(REPAINT, s.act(keys["Enter"], until=lambda e: "Acrostic(s)" in e.screen_text()))
        results.add(REPAINT, s.act(keys["Space"], until=lambda e: "Choose an Acrostic" in e.screen_text()))
        for k in ("Down", "Down", "Down", "Up", "Up", "Up"):
            results.add("list move", s.act(keys[k]))
        for k in ("PgDn", "End", "Home", "PgDn", "PgUp"):
            results.add("list paging (PgDn/End/Home/PgUp)", s.act(keys[k]))
        results.add(REPAINT, s.act(keys["Enter"], until=lambda e: "F1-Help" in e.row_text(ROWS - 1)))
        for k in BOARD_MOVES:
            results.add("board cursor move", s.act(keys[k]))
        for _ in range(3):  # a pool letter of each of three columns into its bottom square
            results.add("pick up", s.act(keys["Space"]))
            results.add("board cursor move", s.act(keys["Up"]))
            results.add("put down", s.act(keys["Space"]))
            s.act(keys["Down"])
            s.act(keys["Right"])

        # Auto mode: every output burst after the first (the redrawn board) is
        # one step, until the last, which ends auto mode 500 ms after the last
        # word; none of its pauses is longer than a second.
        before = s.emu.snapshot()
        sent = s.send(keys["F7"])
        bursts = []
        give_up = time.monotonic() + 600
        while time.monotonic() < give_up:
            out, first, _ = s.collect(quiet=0.03, limit=3.0)
            if not out:
                if time.monotonic() - (bursts[-1][0] if bursts else sent) > 2.5:
                    break
                continue
            after = s.emu.snapshot()
            bursts.append((first, len(out), minimum(before, after, has_rep(term))))
            before = after
        for _, n, m in bursts[1:-1]:
            results.add("auto-mode step", {"bytes": n, "min": m})
        results.extra["auto solve, measured (ms)"] = (bursts[-1][0] - sent) * 1000 if bursts else None

        results.add(REPAINT, s.act(keys["Esc"], until=lambda e: "Choose an Acrostic" in e.screen_text()))
        results.add(REPAINT, s.act(keys["Esc"], until=lambda e: "Quit" in e.screen_text()))
        # The program's own peak, read before it ends (a parent's rusage would
        # count what a Python parent held before the exec).
        results.extra["peak memory (kB, VmHWM before Quit)"] = proc_field(s.pid, "status", "VmHWM")
        before = s.emu.snapshot()
        printed = s.emu.printed
        s.send(keys["F4"])
        out, _, _ = s.collect(quiet=0.3, limit=5)
        status = s.finish()
        results.add("Quit", {"bytes": len(out), "min": minimum(before, s.emu.snapshot(), has_rep(term))})
        results.extra["Quit bytes"] = repr(out)[1:]
        results.extra["cells printed at Quit"] = s.emu.printed - printed
        results.extra["exit status"] = os.waitstatus_to_exitcode(status)
    finally:
        s.kill()


# --- on a terminal of another size ---------------------------------------------

def play_to_board(program, work, term, size):
    """The first screen, the way to the first acrostic's board and moves on
    it, on a pseudo-terminal of `size`: for each step its label (None for
    the steps in between), the bytes, and the screens before and after."""
    keys = key_strings(term)
    s = Session([program, "/nl"], work, term, size=size)
    steps = []
    try:
        before = blank_screen(size)
        out, _, _ = s.collect(quiet=0.3, limit=10, until=lambda e: "Quit" in e.screen_text())
        steps.append(("first full screen (main menu)", len(out), before, s.emu.snapshot()))
        for key, label, shown in (("F2", None, lambda e: "CLASSICS" in e.screen_text()),
                                  ("Enter", None, lambda e: "Acrostic(s)" in e.screen_text()),
                                  ("Space", None, lambda e: "Choose an Acrostic" in e.screen_text()),
                                  ("Enter", None, lambda e: "F1-Help" in e.row_text(ROWS - 1))):
            r = s.act(keys[key], until=shown)
            steps.append((label, r["bytes"], r["before"], r["after"]))
        for key in BOARD_MOVES:
            r = s.act(keys[key])
            steps.append(("board cursor move", r["bytes"], r["before"], r["after"]))
    finally:
        s.kill()
        try:
            os.waitpid(s.pid, 0)
        except ChildProcessError:
            pass
        os.close(s.fd)
    return steps


def on_terminal(screen, size):
    """A snapshot of the program's screen as a terminal of `size` should show
    it: the program's cells in the top left corner, nothing else."""
    cols, rows = size
    w = len(screen["cells"][0])
    cells = [list(r) + [(" ", DEFAULT)] * (cols - w) for r in screen["cells"]]
    cells += [[(" ", DEFAULT)] * cols for _ in range(rows - len(cells))]
    return dict(screen, cells=cells, size=size)


def picture_faults(shown, wanted):
    """Cells where the terminal shows other than it should, and the first
    row that differs (as it is shown, its end trimmed)."""
    wrong = [(r, c) for r, (a, b) in enumerate(zip(shown["cells"], wanted["cells"]))
             for c in range(len(a)) if a[c] != b[c]]
    if not wrong:
        return 0, None
    r = wrong[0][0]
    return len(wrong), (r, "".join(c[0] for c in shown["cells"][r]).rstrip())


def run_size(program, work, term, size):
    """The same keys at 80 x 25 and at `size`. Each step at `size` is held
    against what it should have shown: the 80 x 25 screen of the same step
    in the top left corner. Its minimum is that of the change from the
    picture it should have started from (the terminal's own cursor, pen and
    modes) to that; output that leaves another picture, or that is shorter
    than the least that turns what the terminal really showed into the
    right picture, is wrong."""
    reference = play_to_board(program, work, term, (COLS, ROWS))
    measured = play_to_board(program, work, term, size)
    rows, faults = {}, []
    if len(measured) != len(reference):
        faults.append((len(measured), None, "%d steps, against %d at %d x %d" % (
            len(measured), len(reference), COLS, ROWS)))
    wanted_before = blank_screen(size)
    for i, ((label, n, before, after), ref) in enumerate(zip(measured, reference)):
        wanted = on_terminal(ref[3], size)
        least = minimum(dict(before, cells=wanted_before["cells"]), wanted, has_rep(term))
        wanted_before = wanted
        wrong, first = picture_faults(after, wanted)
        if wrong:
            faults.append((i, label, "%d cells wrong, first on row %d: %r" % (wrong, first[0] + 1, first[1][:100])))
        possible = minimum(before, wanted, has_rep(term))
        if n < possible:
            faults.append((i, label, "%d bytes, fewer than the %d that give the right picture from what was shown" % (
                n, possible)))
        if label:
            rows.setdefault(label, []).append((n, least))
    return rows, faults, len(measured)


def report_size(term, size, rows, faults, steps):
    print("\nTERM=%s, %d x %d, LC_ALL=C.UTF-8 (the program's screen in the top left corner)\n" % ((term,) + size))
    print("| action | bytes | minimum | ratio |")
    print("|---|---|---|---|")
    for action in ACTIONS:
        if action in rows:
            print_row(action, rows[action])
    print()
    if not faults:
        print("picture: as at %d x %d after each of the %d steps" % (COLS, ROWS, steps))
    shown = 6
    for i, label, what in faults[:shown]:
        print("WRONG at step %d (%s): %s" % (i + 1, label or "on the way to the board", what))
    if len(faults) > shown:
        print("WRONG: %d more, in steps up to %d" % (len(faults) - shown, faults[-1][0] + 1))
    return not faults


# --- beside the peers ------------------------------------------------------------

def peers(program, work, compare=None):
    """(name, argv, keys for the system-call count) of this program, of
    another build of it to compare with, and of the installed peers: small
    full-screen programs of the same kind."""
    menu_keys = ("Down", "Down", "Up", "Up", "Down", "Up")
    found = [("oquilane", [program, "/nl"], menu_keys)]
    for other in compare or []:
        name, _, path = other.rpartition("=")
        found.append(("oquilane, " + (name or path), [os.path.abspath(path), "/nl"], menu_keys))
    for name, argv, keys in (
            ("nudoku", ["nudoku"], ("Right", "Right", "Down", "Left", "Up", "Down")),
            ("dialog", ["dialog", "--menu", "Choose", "15", "40", "6", "1", "One", "2", "Two", "3", "Three"],
             ("Down", "Down", "Up", "Up", "Down", "Up")),
            ("vitetris", ["vitetris"], ("Down", "Down", "Up", "Up", "Down", "Up"))):
        path = shutil.which(name) or (os.path.exists("/usr/games/" + name) and "/usr/games/" + name)
        if path:
            found.append((name, [path] + argv[1:], keys))
    return found


def time_start(argv, cwd, term, quiet=0.3):
    """Milliseconds from before the fork to the first byte of output and to
    the last byte before the output rests, with the private memory then;
    the bytes are only counted, never parsed, inside the timing."""
    t0 = time.monotonic()
    pid, fd = spawn(argv, cwd, term)
    first = last = None
    try:
        while True:
            r, _, _ = select.select([fd], [], [], quiet if first else 10)
            if not r:
                break
            try:
                data = os.read(fd, 65536)
            except OSError:
                break
            if not data:
                break
            now = time.monotonic()
            first = first if first else now
            last = now
        private = proc_field(pid, "status", "RssAnon")
    finally:
        try:
            os.killpg(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        os.waitpid(pid, 0)
        os.close(fd)
    if first is None:
        return None
    return (first - t0) * 1000, (last - t0) * 1000, private


def count_syscalls(argv, cwd, term, key_names):
    """System calls of every kind per keystroke, counted by strace between keys."""
    strace = shutil.which("strace")
    if not strace:
        return None
    keys = key_strings(term)
    log = os.path.join(cwd, "strace.log")
    s = Session([strace, "-f", "-ttt", "-o", log, "-e", "signal=none"] + argv, cwd, term)
    try:
        s.collect(quiet=0.5, limit=10)
        sends = []
        for k in key_names:
            sends.append(time.time())
            s.send(keys[k])
            s.collect(quiet=0.3, limit=3)
        sends.append(time.time())
    finally:
        s.kill()
        try:
            os.waitpid(s.pid, 0)
        except ChildProcessError:
            pass
        os.close(s.fd)
    calls = []
    with open(log) as f:
        for line in f:
            m = re.match(r"\d+\s+(\d+\.\d+) (\w+)\(", line)
            if m:
                calls.append(float(m.group(1)))
    counts = [sum(1 for t in calls if a <= t < b) for a, b in zip(sends, sends[1:])]
    os.unlink(log)
    return counts


def run_peers(program, work, term, runs, compare=None):
    programs = peers(program, work, compare)
    starts = {name: [] for name, _, _ in programs}
    for _ in range(runs):  # in turn, so that the machine's noise falls on all alike
        for name, argv, _ in programs:
            r = time_start(argv, work, term)
            if r:
                starts[name].append(r)
    rows = []
    for name, argv, keys in programs:
        measured = starts[name]
        calls = count_syscalls(argv, work, term, keys)
        rows.append((name, [m[0] for m in measured], [m[1] for m in measured],
                     [m[2] for m in measured if m[2] is not None], calls))
    return rows


def report_peers(term, rows, runs):
    print("\nBeside its peers, TERM=%s, %d starts each in turn (ms from before the fork; min / median):\n" %
          (term, runs))
    print("| program | first byte | first screen | private memory (kB) | system calls per key (median / max) |")
    print("|---|---|---|---|---|")
    for name, firsts, screens, privates, calls in rows:
        def mm(v):
            return "%.1f / %.1f" % (min(v), statistics.median(v)) if v else "-"
        mem = "%d" % statistics.median(privates) if privates else "-"
        sc = "%d / %d" % (statistics.median(calls), max(calls)) if calls else "-"
        print("| %s | %s | %s | %s | %s |" % (name, mm(firsts), mm(screens), mem, sc))
    ours = rows[0]
    for name, firsts, screens, privates, calls in rows[1:]:
        if screens and ours[2]:
            print("first screen, oquilane / %s (medians): %.2f" % (name, statistics.median(ours[2]) /
                                                                  statistics.median(screens)))
        if privates and ours[3]:
            print("private memory, oquilane / %s: %.2f" % (name, statistics.median(ours[3]) /
                                                          statistics.median(privates)))


# --- oquilane-make -------------------------------------------------------------------

def child_peak_kb(command, cwd):
    """Wall time (s) and the command's own peak memory (kB), through GNU
    time, which starts it from a process of its own: a child of this Python
    process would count Python's peak, inherited across the exec."""
    timer = "/usr/bin/time"
    with tempfile.NamedTemporaryFile("r", suffix=".time") as out:
        argv = ([timer, "-o", out.name, "-f", "%M"] if os.path.exists(timer) else []) + command
        t0 = time.monotonic()
        p = subprocess.run(argv, cwd=cwd, capture_output=True)
        elapsed = time.monotonic() - t0
        peak = None
        if argv[0] == timer:
            lines = [l for l in out.read().split() if l.isdigit()]
            peak = int(lines[-1]) if lines else None
    return elapsed, peak, p


def run_make(make, sample_txt, results, runs=5):
    with open(sample_txt, encoding="utf-8") as f:
        text = f.read()
    blocks = [b for b in re.split(r"\n\s*\n", text) if re.search(r"^quotation:", b, re.M)]
    lines = ["author: Benchmark", ""]
    for i in range(200):
        # Descriptions take no digits: the copies are told apart by letters.
        tag = chr(ord("A") + i // 26) + chr(ord("A") + i % 26)
        block = re.sub(r"^(description:.*?)$", lambda m: "%s %s" % (m.group(1)[:44], tag),
                       blocks[i % len(blocks)], flags=re.M)
        lines += [l for l in block.splitlines() if not l.lstrip().startswith("#")] + [""]
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "in.txt")
        with open(src, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        times, peaks = [], []
        for _ in range(runs):
            elapsed, peak, p = child_peak_kb([make, "--force", src, "BIG"], d)
            if p.returncode != 0:
                results.extra["oquilane-make, 200 acrostics"] = "failed: " + p.stderr.decode(errors="replace")[:200]
                return
            times.append(elapsed * 1000)
            if peak:
                peaks.append(peak)
        results.extra["oquilane-make, 200 acrostics (ms, median of %d)" % runs] = statistics.median(times)
        results.extra["oquilane-make, 200 acrostics, peak memory (kB, by GNU time)"] = (
            max(peaks) if peaks else "not measured: needs /usr/bin/time (Debian package time)")


def print_row(action, rows):
    """One line of the table for (bytes, minimum) pairs; the worst ratio."""
    b = [r[0] for r in rows]
    m = [r[1] for r in rows]
    ratios = [x / y if y else float("inf") if x else 1.0 for x, y in rows]
    rng = lambda v: str(v[0]) if min(v) == max(v) else "%d–%d" % (min(v), max(v))
    rat = "%.2f" % max(ratios) if min(ratios) == max(ratios) or len(rows) == 1 else "%.2f–%.2f" % (
        min(ratios), max(ratios))
    label = action if len(rows) == 1 else "%s (%d)" % (action, len(rows))
    print("| %s | %s | %s | %s |" % (label, rng(b), rng(m), rat))
    return max(ratios)


def report(term, results, designed):
    print("\nTERM=%s, %d x %d, LC_ALL=C.UTF-8\n" % (term, COLS, ROWS))
    print("| action | bytes | minimum | ratio |")
    print("|---|---|---|---|")
    worst = {}
    for action in ACTIONS:
        rows = results.rows.get(action)
        if rows:
            worst[action] = print_row(action, rows)
    print()
    lat = sorted(results.latencies)
    if lat:
        print("key to first byte: median %.2f ms, max %.2f ms" % (statistics.median(lat) * 1000, lat[-1] * 1000))
    measured = results.extra.get("auto solve, measured (ms)")
    for k, v in results.extra.items():
        print("%s: %s" % (k, ("%.1f" % v) if isinstance(v, float) else v))
    if measured is not None and designed:
        print("auto solve, designed (ms): %d; drift %+.0f ms" % (designed, measured - designed))
    return worst


def terminal_size(text):
    m = re.fullmatch(r"(\d+)x(\d+)", text)
    if not m or int(m.group(1)) < COLS or int(m.group(2)) < ROWS:
        raise argparse.ArgumentTypeError("COLSxROWS, at least %dx%d" % (COLS, ROWS))
    return int(m.group(1)), int(m.group(2))


PARTS = ("peers", "round", "size", "make")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build", nargs="?", default=os.environ.get("BUILD_DIR", os.path.join(here, "..", "build")),
                    help="the build to measure (default: $BUILD_DIR, else build/)")
    ap.add_argument("--term", action="append", help="terminal type (default: tmux-256color and xterm-256color)")
    ap.add_argument("--program", help="the oquilane to measure (default: BUILD/src/shell/oquilane)")
    ap.add_argument("--make", help="the oquilane-make to measure (default: BUILD/src/shell/oquilane-make)")
    ap.add_argument("--runs", type=int, default=15, help="starts of each program beside its peers (default 15)")
    ap.add_argument("--compare", action="append", metavar="[NAME=]PATH",
                    help="another build of oquilane to start beside it and its peers (may be given again)")
    ap.add_argument("--size", action="append", type=terminal_size, metavar="COLSxROWS",
                    help="a larger terminal to play the first screen and board moves on (default: %dx%d)" % WIDE)
    ap.add_argument("--only", action="append", choices=PARTS,
                    help="run only this part (peers, round, size or make); may be given again")
    ap.add_argument("--no-make", action="store_true", help="leave out oquilane-make")
    ap.add_argument("--no-round", action="store_true", help="leave out the round of play (bytes, idle, auto mode)")
    ap.add_argument("--no-size", action="store_true", help="leave out the larger terminal")
    ap.add_argument("--no-peers", action="store_true", help="leave out the start-up, memory and system calls "
                                                            "beside the peers")
    args = ap.parse_args()
    parts = set(args.only or PARTS) - {p for p in PARTS if getattr(args, "no_" + p)}
    build = os.path.abspath(args.build)
    program = os.path.abspath(args.program or os.path.join(build, "src", "shell", "oquilane"))
    make = os.path.abspath(args.make or os.path.join(build, "src", "shell", "oquilane-make"))
    sample = os.path.join(build, "data", "CLASSICS.OQL")
    sample_txt = os.path.join(here, "..", "data", "classics.txt")
    for path in (program, make, sample):
        if not os.path.exists(path):
            sys.exit("missing %s: build first (bash scripts/test.sh, or cmake --build)" % path)
    # A program file just written has dirty pages in the page cache, which
    # would count as its private memory.
    os.sync()
    designed = designed_auto_ms(make, first_quotation(sample_txt))
    print("program: %s" % program)
    terms = args.term or ["tmux-256color", "xterm-256color"]
    right = True
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(sample, work)
        os.chmod(os.path.join(work, "CLASSICS.OQL"), 0o644)
        if "peers" in parts:
            report_peers(terms[0], run_peers(program, work, terms[0], args.runs, args.compare), args.runs)
        if "round" in parts:
            for term in terms:
                results = Results()
                run_round(program, make, work, term, results)
                report(term, results, designed)
        if "size" in parts:
            for term in terms:
                for size in args.size or [WIDE]:
                    right = report_size(term, size, *run_size(program, work, term, size)) and right
    if "make" in parts:
        results = Results()
        run_make(make, sample_txt, results)
        print()
        for k, v in results.extra.items():
            print("%s: %s" % (k, ("%.1f" % v) if isinstance(v, float) else v))
    # A wrong picture is a fault, not a figure.
    sys.exit(0 if right else 1)


if __name__ == "__main__":
    main()
