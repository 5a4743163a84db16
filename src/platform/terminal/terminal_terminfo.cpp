// What a terminal entry offers, read out of terminfo.
#include "platform/terminal/terminal_terminfo.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_sequences.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_params.h"

namespace oq::platform::terminal {

namespace {

// The entry of the terminal the program runs on, between OpenTerminalEntry
// and CloseTerminalEntry.
std::unique_ptr<TerminfoEntry>& Running() {
  static std::unique_ptr<TerminfoEntry> entry;
  return entry;
}

// Whole, padding and all: the parameters must be put into a string so.
std::string Raw(const TerminfoEntry& e, const char* name) {
  const char* s = e.String(name);
  return s ? s : std::string();
}

// The string without its padding, for bytes that are sent as they are.
std::string Str(const TerminfoEntry& e, const char* name) { return WithoutPadding(Raw(e, name)); }

// An entry ncurses would not run a program on: one for a kind of terminal
// (a generic one) or for a printing one.
bool Unusable(const TerminfoEntry& e) { return e.Flag("gn") || e.Flag("hc"); }

// The entry of term as the programs may use it, or nullptr.
std::unique_ptr<TerminfoEntry> FindUsable(const char* term) {
  std::unique_ptr<TerminfoEntry> entry = TerminfoEntry::Find(term);
  if (entry && Unusable(*entry)) entry.reset();
  return entry;
}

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

void ReadCaps(const TerminfoEntry& e, OutputCaps* caps, bool running) {
  auto Str = [&e](const char* name) { return terminal::Str(e, name); };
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
    const char* xm = e.String("XM");
    auto mode = [&e, xm](int on) -> std::string {
      return xm ? WithoutPadding(EvaluateParams(xm, &on, 1, e.Statics().get()))
                : std::string(on ? "\033[?1000h" : "\033[?1000l");
    };
    caps->mouseOn = mode(1);
    caps->mouseOff = mode(0);
  }
  caps->autoMargins = e.Flag("am");
  caps->newlineGlitch = e.Flag("xenl");
  caps->moveInStandout = e.Flag("msgr");
  caps->eraseInColour = e.Flag("bce");
  caps->altScreen = !caps->smcup.empty();
  caps->pensBack = caps->rmcup.find("\033[?1049l") != std::string::npos ||
                   caps->rmcup.find("\0338") != std::string::npos;
  caps->colours = e.Number("colors");
  caps->pairs = e.Number("pairs");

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
  for (const auto& p : parameterised) raw[static_cast<int>(p.param)] = Raw(e, p.name);
  if (running) FitRepToTheTerminal(caps, &raw[static_cast<int>(Param::kRep)]);
  caps->setColours = !raw[static_cast<int>(Param::kSetaf)].empty() && !raw[static_cast<int>(Param::kSetab)].empty();
  caps->setShape = !raw[static_cast<int>(Param::kSs)].empty();
  std::vector<std::string> strings(raw, raw + 11);
  // The entry's static variables go with its strings, which outlive it.
  caps->format = [strings, statics = e.Statics()](Param p, int a, int b) -> std::string {
    const std::string& s = strings[static_cast<int>(p)];
    if (s.empty()) return {};
    const int params[2] = {a, b};
    return WithoutPadding(EvaluateParams(s, params, 2, statics.get()));
  };
}

}  // namespace

bool OpenTerminalEntry() {
  Running() = FindUsable(std::getenv("TERM"));
  return Running() != nullptr;
}

void CloseTerminalEntry() { Running().reset(); }

std::string EntryString(const char* cap) { return Running() ? Raw(*Running(), cap) : std::string(); }

std::vector<KeySequence> LoadKeySequences() {
  if (!Running()) return {};
  const TerminfoEntry& e = *Running();
  return EntryKeys([&e](const char* cap) { return Str(e, cap); });
}

bool LoadOutputCaps(const char* term, OutputCaps* caps) {
  if (!term) {
    if (!Running()) return false;
    ReadCaps(*Running(), caps, true);
    return true;
  }
  std::unique_ptr<TerminfoEntry> named = FindUsable(term);
  if (!named) return false;
  ReadCaps(*named, caps, false);
  return true;
}

}  // namespace oq::platform::terminal
