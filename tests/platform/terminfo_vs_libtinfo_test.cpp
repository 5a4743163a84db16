// Our terminfo reader and % machine against ncurses' own, over every entry
// the system has: the same capabilities, the same values, the same bytes
// out of every string for a few sets of parameters.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_params.h"

// Last: term.h defines capability names ("lines", "columns" ...) as macros.
#include <term.h>

namespace {

using oq::platform::terminal::EvaluateParams;
using oq::platform::terminal::StandardCapabilityNames;
using oq::platform::terminal::StaticParamVars;
using oq::platform::terminal::TerminfoEntry;

struct EntryFile {
  std::string dir, name, path;
};

std::vector<EntryFile> InstalledEntries() {
  std::vector<EntryFile> out;
  for (const char* dir : {"/usr/share/terminfo", "/lib/terminfo"}) {
    DIR* top = opendir(dir);
    if (!top) continue;
    while (dirent* sub = readdir(top)) {
      if (sub->d_name[0] == '.') continue;
      std::string subdir = std::string(dir) + "/" + sub->d_name;
      DIR* d = opendir(subdir.c_str());
      if (!d) continue;
      while (dirent* f = readdir(d)) {
        std::string path = subdir + "/" + f->d_name;
        struct stat st;
        if (f->d_name[0] != '.' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
          out.push_back({dir, f->d_name, path});
      }
      closedir(d);
    }
    closedir(top);
  }
  std::sort(out.begin(), out.end(), [](const EntryFile& a, const EntryFile& b) { return a.path < b.path; });
  return out;
}

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* TheirString(const char* name) {
  const char* s = tigetstr(name);
  return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

std::string Show(const char* s) { return s ? "\"" + std::string(s) + "\"" : "absent"; }

// tiparm takes the parameter of a %s or %l for a pointer to text, which
// the numbers passed here are not.
bool TakesText(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    size_t j = i + 1;
    while (j < s.size() && std::string(":-# .0123456789").find(s[j]) != std::string::npos) ++j;
    if (j < s.size() && (s[j] == 's' || s[j] == 'l')) return true;
    if (s[i + 1] == '%') ++i;
  }
  return false;
}

TEST(TerminfoVsLibtinfo, TheStandardNamesAreNcursesOrder) {
  const char* const* theirs[] = {boolnames, numnames, strnames};
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<std::string> ours = StandardCapabilityNames(kind);
    size_t n = 0;
    while (theirs[kind][n]) ++n;
    ASSERT_EQ(ours.size(), n) << "kind " << kind;
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(ours[i], theirs[kind][i]) << "kind " << kind << " index " << i;
  }
}

TEST(TerminfoVsLibtinfo, EveryInstalledEntryReadsAndEvaluatesAlike) {
  // Neither side may look anywhere but where it is told.
  unsetenv("TERMINFO_DIRS");
  unsetenv("CC");
  unsetenv("LINES");
  unsetenv("COLUMNS");
  setenv("HOME", "/nonexistent", 1);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(devNull, 0);

  const int paramSets[][2] = {{0, 0}, {1, 2}, {24, 79}, {255, 7}};
  std::vector<std::string> standard[3];
  for (int kind = 0; kind < 3; ++kind) standard[kind] = StandardCapabilityNames(kind);

  size_t entries = 0, refused = 0, values = 0, evaluated = 0, withText = 0;
  std::vector<EntryFile> files = InstalledEntries();
  ASSERT_GT(files.size(), 100u) << "ncurses-term is not installed";
  for (const EntryFile& f : files) {
    std::unique_ptr<TerminfoEntry> ours = TerminfoEntry::Parse(Bytes(f.path));
    ASSERT_TRUE(ours) << f.path;
    setenv("TERMINFO", f.dir.c_str(), 1);
    int err = 0;
    if (setupterm(f.name.c_str(), devNull, &err) != 0) {
      // ncurses runs nothing on a generic or a printing terminal's entry.
      EXPECT_TRUE(ours->Flag("gn") || ours->Flag("hc")) << f.path;
      // A printing terminal's is refused and yet left in place.
      if (cur_term) del_curterm(cur_term);
      ++refused;
      continue;
    }
    ++entries;
    const std::string where = f.path + ": ";
    EXPECT_FALSE(ours->Flag("gn") || ours->Flag("hc")) << where << "ncurses runs on it";
    for (const std::string& name : standard[0]) {
      EXPECT_EQ(ours->Flag(name.c_str()), tigetflag(name.c_str()) > 0) << where << name;
      ++values;
    }
    for (const std::string& name : standard[1]) {
      // ncurses puts the size it finds for the screen into these two.
      if (name == "lines" || name == "cols") continue;
      int theirs = tigetnum(name.c_str());
      EXPECT_EQ(ours->Number(name.c_str()), theirs < 0 ? -1 : theirs) << where << name;
      ++values;
    }
    std::vector<std::string> strings;
    for (const std::string& name : standard[2]) {
      const char* mine = ours->String(name.c_str());
      const char* theirs = TheirString(name.c_str());
      EXPECT_EQ(Show(mine), Show(theirs)) << where << name;
      ++values;
      if (mine) strings.push_back(mine);
    }

    // The extended names, as ncurses lists them: booleans, numbers, strings.
    const TERMTYPE& type = cur_term->type;
    std::vector<std::string> theirNames;
    for (int i = 0; i < type.ext_Booleans + type.ext_Numbers + type.ext_Strings; ++i)
      theirNames.emplace_back(type.ext_Names[i]);
    std::vector<std::string> myNames = ours->ExtendedNames();
    std::vector<std::string> a = myNames, b = theirNames;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << where << "extended names";
    for (const std::string& name : theirNames) {
      const char* n = name.c_str();
      EXPECT_EQ(ours->Flag(n), tigetflag(n) > 0) << where << name;
      int theirs = tigetnum(n);
      EXPECT_EQ(ours->Number(n), theirs < 0 ? -1 : theirs) << where << name;
      const char* mine = ours->String(n);
      EXPECT_EQ(Show(mine), Show(TheirString(n))) << where << name;
      values += 3;
      if (mine) strings.push_back(mine);
    }

    // Static variables live with the entry on both sides.
    StaticParamVars statics;
    for (const std::string& s : strings) {
      if (TakesText(s)) {
        ++withText;
        continue;
      }
      for (const auto& p : paramSets) {
        int params[9] = {p[0], p[1]};
        const char* theirs = tiparm(s.c_str(), params[0], params[1], params[2], params[3], params[4], params[5],
                                    params[6], params[7], params[8]);
        std::string mine = EvaluateParams(s, params, 9, &statics);
        EXPECT_EQ(mine, theirs ? std::string(theirs) : std::string())
            << where << "\"" << s << "\" with " << p[0] << "," << p[1];
        ++evaluated;
      }
    }
    del_curterm(cur_term);
    if (::testing::Test::HasFailure()) break;  // one entry's differences are enough to read
  }
  close(devNull);
  std::printf("%zu entries compared (%zu refused by both), %zu capability values, %zu evaluations of strings"
              " (%zu strings taking text left out)\n",
              entries, refused, values, evaluated, withText);
}

}  // namespace
