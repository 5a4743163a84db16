// The puzzle files the build makes from data/ (build/data/NAME.OQL), played
// as a person plays them: from the position stored in the file, every letter
// square is filled by the keys alone (carry the cursor to a pool letter of the
// square's column, pick it up, carry it up to the square, put it down) with
// practice mode on, so that a single wrong letter would beep. Each acrostic
// must end solved, with its hidden phrase left in the pools. And no two
// acrostics of the whole collection share a quotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "play_fixture.h"
#include "player/play_loop.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "tui/keyboard.h"

namespace oq::player {
namespace {

namespace fs = std::filesystem;
using puzzle::AcrosticRecord;
using puzzle::WorkingRecord;

// The puzzle sources of data/, by base name: proverbs for data/proverbs.txt.
std::vector<std::string> PuzzleSources() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(OQ_SOURCE_DIR) / "data")) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".txt";
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    if (file == "CMakeLists.txt" || file.find(".check.") != std::string::npos) continue;
    names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string BuiltFileOf(const std::string& source) {
  std::string name = source;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name + ".OQL";
}

// Copies the built puzzle file into the current (scratch) directory, so that
// nothing the player does reaches the build's copy.
bool FetchBuiltFile(const std::string& source) {
  const fs::path built = fs::path(OQ_BINARY_DIR) / "data" / BuiltFileOf(source);
  if (!fs::exists(built)) return false;
  fs::copy_file(built, BuiltFileOf(source), fs::copy_options::overwrite_existing);
  return true;
}

// The rows the cursor cycles through, in the order Down visits them.
std::vector<int> CursorCycle(const AcrosticRecord& r) {
  std::vector<int> cycle;
  for (int k = 1; k <= r.rows; ++k) cycle.push_back(k);
  for (int k = 1; k <= r.rows; ++k) cycle.push_back(4 + k);
  return cycle;
}

// The keys that fill every letter square of `start` from the cursor's home
// (pool row 5 of column 1), column by column, each square with the
// uppermost unused pool letter of its column that is its right character.
// Empty when some square has no such letter left.
std::vector<uint8_t> KeysToSolve(const AcrosticRecord& start) {
  const std::vector<int> cycle = CursorCycle(start);
  const int n = static_cast<int>(cycle.size());
  int at = start.rows;  // pool row 5
  std::vector<uint8_t> keys;
  auto moveTo = [&](int row) {
    const int target = static_cast<int>(std::find(cycle.begin(), cycle.end(), row) - cycle.begin());
    const int down = (target - at + n) % n;
    if (down <= n - down) {
      keys.insert(keys.end(), down, tui::kKeyDown);
    } else {
      keys.insert(keys.end(), n - down, tui::kKeyUp);
    }
    at = target;
  };
  for (int c = 1; c <= start.columns; ++c) {
    if (c > 1) keys.push_back(tui::kKeyRight);
    std::vector<bool> used(5 + start.rows, false);
    for (int r = 1; r <= start.rows; ++r) {
      const uint8_t want = start.cell(c, r).answer;
      if (want == ' ') continue;
      int from = 0;
      for (int p = 5; p <= 4 + start.rows && from == 0; ++p)
        if (!used[p] && start.cell(c, p).shown == want) from = p;
      if (from == 0) return {};
      used[from] = true;
      moveTo(from);
      keys.push_back(tui::kKeySpace);
      moveTo(r);
      keys.push_back(tui::kKeySpace);
    }
  }
  return keys;
}

// What is wrong with the record as a stored start position, or "".
std::string NotAtStart(const AcrosticRecord& r) {
  for (int c = 1; c <= r.columns; ++c)
    for (int k = 1; k <= r.rows; ++k) {
      const puzzle::Cell& square = r.cell(c, k);
      if (square.shown != (square.answer == ' ' ? puzzle::kBlankSquare : ' '))
        return "square " + std::to_string(c) + "," + std::to_string(k) + " is not empty";
      if (r.cell(c, 4 + k).shown != r.cell(c, 4 + k).answer)
        return "pool cell " + std::to_string(c) + "," + std::to_string(4 + k) + " does not show its letter";
    }
  return "";
}

// The hidden phrase, letters only, as the creator stored it.
std::string HiddenPhrase(const AcrosticRecord& r) {
  std::string phrase;
  for (int i = 0; i < r.fillerCount; ++i) phrase += static_cast<char>(r.fillerRow.at(i).answer);
  return phrase;
}

