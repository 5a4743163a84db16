// What the creator's screen tests share: a scratch current directory, the
// headless console with keys typed one after another in virtual time (so a
// wait that throws the type-ahead away loses only the key that ended it) and
// what other programs do between two keys, running a screen until it waits
// for a key the script does not hold, files as oquilane-make writes them,
// and the shared creator state put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "make/make_tool.h"
#include "compose/random_generator.h"
#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/work_file.h"
#include "puzzle/work_record.h"
#include "support/scratch_dir.h"
#include "tui/keyboard.h"
#include "tui/program_state.h"
#include "tui/windows.h"

namespace oq::creator::testing {

using oq::testing::Bytes;

constexpr uint8_t kEnter = tui::kKeyEnter;
constexpr uint8_t kEsc = tui::kKeyEsc;
constexpr uint8_t kF10 = tui::kKeyF10;
constexpr uint8_t kBs = tui::kKeyBackspace;

// Colours as attribute bytes.
constexpr uint8_t kYellowOnBlue = 0x1E;
constexpr uint8_t kYellowOnRed = 0x4E;
constexpr uint8_t kBlackOnCyan = 0x30;
constexpr uint8_t kBlueOnBlue = 0x11;

// The headless console, keeping the screen as it stood each time the program
// went to sleep, for input or for a while: what the author saw before the
// next key. It also runs what other programs do meanwhile: an action runs
// once the program has taken every key scripted before it and waits for the
// next.
class SnapshotConsole : public platform::HeadlessConsole {
 public:
  struct Shot {
    int64_t at;
    platform::TextScreen screen;
  };
  struct Meanwhile {
    int64_t after;  // the time of the last key scripted before it
    std::function<void()> action;
  };
  void WaitForInput() override {
    shots.push_back({NowMs(), Screen()});
    while (!meanwhile.empty() && NowMs() >= meanwhile.front().after && !KeyWaiting()) {
      const std::function<void()> action = std::move(meanwhile.front().action);
      meanwhile.pop_front();
      action();
    }
    HeadlessConsole::WaitForInput();
  }
  void Delay(int ms) override {
    shots.push_back({NowMs(), Screen()});
    HeadlessConsole::Delay(ms);
  }
  std::vector<Shot> shots;
  std::deque<Meanwhile> meanwhile;
};

// One acrostic as oquilane-make's input gives it, the quotation split into
// its two lines as the make tool splits it.
inline make::MakeEntry Entry(const std::string& quotation, const std::string& description, const std::string& phrase,
                             const std::string& sentence) {
  make::MakeEntry e;
  make::SplitQuotation(quotation, e.quoteLine1, e.quoteLine2);
  e.description = description;
  e.phrase = phrase;
  e.sentence = sentence;
  return e;
}

inline std::string MakeInputText(const std::string& author, const std::vector<make::MakeEntry>& entries) {
  std::string text = "author: " + author + "\n";
  for (const make::MakeEntry& e : entries)
    text += "\nline1: " + e.quoteLine1 + "\nline2: " + e.quoteLine2 + "\ndescription: " + e.description +
            "\nphrase: " + e.phrase + "\nsentence: " + e.sentence + "\n";
  return text;
}

// The whole records of a working file.
inline std::vector<puzzle::WorkRecord> WorkRecords(const std::string& name) {
  const Bytes bytes = oq::testing::ReadFileBytes(name);
  std::vector<puzzle::WorkRecord> records;
  for (std::size_t at = 0; at + puzzle::format::kWorkSize <= bytes.size(); at += puzzle::format::kWorkSize)
    records.push_back(puzzle::DecodeWork(bytes.data() + at));
  return records;
}

class CreatorTest : public oq::testing::ScratchDirTest {
 protected:
  // NAME.oqs and NAME.OQL as oquilane-make builds them, which is what the
  // creator writes for the same entries.
  void MakeFiles(const std::vector<make::MakeEntry>& entries, const std::string& name = "PUZ",
                 const std::string& author = "Jo Quill", bool force = false) {
    std::ofstream("make-input.txt") << MakeInputText(author, entries);
    std::ostringstream out, err;
    std::vector<std::string> args = {"make-input.txt", name};
    if (force) args.insert(args.begin(), "--force");
    ASSERT_EQ(make::RunMake(args, out, err), 0) << err.str();
    std::filesystem::remove("make-input.txt");
  }

  void SetUp() override { tui::ResetProgramState(); }
  void TearDown() override { tui::ResetProgramState(); }

  // Keys 10 ms apart, after everything scripted so far.
  void Key(uint8_t code) {
    at_ += 10;
    if (code >= 128)
      console.Scan(static_cast<uint8_t>(code - 128), at_);
    else
      console.Char(code, at_);
  }
  void Keys(std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes) Key(c);
  }
  void Type(const std::string& text) {
    for (unsigned char c : text) Key(c);
  }
  // Text typed into a field and F10.
  void Field(const std::string& text) {
    Type(text);
    Key(kF10);
  }
  // What another program does once the creator has taken the keys scripted
  // so far and waits for the next.
  void Meanwhile(std::function<void()> action) { console.meanwhile.push_back({at_, std::move(action)}); }

  // The keys that type one acrostic of an oquilane-make input into the
  // entry screens: the two quotation lines, the description, a key for the
  // laid-out grid, the hidden phrase, the completion sentence, then Save.
  void TypeAcrostic(const make::MakeEntry& e) {
    TypeAcrosticUpToSave(e);
    Type("S");
  }
  void TypeAcrosticUpToSave(const make::MakeEntry& e) {
    Type(e.quoteLine1);
    Key(kEnter);
    Field(e.quoteLine2);
    Field(e.description);
    Key(' ');
    Type(e.phrase);
    Key(kEnter);
    Field(e.sentence);
  }

  // Runs `screen` until it returns (true) or waits for a key that the
  // script does not hold (false); the screen then shows what it waits with.
  static bool RunUntilIdle(const std::function<void()>& screen) {
    try {
      screen();
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }

  // Raw CP437 bytes and attribute bytes of a row from a column.
  std::string Text(int column, int row, int count) const { return console.Bytes(column, row, count); }
  std::string Attrs(int column, int row, int count) const { return console.Attrs(column, row, count); }
  static std::string Attr(uint8_t attr, int count) { return std::string(static_cast<std::size_t>(count), static_cast<char>(attr)); }
  bool ScreenHas(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (console.Bytes(1, r, 80).find(text) != std::string::npos) return true;
    return false;
  }

  // The time the next scripted key will have: Seen(Mark()) is then the
  // screen as it stood when that key was pressed.
  int64_t Mark() const { return at_ + 10; }
  const platform::TextScreen& Seen(int64_t mark) const {
    const platform::TextScreen* last = nullptr;
    for (const auto& shot : console.shots)
      if (shot.at < mark) last = &shot.screen;
    if (!last) throw std::logic_error("nothing was shown before that key");
    return *last;
  }
  std::string SeenText(int64_t mark, int column, int row, int count) const {
    return Seen(mark).RowBytes(row, column, column + count - 1);
  }
  std::string SeenAttrs(int64_t mark, int column, int row, int count) const {
    std::string out;
    for (int c = column; c < column + count; ++c) out += static_cast<char>(Seen(mark).Attr(c, row));
    return out;
  }
  bool SeenHas(int64_t mark, const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (Seen(mark).RowBytes(r).find(text) != std::string::npos) return true;
    return false;
  }

  SnapshotConsole console;
  int64_t at_ = 0;
};

}  // namespace oq::creator::testing
