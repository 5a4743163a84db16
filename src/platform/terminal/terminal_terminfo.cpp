// What a terminal entry offers, read out of terminfo.
#include "platform/terminal/terminal_terminfo.h"

#include "platform/terminal/terminal_sequences.h"

// After our own headers: term.h defines names such as "buttons" as macros.
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace oq::platform::terminal {

namespace {

// The string without its padding, for bytes that are sent as they are.
std::string Str(const char* name) { return WithoutPadding(EntryString(name)); }

// Terminals that take an entry with rep and do not repeat as it says, told
// by what they put in the environment: rxvt-unicode (COLORTERM rxvt...)
// ignores REP and GNU screen (STY) has none, whatever TERM claims; tmux
// (TMUX) repeats only a character of one byte. OQ_NO_REP leaves rep out, to
// compare what is drawn without it.
void FitRepToTheTerminal(OutputCaps* caps, std::string* rep) {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  const char* colourTerm = std::getenv("COLORTERM");
  if (set("OQ_NO_REP") || set("STY") || (colourTerm && std::strncmp(colourTerm, "rxvt", 4) == 0)) rep->clear();
  caps->repeatsOnlyAscii = set("TMUX");
}

void ReadCaps(OutputCaps* caps, bool running) {
  caps->clear = Str("clear");
  caps->ed = Str("ed");
  caps->sgr0 = Str("sgr0");
  caps->bold = Str("bold");
  caps->blink = Str("blink");
  caps->reverse = Str("rev");
  caps->smacs = Str("smacs");
  caps->rmacs = Str("rmacs");
  caps->enacs = Str("enacs");
  caps->civis = Str("civis");
  caps->cnorm = Str("cnorm");
  caps->cvvis = Str("cvvis");
  caps->bel = Str("bel");
  caps->flash = Str("flash");
  caps->cr = Str("cr");
  caps->cuf1 = Str("cuf1");
  caps->cub1 = Str("cub1");
  caps->cuu1 = Str("cuu1");
  caps->cud1 = Str("cud1");
  caps->home = Str("home");
  caps->smam = Str("smam");
  caps->rmam = Str("rmam");
  caps->acsc = Str("acsc");
  caps->smcup = WithoutTitleStack(Str("smcup"));
  caps->rmcup = WithoutTitleStack(Str("rmcup"));
  caps->smkx = Str("smkx");
  caps->rmkx = Str("rmkx");
  // Mouse reports only where the entry says the terminal sends them; XM
  // (an ncurses extension) names the modes where they are not X10's alone.
  if (!Str("kmous").empty()) {
    std::string xm = EntryString("XM");
    auto mode = [&xm](int on) -> std::string {
      const char* s = xm.empty() ? nullptr : tiparm(xm.c_str(), on);
      return s ? WithoutPadding(s) : std::string(on ? "\033[?1000h" : "\033[?1000l");
    };
    caps->mouseOn = mode(1);
    caps->mouseOff = mode(0);
  }
  caps->autoMargins = tigetflag("am") > 0;
  caps->newlineGlitch = tigetflag("xenl") > 0;
  caps->moveInStandout = tigetflag("msgr") > 0;
  caps->eraseInColour = tigetflag("bce") > 0;
  caps->altScreen = !caps->smcup.empty();
  caps->pensBack = caps->rmcup.find("\033[?1049l") != std::string::npos ||
                   caps->rmcup.find("\0338") != std::string::npos;
  caps->colours = tigetnum("colors");
  caps->pairs = tigetnum("pairs");

  using Param = OutputCaps::Param;
  struct {
    Param param;
    const char* name;
  } const parameterised[] = {
      {Param::kCup, "cup"},     {Param::kHpa, "hpa"},     {Param::kVpa, "vpa"}, {Param::kCuf, "cuf"},
      {Param::kCub, "cub"},     {Param::kCuu, "cuu"},     {Param::kCud, "cud"}, {Param::kSetaf, "setaf"},
      {Param::kSetab, "setab"}, {Param::kSs, "Ss"},     {Param::kRep, "rep"},
  };
  std::string raw[11];
  for (const auto& p : parameterised) raw[static_cast<int>(p.param)] = EntryString(p.name);
  if (running) FitRepToTheTerminal(caps, &raw[static_cast<int>(Param::kRep)]);
  caps->setColours = !raw[static_cast<int>(Param::kSetaf)].empty() && !raw[static_cast<int>(Param::kSetab)].empty();
  caps->setShape = !raw[static_cast<int>(Param::kSs)].empty();
  std::vector<std::string> strings(raw, raw + 11);
  caps->format = [strings](Param p, int a, int b) -> std::string {
    const std::string& s = strings[static_cast<int>(p)];
    if (s.empty()) return {};
    const char* out = tiparm(s.c_str(), a, b);
    return out ? WithoutPadding(out) : std::string();
  };
}

}  // namespace

bool OpenTerminalEntry(int fd) {
  int err = 0;
  return setupterm(nullptr, fd, &err) == 0;
}

void CloseTerminalEntry() { del_curterm(cur_term); }

// Whole, padding and all: tiparm must see a parameterised string so.
std::string EntryString(const char* cap) {
  const char* s = tigetstr(cap);
  if (!s || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

std::vector<KeySequence> LoadKeySequences() {
  return EntryKeys([](const char* cap) { return Str(cap); });
}

bool LoadOutputCaps(const char* term, OutputCaps* caps) {
  if (!term) {
    if (!cur_term) return false;
    ReadCaps(caps, true);
    return true;
  }
  // A named entry is read into a terminal of its own and the running one,
  // if any, put back.
  TERMINAL* running = cur_term;
  int devNull = open("/dev/null", O_WRONLY);
  int err = 0;
  bool found = setupterm(term, devNull >= 0 ? devNull : STDOUT_FILENO, &err) == 0;
  if (devNull >= 0) close(devNull);
  if (!found) {
    set_curterm(running);
    return false;
  }
  ReadCaps(caps, false);
  TERMINAL* mine = set_curterm(running);
  del_curterm(mine);
  return true;
}

}  // namespace oq::platform::terminal