// The quotation as the grid reads it, letters only, in upper case, so that
// the same words laid out or punctuated differently still compare equal.
std::string QuotationLetters(const AcrosticRecord& r) {
  std::string letters;
  for (int k = 1; k <= r.rows; ++k)
    for (int c = 1; c <= r.columns; ++c) {
      const unsigned char ch = r.cell(c, k).answer;
      if (std::isalpha(ch)) letters += static_cast<char>(std::toupper(ch));
    }
  return letters;
}

class CollectionPlay : public testing::PlayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CollectionPlay, EveryAcrosticIsSolvedByTheKeysFromItsStoredStart) {
  const std::string source = GetParam();
  ASSERT_TRUE(FetchBuiltFile(source)) << BuiltFileOf(source) << " is not in " << OQ_BINARY_DIR
                                      << "/data: build the target oq_sample_data first";
  puzzle::OpenPuzzleFile(BuiltFileOf(source));
  const int count = puzzle::AcrosticCount();
  ASSERT_GT(count, 0);
  for (int n = 1; n <= count; ++n) {
    puzzle::ReadAcrostic(n);
    const AcrosticRecord start = WorkingRecord();
    SCOPED_TRACE(BuiltFileOf(source) + " acrostic " + std::to_string(n) + ": " + start.description.str());
    ASSERT_EQ(NotAtStart(start), "");
    const std::vector<uint8_t> keys = KeysToSolve(start);
    ASSERT_FALSE(keys.empty()) << "a letter square has no letter left for it in its pool";

    const std::size_t tonesBefore = console.Tones().size();
    Key(tui::kKeyF5);  // practice mode: a wrong letter would be refused with a beep
    Keys(keys);
    Key(tui::kKeyEsc);
    PlayAcrostic(n);
    EXPECT_TRUE(console.ScriptEmpty());
    EXPECT_EQ(console.Tones().size(), tonesBefore) << "practice mode refused a move";

    const AcrosticRecord& end = WorkingRecord();
    const std::string phrase = HiddenPhrase(start);
    std::size_t next = 0;  // the hidden phrase's letters fill the blanks column by column
    for (int c = 1; c <= end.columns; ++c) {
      std::string left, blanksOwn;
      for (int k = 1; k <= end.rows; ++k) {
        const puzzle::Cell& square = end.cell(c, k);
        const uint8_t expected = square.answer == ' ' ? puzzle::kBlankSquare : square.answer;
        EXPECT_EQ(square.shown, expected) << "square " << c << "," << k;
        EXPECT_EQ(ScreenChar(c, k), expected) << "screen at square " << c << "," << k;
        const uint8_t pool = end.cell(c, 4 + k).shown;
        if (pool != ' ') left += static_cast<char>(pool);
        if (square.answer == ' ' && next < phrase.size()) blanksOwn += phrase[next++];
      }
      std::sort(left.begin(), left.end());
      std::sort(blanksOwn.begin(), blanksOwn.end());
      EXPECT_EQ(left, blanksOwn) << "letters left in the pool of column " << c;
    }
    EXPECT_EQ(next, phrase.size()) << "the grid has fewer blank squares than the hidden phrase has letters";
  }
}

INSTANTIATE_TEST_SUITE_P(Data, CollectionPlay, ::testing::ValuesIn(PuzzleSources()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

using CollectionFiles = testing::PlayTest;

TEST_F(CollectionFiles, NoTwoAcrosticsShareAQuotation) {
  std::map<std::string, std::string> firstSeen;  // quotation letters -> where
  for (const std::string& source : PuzzleSources()) {
    ASSERT_TRUE(FetchBuiltFile(source)) << BuiltFileOf(source) << " is not built";
    puzzle::OpenPuzzleFile(BuiltFileOf(source));
    for (int n = 1; n <= puzzle::AcrosticCount(); ++n) {
      puzzle::ReadAcrostic(n);
      const std::string where = BuiltFileOf(source) + " acrostic " + std::to_string(n);
      const auto [it, fresh] = firstSeen.emplace(QuotationLetters(WorkingRecord()), where);
      EXPECT_TRUE(fresh) << where << " has the quotation of " << it->second;
    }
    puzzle::ClosePuzzleFile();
  }
}

}  // namespace
}  // namespace oq::player
