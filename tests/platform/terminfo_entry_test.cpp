// Where a terminal's entry is looked for, what a damaged entry gives, and
// the % codes where a malformed string meets them. (That every installed
// entry reads and evaluates as ncurses has it is terminfo_vs_libtinfo_test.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_params.h"

namespace {

using oq::platform::terminal::EvaluateParams;
using oq::platform::terminal::FindTerminfoFile;
using oq::platform::terminal::kMaxParamOutput;
using oq::platform::terminal::StandardCapabilityNames;
using oq::platform::terminal::StaticParamVars;
using oq::platform::terminal::TerminfoEntry;

void PutShort(std::vector<char>& b, int v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>((v >> 8) & 0xff));
}

void PutNumber(std::vector<char>& b, int v, bool wide) {
  PutShort(b, v);
  if (wide) PutShort(b, v >> 16);
}

// A compiled entry: am, cols#80 (or 100000 in the wide form), cr and cup,
// and the extended XT, U8#1 and Ss.
struct Built {
  std::vector<char> bytes;
  size_t stringTable = 0, extended = 0;  // where they start
};

Built Build(bool wide = false) {
  Built out;
  std::vector<char>& b = out.bytes;
  const std::string names = "oq-probe|a test";
  const std::string table = std::string("\r\0\033[%i%p1%d;%p2%dH\0", 19);
  PutShort(b, wide ? 01036 : 0432);
  PutShort(b, static_cast<int>(names.size() + 1));
  PutShort(b, 2);   // bw am
  PutShort(b, 1);   // cols
  PutShort(b, 11);  // ... cr (2) ... cup (10)
  PutShort(b, static_cast<int>(table.size()));
  b.insert(b.end(), names.begin(), names.end());
  b.push_back('\0');
  b.push_back(0);
  b.push_back(1);
  if (b.size() % 2) b.push_back(0);
  PutNumber(b, wide ? 100000 : 80, wide);
  for (int i = 0; i < 11; ++i) PutShort(b, i == 2 ? 0 : i == 10 ? 2 : i == 5 ? -2 : -1);
  out.stringTable = b.size();
  b.insert(b.end(), table.begin(), table.end());
  if (b.size() % 2) b.push_back(0);
  out.extended = b.size();
  const std::string ext = std::string("\033[%p1%d q\0XT\0U8\0Ss\0", 19);
  PutShort(b, 1);  // XT
  PutShort(b, 1);  // U8
  PutShort(b, 1);  // Ss
  PutShort(b, 4);  // items in the table
  PutShort(b, static_cast<int>(ext.size()));
  b.push_back(1);
  b.push_back(0);
  PutNumber(b, 1, wide);
  PutShort(b, 0);  // Ss
  for (int name : {0, 3, 6}) PutShort(b, name);
  b.insert(b.end(), ext.begin(), ext.end());
  return out;
}

std::string Str(const TerminfoEntry& e, const char* name) {
  const char* s = e.String(name);
  return s ? s : "(absent)";
}

// Every lookup of every name, where the entry is damaged, stays inside it.
void LookUpEverything(const TerminfoEntry& e) {
  for (int kind = 0; kind < 3; ++kind)
    for (const std::string& n : StandardCapabilityNames(kind)) {
      e.Flag(n.c_str());
      e.Number(n.c_str());
      if (const char* s = e.String(n.c_str())) EvaluateParams(s, nullptr, 0);
    }
  for (const std::string& n : e.ExtendedNames()) {
    e.Flag(n.c_str());
    e.Number(n.c_str());
    e.String(n.c_str());
  }
}

TEST(TerminfoEntry, ReadsBothNumberWidthsAndTheExtendedSection) {
  for (bool wide : {false, true}) {
    auto e = TerminfoEntry::Parse(Build(wide).bytes);
    ASSERT_TRUE(e) << wide;
    EXPECT_TRUE(e->Flag("am"));
    EXPECT_FALSE(e->Flag("bw"));
    EXPECT_EQ(e->Number("cols"), wide ? 100000 : 80);
    EXPECT_EQ(e->Number("lines"), -1);
    EXPECT_EQ(Str(*e, "cr"), "\r");
    EXPECT_EQ(Str(*e, "cup"), "\033[%i%p1%d;%p2%dH");
    EXPECT_EQ(Str(*e, "clear"), "(absent)") << "cancelled";
    EXPECT_EQ(Str(*e, "smcup"), "(absent)") << "beyond the entry's strings";
    EXPECT_TRUE(e->Flag("XT"));
    EXPECT_EQ(e->Number("U8"), 1);
    EXPECT_EQ(Str(*e, "Ss"), "\033[%p1%d q");
    EXPECT_EQ(Str(*e, "XT"), "(absent)") << "a boolean is no string";
    EXPECT_EQ(e->ExtendedNames(), (std::vector<std::string>{"XT", "U8", "Ss"}));
  }
}

