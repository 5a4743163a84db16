// What the play-screen tests share: a scratch current directory holding a
// puzzle file that is open for the test, a headless console that can watch
// every delay, key scripting by key code, and checks that compare the screen
// with the working record.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "support/scratch_dir.h"
#include "test_records.h"
#include "tui/keyboard.h"
#include "tui/program_state.h"
#include "tui/windows.h"
#include "support/record_files.h"

namespace oq::player::testing {

using Bytes = std::vector<uint8_t>;

// The headless console, with a hook called at the start of every delay
// (virtual time, the length asked for) before the clock moves on, and
// delays that can be made to end late, as a real sleep does.
class WatchedConsole : public platform::HeadlessConsole {
 public:
  std::function<void(int64_t now, int ms)> onDelay;
  int lateMs = 0;
  void Delay(int ms) override {
    if (onDelay) onDelay(NowMs(), ms);
    HeadlessConsole::Delay(ms + lateMs);
  }
};

using oq::testing::FileOf;

inline puzzle::AcrosticRecord Header(const std::string& author) {
  puzzle::AcrosticRecord h;
  h.description = author;
  return h;
}

class PlayTest : public ::testing::Test {
 protected:
  static constexpr const char* kFileName = "PLAY.OQL";

  void SetUp() override { tui::ResetProgramState(); }
  void TearDown() override {
    console.SetMousePresent(false);
    tui::ResetProgramState();
  }

  // Writes the puzzle file (header by "ANNE AUTHOR", then the acrostics) and
  // opens it.
  void OpenFileOf(const std::vector<puzzle::AcrosticRecord>& acrostics) {
    std::vector<puzzle::AcrosticRecord> records{Header("ANNE AUTHOR")};
    records.insert(records.end(), acrostics.begin(), acrostics.end());
    std::ofstream out(kFileName, std::ios::binary | std::ios::trunc);
    Bytes bytes = FileOf(records);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    puzzle::OpenPuzzleFile(kFileName);
  }
  Bytes FileBytes() const {
    std::ifstream in(kFileName, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static Bytes RecordBytes(const Bytes& file, int n) {
    const std::size_t size = puzzle::format::kAcrosticSize;
    if (file.size() < (n + 1) * size) return {};
    return Bytes(file.begin() + n * size, file.begin() + (n + 1) * size);
  }
  static puzzle::AcrosticRecord RecordIn(const Bytes& file, int n) {
    return puzzle::DecodeAcrostic(RecordBytes(file, n).data());
  }

  void WithMouse() {
    console.SetMousePresent(true);
    tui::InitKeysAndMouse();
  }
  // One key code as the keyboard gives it, due at `at` (or at once).
  void Key(uint8_t code, int64_t at = -1) {
    if (code >= 128) {
      console.Scan(static_cast<uint8_t>(code - 128), at);
    } else {
      console.Char(code, at);
    }
  }
  void Keys(const std::vector<uint8_t>& codes) {
    for (uint8_t c : codes) Key(c);
  }

  // The cell (c, r) of the working record as the screen shows it.
  uint8_t ScreenChar(int c, int r) const {
    const puzzle::Cell& cell = puzzle::WorkingRecord().cell(c, r);
    return console.CharAt(cell.screenColumn, cell.screenRow);
  }
  uint8_t ScreenAttr(int c, int r) const {
    const puzzle::Cell& cell = puzzle::WorkingRecord().cell(c, r);
    return console.AttrAt(cell.screenColumn, cell.screenRow);
  }

  // Every used cell on the screen shows the record's character, yellow on
  // red exactly where the record says highlighted.
  void ExpectScreenMatchesRecord(const std::string& where) const {
    const puzzle::AcrosticRecord& record = puzzle::WorkingRecord();
    for (int c = 1; c <= record.columns; ++c)
      for (int k = 1; k <= record.rows; ++k)
        for (int r : {k, 4 + k}) {
          const puzzle::Cell& cell = record.cell(c, r);
          EXPECT_EQ(ScreenChar(c, r), cell.shown) << where << ": cell " << c << "," << r;
          EXPECT_EQ(ScreenAttr(c, r), cell.highlight ? 0x4E : 0x70) << where << ": colour of " << c << "," << r;
        }
  }

  // All 2000 characters and attributes, to tell that a screen came back.
  std::string ScreenImage() const {
    std::string image;
    for (int r = 1; r <= 25; ++r) image += console.Bytes(1, r, 80) + console.Attrs(1, r, 80);
    return image;
  }

  oq::testing::ScratchDir scratch_;
  WatchedConsole console;
};

}  // namespace oq::player::testing
