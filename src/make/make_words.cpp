// The word options and the lists they choose, for the commands that read
// words (make_check.cpp, make_grade.cpp, make_print.cpp).
#include "make/make_words.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <ostream>

#include "make/make_commands.h"
#include "make/make_files.h"

namespace oq::make {

namespace {

// The Debian lists are 1 to 5 MB; anything far larger is not a word list.
constexpr std::size_t kMaxWordListBytes = 32 * 1024 * 1024;

bool ParseScowlSize(const std::string& v, int& size) {
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || errno != 0) return false;
  if (std::find(std::begin(kScowlSizes), std::end(kScowlSizes), x) == std::end(kScowlSizes)) return false;
  size = static_cast<int>(x);
  return true;
}

bool ReadList(const std::string& path, std::string& text, std::ostream& err) {
  bool tooLarge = false;
  if (!ReadRegularFile(path, kMaxWordListBytes, text, tooLarge, err)) {
    if (tooLarge) err << kMakeProgram << ": " << Printable(path) << ": too large for a word list\n";
    return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string ScowlShown(int size, const std::string& folder) {
  return "scowl's English words of sizes up to " + std::to_string(size) + " in " + Printable(folder);
}

// scowl's English and American words, contractions and (for the pronoun I
// and the letters A and O, which it keeps there) capitalised words of each
// size up to the list's; with --all-words its abbreviations and names too.
bool LoadScowl(const WordOptions& options, const std::string& folder, WordList& list, std::ostream& err) {
  const int listSize = options.ListSize();
  std::vector<std::string> kinds = {"words", "contractions", "upper"};
  if (options.allWords) kinds.insert(kinds.end(), {"abbreviations", "proper-names"});
  list.entries = options.allWords ? compose::ListEntries::kAll : compose::ListEntries::kGradedWords;
  for (int size : kScowlSizes) {
    if (size > listSize) break;
    for (const char* variant : {"english", "american"})
      for (const std::string& kind : kinds) {
        const std::string path = folder + "/" + variant + "-" + kind + "." + std::to_string(size);
        if (!Exists(path)) continue;
        std::string text;
        if (!ReadList(path, text, err)) return false;
        if (list.text.size() + text.size() > kMaxWordListBytes) {
          err << kMakeProgram << ": " << Printable(folder) << ": too large for a word list\n";
          return false;
        }
        list.text += text;
        if (!list.text.empty() && list.text.back() != '\n') list.text += '\n';
      }
    list.parts.push_back({list.text.size(), size});
  }
  list.commonGrade = options.CommonSize();
  list.shown = ScowlShown(listSize, folder);
  list.commonShown = ScowlShown(std::min(listSize, list.commonGrade), folder);
  return true;
}

}  // namespace

int ParseWordOption(const std::vector<std::string>& args, std::size_t& i, WordOptions& options,
                    std::string& problem) {
  const std::string& a = args[i];
  if (a == "--all-words") {
    options.allWords = true;
    return 1;
  }
  if (a != "--words" && a != "--list-size" && a != "--common-size") return 0;
  if (i + 1 == args.size()) {
    problem = a == "--words" ? "--words needs a file name" : a + " needs a value";
    return -1;
  }
  const std::string& value = args[++i];
  if (a == "--words") {
    options.words = value;
    if (value.empty()) {
      problem = "--words needs a file name";
      return -1;
    }
  } else if (!ParseScowlSize(value, a == "--list-size" ? options.listSize : options.commonSize)) {
    problem = a + " takes one of scowl's sizes: 10, 20, 35, 40, 50, 55, 60, 70, 80, 95";
    return -1;
  }
  return 1;
}

bool WordOptionsAgree(const WordOptions& options, std::string& problem) {
  if (!options.words.empty() && (options.listSize || options.commonSize)) {
    problem = "--list-size and --common-size choose among scowl's lists, not with --words";
    return false;
  }
  if (options.commonSize > options.ListSize()) {
    problem = "--common-size cannot be above --list-size (" + std::to_string(options.ListSize()) + ")";
    return false;
  }
  return true;
}

std::string_view WordList::CommonText() const {
  // The common text stops where the last common part ends.
  const auto rare = std::find_if(parts.begin(), parts.end(),
                                 [this](const compose::WordTrie::GradedPart& p) { return p.grade > commonGrade; });
  if (rare == parts.end()) return text;
  return std::string_view(text).substr(0, rare == parts.begin() ? 0 : std::prev(rare)->end);
}

bool LoadWordList(const WordOptions& options, const WordPlaces& places, WordList& list, std::ostream& err,
                  bool quiet) {
  list = WordList{};
  list.found = true;
  if (!options.words.empty()) {
    list.entries = options.allWords ? compose::ListEntries::kAll : compose::ListEntries::kPlainWords;
    list.shown = list.commonShown = Printable(options.words);
    return ReadList(options.words, list.text, err);
  }
  if (Exists(places.scowlFolder + "/english-words.10")) return LoadScowl(options, places.scowlFolder, list, err);
  const std::string& fallback = places.defaultWordList;
  if (!Exists(fallback)) {
    list.found = false;
    if (quiet) return true;
    err << kMakeProgram << ": no word list: neither " << Printable(places.scowlFolder) << " nor "
        << Printable(fallback) << " is there; give one with --words FILE (on Debian, the package scowl installs "
        << kScowlFolder << ")\n";
    return false;
  }
  list.entries = options.allWords ? compose::ListEntries::kAll : compose::ListEntries::kPlainWords;
  list.shown = list.commonShown = Printable(fallback);
  list.scowlMissing = true;
  list.scowlFolder = places.scowlFolder;
  return ReadList(fallback, list.text, err);
}

compose::WordTrie CommonWords(const WordList& list) { return compose::WordTrie(list.CommonText(), list.entries, {}); }

}  // namespace oq::make