TEST(TerminfoEntry, DamageGivesNoEntryOrAbsentCapabilities) {
  const Built good = Build();
  // Cut anywhere: before the extended section nothing, after it the
  // standard capabilities without the extended ones.
  for (size_t n = 0; n < good.bytes.size(); ++n) {
    auto e = TerminfoEntry::Parse(std::vector<char>(good.bytes.begin(), good.bytes.begin() + n));
    if (n < good.stringTable + 19) {
      EXPECT_FALSE(e) << "cut at " << n;
      continue;
    }
    ASSERT_TRUE(e) << "cut at " << n;
    EXPECT_EQ(Str(*e, "cup"), "\033[%i%p1%d;%p2%dH") << "cut at " << n;
    EXPECT_EQ(Str(*e, "Ss"), "(absent)") << "cut at " << n;
    LookUpEverything(*e);
  }

  struct {
    const char* what;
    size_t at;  // the short to overwrite
    int value;
    bool entry;  // still an entry
    const char* cap;
    const char* holds;
  } const cases[] = {
      {"not a terminfo file", 0, 0x1234, false, nullptr, nullptr},
      {"a negative count", 4, -5, false, nullptr, nullptr},
      {"huge string count", 8, 30000, false, nullptr, nullptr},
      {"huge string table", 10, 30000, false, nullptr, nullptr},
      {"names past the file", 2, 30000, false, nullptr, nullptr},
      {"an offset past the table", good.stringTable - 2, 19, true, "cup", "(absent)"},
      {"an offset far past the table", good.stringTable - 2, 32000, true, "cup", "(absent)"},
      {"extended counts past the file", good.extended + 4, 20000, true, "Ss", "(absent)"},
      {"extended table past the file", good.extended + 8, 20000, true, "Ss", "(absent)"},
      {"an extended name past the table", good.extended + 16, 400, true, "XT", "(absent)"},
  };
  for (const auto& c : cases) {
    std::vector<char> b = good.bytes;
    b[c.at] = static_cast<char>(c.value & 0xff);
    b[c.at + 1] = static_cast<char>((c.value >> 8) & 0xff);
    auto e = TerminfoEntry::Parse(b);
    ASSERT_EQ(e != nullptr, c.entry) << c.what;
    if (!e) continue;
    EXPECT_EQ(std::string(c.cap) == "XT" ? (e->Flag("XT") ? "set" : "(absent)") : Str(*e, c.cap), c.holds) << c.what;
    EXPECT_EQ(Str(*e, "cr"), "\r") << c.what;
    LookUpEverything(*e);
  }

  // The table's last string without its NUL: that string is none.
  std::vector<char> b = good.bytes;
  b[good.stringTable + 18] = 'x';
  auto e = TerminfoEntry::Parse(b);
  ASSERT_TRUE(e);
  EXPECT_EQ(Str(*e, "cup"), "(absent)");
  EXPECT_EQ(Str(*e, "cr"), "\r");
}

// A scratch terminfo world: entries copied from the system's under names
// of their own, in directories the environment names.
class TerminfoLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/oq-terminfo-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    root_ = dir;
    for (const char* name : {"TERMINFO", "HOME", "TERMINFO_DIRS"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? v : "", v != nullptr});
    }
    const char* system = nullptr;
    for (const char* p : {"/usr/share/terminfo/x/xterm", "/lib/terminfo/x/xterm"})
      if (access(p, R_OK) == 0) system = p;
    ASSERT_TRUE(system) << "no xterm entry installed";
    std::ifstream in(system, std::ios::binary);
    xterm_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void TearDown() override {
    for (const auto& s : saved_) {
      if (s.set) {
        setenv(s.name, s.value.c_str(), 1);
      } else {
        unsetenv(s.name);
      }
    }
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // root/rel made, with the entry's bytes (size bytes of it, if given).
  std::string Plant(const std::string& rel, size_t size = 0) {
    std::string path = root_ + "/" + rel;
    std::string cmd = "mkdir -p \"$(dirname '" + path + "')\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<char> bytes = xterm_;
    if (size) bytes.resize(size, '\0');
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string root_;
  std::vector<char> xterm_;
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
};

TEST_F(TerminfoLookup, LooksWhereNcursesLooksAndNowhereElse) {
  const std::string a = Plant("a/o/oq-probe");
  const std::string home = Plant("home/.terminfo/o/oq-probe");
  const std::string c = Plant("c/6f/oq-probe");  // by the hex of 'o'
  Plant("d/o/oq-huge", 40000);
  Plant("d/x/xterm");
  const std::string r = root_ + "/";
  struct {
    const char* what;
    std::string terminfo, home, dirs;
    const char* term;
    std::string found;
  } const cases[] = {
      {"TERMINFO first", r + "a", r + "home", r + "c", "oq-probe", a},
      {"then ~/.terminfo", r + "b", r + "home", r + "c", "oq-probe", home},
      {"then TERMINFO_DIRS, by hex", r + "b", r + "b", r + "b:" + r + "c", "oq-probe", c},
      {"an empty element is the system's list", "", r + "b", ":" + r + "d", "xterm", ""},
      {"the system's list last", "", r + "b", r + "b", "xterm", ""},
      {"a system entry planted first", r + "d", r + "b", "", "xterm", r + "d/x/xterm"},
      {"nowhere", r + "b", r + "b", r + "b", "oq-probe", ""},
      {"too large to be an entry", r + "d", "", "", "oq-huge", "(none)"},
      {"empty", r + "a", "", "", "", ""},
      {"a dot", r + "a", "", "", ".", ""},
      {"two dots", r + "a", "", "", "..", ""},
      {"a path", r + "a", "", "", "../a/o/oq-probe", ""},
      {"absurdly long", r + "a", "", "", "oq-probe-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                                         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                                         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
       ""},
  };
  for (const auto& t : cases) {
    auto set = [](const char* name, const std::string& v) {
      if (v.empty()) {
        unsetenv(name);
      } else {
        setenv(name, v.c_str(), 1);
      }
    };
    set("TERMINFO", t.terminfo);
    set("HOME", t.home);
    set("TERMINFO_DIRS", t.dirs);
    std::string found = FindTerminfoFile(t.term);
    auto entry = TerminfoEntry::Find(t.term);
    if (t.found == "(none)") {
      EXPECT_FALSE(found.empty()) << t.what;
      EXPECT_FALSE(entry) << t.what;
    } else if (t.found.empty() && std::string(t.term) == "xterm") {
      // One of the system's directories, whichever holds it.
      EXPECT_EQ(found.rfind("/", 0), 0u) << t.what;
      EXPECT_EQ(found.find(root_), std::string::npos) << t.what << ": " << found;
      EXPECT_TRUE(entry) << t.what;
    } else {
      EXPECT_EQ(found, t.found) << t.what;
      EXPECT_EQ(entry != nullptr, !t.found.empty()) << t.what;
    }
  }
  EXPECT_FALSE(TerminfoEntry::Find(nullptr));
}

TEST(TerminfoParams, MalformedStringsGiveWhatNcursesGivesAndStayBounded) {
  const int p[] = {10, 20};
  struct {
    const char* format;
    std::string out;
  } const cases[] = {
      // No %p: the parameters come on the stack, and %i makes the two at
      // its bottom 1-based (once only).
      {"%d;%d", "10;20"},
      {"%i%d;%d", "21;11"},
      {"%d;%i%d", "10;11"},
      {"%i%p1%i%p1%d", "11"},
      {"%p1%:-4d|%p2%03x|%p1%#o|%p2%.3d", "10  |014|012|020"},
      {"%p1%20000d", "10"},  // a width past the limit is dropped
      {"%{0}%c%p1%{246}%+%c", "\200"},  // 0 goes as 0200; 256 ends the string
      {"%?%p1%t%?%p2%{20}%=%tA%eB%;%eC%;", "A"},
      {"%{7}%/%{0}%/%d%{5}%{0}%m%d", "00"},
      {"%p1%PZ%gZ%d", "10"},
      {"%", ""},
      {"%p", ""},
      {"%'", ""},
      {"%?%t%e", ""},
      {"%{99999999999999}%d", "276447231"},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateParams(c.format, p, 2), c.out) << c.format;

  // Static variables last from one string to the next; dynamic ones do not.
  StaticParamVars statics;
  EvaluateParams("%p1%PA%p2%Pa", p, 2, &statics);
  EXPECT_EQ(EvaluateParams("%gA%d,%ga%d", nullptr, 0, &statics), "10,0");
  EXPECT_EQ(EvaluateParams("%gA%d", nullptr, 0), "0");

  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "%p1%9999d";
  EXPECT_EQ(EvaluateParams(wide, p, 2).size(), kMaxParamOutput);
  // Past the stack's 20 a push is dropped, a pop of nothing is 0, and the
  // string (naming no parameter) has the first one on the stack to start.
  std::string deep;
  for (int i = 0; i < 25; ++i) deep += "%{" + std::to_string(i) + "}";
  for (int i = 0; i < 26; ++i) deep += "%d";
  EXPECT_EQ(EvaluateParams(deep, p, 2), "181716151413121110987654321010000000");
}

}  // namespace
