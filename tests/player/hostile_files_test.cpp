// Damaged and hostile puzzle files taken the whole way a player takes them:
// the file is chosen, its information box shown, one acrostic picked from the
// list and, when the record check lets it through, played with a run of keys
// that touches every play command. Every file must end the run cleanly (only
// a file of no puzzle file's size is refused as a whole), a record the check
// refuses must never reach the board, and playing must never turn a sound
// record into one the next load would refuse. The damage is seeded, so a
// failure names a case that comes back on every run; the sanitizer build is
// what tells a read past a cell array from a harmless one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/runtime_error.h"
#include "support/scratch_dir.h"
#include "support/seeded_random.h"
#include "platform/text_output.h"
#include "player/letter_moves.h"
#include "player/puzzle_choice.h"
#include "puzzle/acrostic_record.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"
#include "player_run.h"
#include "test_records.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/windows.h"
#include "support/record_files.h"

namespace oq::player {
namespace {

using Bytes = std::vector<uint8_t>;
using oq::testing::Rng;
using puzzle::AcrosticRecord;
using puzzle::Cell;
using testing::FileDamage;
using testing::Script;
using testing::ScriptPlay;
using testing::ScriptToAcrostic;
namespace format = puzzle::format;

constexpr std::size_t kRecord = format::kAcrosticSize;
constexpr const char kFileName[] = "HOSTILE.OQL";

// ---- Sound material to damage -------------------------------------------

AcrosticRecord Header(const std::string& author) {
  AcrosticRecord header;
  header.description = author;
  return header;
}

// Four rows across all 38 columns: every cell array index in use, the outer
// pool cells two columns from the screen's edges. One blank per column at
// most, so no column is empty.
AcrosticRecord WideAcrostic() {
  std::vector<std::string> lines(4, std::string(38, ' '));
  std::string hidden;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 38; ++c) {
      if (c % 7 == r) {
        hidden += static_cast<char>('A' + hidden.size() % 26);
      } else {
        lines[r - 1][c - 1] = static_cast<char>('A' + (3 * c + r) % 26);
      }
    }
  return testing::MakeAcrostic(lines, hidden, {{4, 3, 2, 1}, {2, 1, 4, 3}}, "ACROSS THE WHOLE SCREEN",
                               "see how wide it is.");
}

// A position saved in the middle of a game: letters on grid squares, each
// with the pool row it came from.
AcrosticRecord ProgressedAcrostic() {
  AcrosticRecord record = testing::ThreeRowAcrostic();
  for (int i = 0; i < 6; ++i) ApplyHint(record);
  record.description = "HALF DONE";
  return record;
}

std::vector<AcrosticRecord> SoundAcrostics() {
  return {testing::ThreeRowAcrostic(), testing::FourRowAcrostic(), WideAcrostic(), ProgressedAcrostic()};
}

using oq::testing::FileOf;

Bytes SoundFile() {
  std::vector<AcrosticRecord> records{Header("ANNE AUTHOR")};
  for (const AcrosticRecord& r : SoundAcrostics()) records.push_back(r);
  return FileOf(records);
}

int WholeRecords(const Bytes& file) { return static_cast<int>(file.size() / kRecord); }

AcrosticRecord RecordIn(const Bytes& file, int n) {
  return puzzle::DecodeAcrostic(file.data() + static_cast<std::size_t>(n) * kRecord);
}

void PutRecord(Bytes& file, int n, const AcrosticRecord& record) {
  puzzle::AcrosticBytes b = puzzle::EncodeAcrostic(record);
  std::copy(b.begin(), b.end(), file.begin() + static_cast<std::ptrdiff_t>(n) * kRecord);
}

// ---- One run through the player -----------------------------------------

enum class Expect { kPlayable, kRefused, kEither };

struct HostileFile {
  std::string what;
  Bytes bytes;
  int target = 1;  // the acrostic picked from the list; 0 leaves the empty list
  Expect expect = Expect::kEither;
};

class HostileFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetPlayer();
    console_.reset();
  }

  void ResetPlayer() {
    puzzle::ClosePuzzleFile();
    puzzle::WorkingRecord() = AcrosticRecord{};
    puzzle::CurrentAuthorName().clear();
    tui::InitKeysAndMouse();
    tui::InitWindows();
  }

  // Runs one file through the player and checks everything a run must keep.
  void Run(const HostileFile& file) {
    SCOPED_TRACE(file.what);
    ++cases_;
    std::filesystem::remove(kFileName);
    oq::testing::WriteFileBytes(kFileName, file.bytes);

    // A fresh machine for every file: virtual clock, screen and script.
    console_.reset();
    console_ = std::make_unique<platform::HeadlessConsole>();
    ResetPlayer();
    tui::PrepareFooter();

    const int whole = WholeRecords(file.bytes);
    const int count = whole - 1;
    const bool refusedFile = whole == 0 || count > puzzle::kMaxAcrostics;
    bool playable = false;
    if (!refusedFile && file.target >= 1) {
      ASSERT_LE(file.target, std::min(count, kMaxListed)) << "the harness picks a listed record";
      playable = puzzle::CheckAcrostic(RecordIn(file.bytes, file.target)).ok();
      if (file.expect != Expect::kEither) {
        EXPECT_EQ(playable, file.expect == Expect::kPlayable)
            << "record check: " << puzzle::CheckAcrostic(RecordIn(file.bytes, file.target)).Reason();
      }
    }

    if (!refusedFile) ExpectCountAndList(count);

    const std::string damaged = refusedFile ? std::string(kDamagedFileText) : DamagedRecordText(file.target);
    bool sawBoard = false;
    bool sawRefusal = false;
    tui::keyProc = [&](uint8_t&) {
      if (console_->Bytes(1, 25, 80).find("F10/Esc-Quit") != std::string::npos) sawBoard = true;
      // The refusal pops up over the middle of the screen.
      for (int row = 10; row <= 16; ++row)
        if (console_->Bytes(1, row, 80).find(damaged) != std::string::npos) sawRefusal = true;
    };

    Rng rng(0xC0FFEEull + static_cast<uint64_t>(cases_));
    Script s(*console_);
    if (!refusedFile) {
      ScriptToAcrostic(s, count, file.target);
      if (count > 0) {
        if (playable) {
          ScriptPlay(s, rng);
        } else {
          s.Key(' ');  // away with the refusal
        }
      }
      s.Key(tui::kKeyEsc);  // out of the list
    } else {
      s.Key(tui::kKeyEnter);  // the only file in the list
      s.Key(' ');             // away with the refusal
    }

    int ioError = 0;
    std::string failure;
    try {
      RunPlayer();
    } catch (const platform::IoError& e) {
      ioError = e.Code();
    } catch (const platform::ScriptExhausted&) {
      failure = "the player asked for more keys than the run needs";
    } catch (const std::exception& e) {
      failure = std::string("exception: ") + e.what();
    }
    tui::keyProc = [](uint8_t&) {};

    EXPECT_EQ(failure, "");
    EXPECT_EQ(ioError, 0);
    EXPECT_TRUE(console_->ScriptEmpty()) << "the player left before the script did";
    EXPECT_EQ(tui::OpenWindowCount(), 0);
    EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
    if (refusedFile) {
      EXPECT_TRUE(sawRefusal) << "a file of no puzzle file's size was not refused";
      EXPECT_FALSE(sawBoard);
      return;
    }
    if (count == 0) return;
    EXPECT_EQ(sawBoard, playable) << "the board was " << (sawBoard ? "" : "not ") << "shown";
    EXPECT_EQ(sawRefusal, !playable) << "the refusal was " << (sawRefusal ? "" : "not ") << "shown";

    EXPECT_EQ(FileDamage(file.bytes, oq::testing::ReadFileBytes(kFileName), playable ? file.target : 0), "");
  }

  // The count and the list as the player reads them, before any key.
  void ExpectCountAndList(int count) {
    try {
      puzzle::OpenPuzzleFile(kFileName);
      EXPECT_EQ(puzzle::AcrosticCount(), count);
      std::vector<std::string> listed = puzzle::ListAcrostics();
      EXPECT_EQ(static_cast<int>(listed.size()), std::min(count, kMaxListed));
      for (const std::string& entry : listed) EXPECT_LE(entry.size(), 50u);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "opening and listing threw: " << e.what();
    }
    ResetPlayer();
  }

  // The information box as the player sees it for a header naming `author`:
  // all 25 rows of CP437 bytes, and how many tones had sounded by then.
  struct InfoBoxView {
    std::vector<std::string> rows;
    std::size_t tones = 0;
  };
  InfoBoxView SeeInformationBox(const std::string& author) {
    oq::testing::WriteFileBytes(kFileName, FileOf({Header(author), testing::ThreeRowAcrostic()}));
    console_.reset();
    console_ = std::make_unique<platform::HeadlessConsole>();
    ResetPlayer();
    tui::PrepareFooter();
    InfoBoxView view;
    int keys = 0;
    tui::keyProc = [&](uint8_t&) {
      if (++keys != 2) return;
      for (int row = 1; row <= 25; ++row) view.rows.push_back(console_->Bytes(1, row, 80));
      view.tones = console_->Tones().size();
    };
    Script s(*console_);
    s.Key(tui::kKeyEnter);
    s.Key('x');
    s.Key(tui::kKeyEsc);
    RunPlayer();
    ResetPlayer();
    return view;
  }

  void RunAll(const std::vector<HostileFile>& files) {
    for (const HostileFile& f : files) {
      Run(f);
      if (HasFatalFailure()) return;
    }
  }

  static constexpr int kMaxListed = puzzle::kMaxListedAcrostics;
  oq::testing::ScratchDir scratch_{/*inMemory=*/true};
  std::unique_ptr<platform::HeadlessConsole> console_;
  int cases_ = 0;
};

// The harness itself: every sound record is played, the header-only file
// lists nothing, and a run of the whole key script leaves the file sound.
TEST_F(HostileFilesTest, SoundFilesArePlayedToTheEnd) {
  const Bytes sound = SoundFile();
  std::vector<HostileFile> files;
  for (int n = 1; n <= 4; ++n) files.push_back({"sound record " + std::to_string(n), sound, n, Expect::kPlayable});
  files.push_back({"header only", FileOf({Header("ANNE AUTHOR")}), 0, Expect::kEither});
  RunAll(files);
}

// One field at a time set to what no creator writes, on each kind of sound
// record. What the check must refuse is refused; what it lets through (odd
// characters, cells outside the used area, the filler row) must play safely.
TEST_F(HostileFilesTest, DamagedFieldsAreRefusedOrPlayedSafely) {
  using Damage = std::function<void(AcrosticRecord&)>;
  struct Row {
    std::string what;
    Damage damage;
    Expect expect;
    bool twoBases;  // the many one-cell rows go to two sound records each, in turn
  };
  std::vector<Row> rows;
  bool oneCell = false;
  auto add = [&rows, &oneCell](std::string what, Damage d, Expect e) {
    rows.push_back({std::move(what), std::move(d), e, oneCell});
  };

  for (int v : {0, 1, 2, 5, 8, 9, -1, 255, 32767, -32768})
    add("rows " + std::to_string(v), [v](AcrosticRecord& r) { r.rows = static_cast<int16_t>(v); }, Expect::kRefused);
  for (int v : {0, -1, 39, 40, 255, 32767, -32768})
    add("columns " + std::to_string(v), [v](AcrosticRecord& r) { r.columns = static_cast<int16_t>(v); },
        Expect::kRefused);
  add("four rows claimed by a three-row record", [](AcrosticRecord& r) {
        r.rows = r.rows == 3 ? 4 : 3;
      }, Expect::kEither);
  add("one column more than was built", [](AcrosticRecord& r) {
        r.columns = r.columns < 38 ? r.columns + 1 : 37;
      }, Expect::kEither);
  for (int v : {51, 127, 255}) {
    add("description length " + std::to_string(v),
        [v](AcrosticRecord& r) { r.description.length = static_cast<uint8_t>(v); }, Expect::kRefused);
    add("sentence length " + std::to_string(v),
        [v](AcrosticRecord& r) { r.completionSentence.length = static_cast<uint8_t>(v); }, Expect::kRefused);
  }
  add("texts of control bytes", [](AcrosticRecord& r) {
        r.description.length = 50;
        r.completionSentence.length = 50;
        for (int i = 0; i < 50; ++i) {
          r.description.bytes[i] = static_cast<uint8_t>(i < 32 ? i : 255 - i);
          r.completionSentence.bytes[i] = static_cast<uint8_t>(i % 2 ? 13 : 10);
        }
      }, Expect::kPlayable);

  // Screen positions of a used cell: a grid square, the last pool cell, the
  // first column's last grid row.
  struct Where {
    const char* name;
    std::function<Cell&(AcrosticRecord&)> cell;
  };
  const Where used[] = {
      {"grid 1,1", [](AcrosticRecord& r) -> Cell& { return r.cell(1, 1); }},
      {"last pool", [](AcrosticRecord& r) -> Cell& { return r.cell(r.columns, 4 + r.rows); }},
      {"grid 1,last", [](AcrosticRecord& r) -> Cell& { return r.cell(1, r.rows); }},
  };
  oneCell = true;
  for (const Where& w : used) {
    for (int col : {0, 81, 255})
      add(std::string(w.name) + " at column " + std::to_string(col),
          [w, col](AcrosticRecord& r) { w.cell(r).screenColumn = static_cast<uint8_t>(col); }, Expect::kRefused);
    for (int row : {0, 26, 255})
      add(std::string(w.name) + " at row " + std::to_string(row),
          [w, row](AcrosticRecord& r) { w.cell(r).screenRow = static_cast<uint8_t>(row); }, Expect::kRefused);
    add(std::string(w.name) + " on the screen's last cell", [w](AcrosticRecord& r) {
          w.cell(r).screenColumn = 80;
          w.cell(r).screenRow = 25;
        }, Expect::kPlayable);
    add(std::string(w.name) + " on the screen's first cell", [w](AcrosticRecord& r) {
          w.cell(r).screenColumn = 1;
          w.cell(r).screenRow = 1;
        }, Expect::kPlayable);
    for (int ch : {0, 7, 8, 9, 10, 13, 26, 27, 31, 127, 219, 255}) {
      add(std::string(w.name) + " answer " + std::to_string(ch),
          [w, ch](AcrosticRecord& r) { w.cell(r).answer = static_cast<uint8_t>(ch); }, Expect::kEither);
      // Shown on a grid square means placed, here from pool row 5; a pool
      // cell may show anything.
      add(std::string(w.name) + " shows " + std::to_string(ch) + " from pool row 5", [w, ch](AcrosticRecord& r) {
            w.cell(r).shown = static_cast<uint8_t>(ch);
            w.cell(r).origin = 5;
          }, Expect::kPlayable);
    }
  }

  oneCell = false;

  // A placed letter's origin must name a pool row in use, or be 0: a letter
  // from no pool cell, which a hint may place.
  add("placed letter from no pool cell", [](AcrosticRecord& r) {
        r.cell(1, 1).shown = 'Q';
        r.cell(1, 1).origin = 0;
      }, Expect::kPlayable);
  for (int origin : {-32768, -1, 1, 4, 9, 32767})
    add("placed letter from row " + std::to_string(origin), [origin](AcrosticRecord& r) {
          r.cell(1, 1).shown = 'Q';
          r.cell(1, 1).origin = static_cast<int16_t>(origin);
        }, Expect::kRefused);
  add("placed letter from the row past the pools", [](AcrosticRecord& r) {
        r.cell(2, 2).shown = 'Q';
        r.cell(2, 2).origin = static_cast<int16_t>(5 + r.rows);
      }, Expect::kRefused);
  add("placed letter from the last pool row", [](AcrosticRecord& r) {
        r.cell(2, 2).shown = 'Q';
        r.cell(2, 2).origin = static_cast<int16_t>(4 + r.rows);
      }, Expect::kPlayable);
  add("every origin wild on squares not placed", [](AcrosticRecord& r) {
        int16_t v = -32768;
        for (int c = 1; c <= r.columns; ++c)
          for (int k = 1; k <= r.rows; ++k) {
            if (r.cell(c, k).shown == ' ' || r.cell(c, k).shown == puzzle::kBlankSquare) r.cell(c, k).origin = v;
            r.cell(c, 4 + k).origin = v;
            v = static_cast<int16_t>(v + 7919);
          }
      }, Expect::kPlayable);

  // What the check does not look at: cells outside the used area, the filler
  // row, highlight bytes, all pools empty or all grid squares blank.
  add("cells outside the used area wild", [](AcrosticRecord& r) {
        for (int c = 1; c <= 38; ++c)
          for (int k = 1; k <= 8; ++k) {
            if (c <= r.columns && (k <= r.rows || (k >= 5 && k <= 4 + r.rows))) continue;
            r.cell(c, k) = Cell{255, 255, 0, 7, -32768, 255};
          }
      }, Expect::kPlayable);
  for (int v : {-32768, -1, 39, 255, 32767})
    add("filler count " + std::to_string(v), [v](AcrosticRecord& r) {
          r.fillerCount = static_cast<int16_t>(v);
          for (Cell& f : r.fillerRow) f = Cell{0, 255, 13, 10, -1, 1};
        }, Expect::kPlayable);
  add("highlights everywhere", [](AcrosticRecord& r) {
        for (auto& column : r.cells)
          for (Cell& c : column) c.highlight = 255;
      }, Expect::kPlayable);
  add("every pool cell empty", [](AcrosticRecord& r) {
        for (int c = 1; c <= r.columns; ++c)
          for (int k = 1; k <= r.rows; ++k) r.cell(c, 4 + k).shown = ' ';
      }, Expect::kPlayable);
  add("every grid square a blank", [](AcrosticRecord& r) {
        for (int c = 1; c <= r.columns; ++c)
          for (int k = 1; k <= r.rows; ++k) r.cell(c, k).answer = ' ';
      }, Expect::kPlayable);
  add("every cell at one screen position", [](AcrosticRecord& r) {
        for (int c = 1; c <= r.columns; ++c)
          for (int k = 1; k <= r.rows; ++k)
            for (int row : {k, 4 + k}) {
              r.cell(c, row).screenColumn = 40;
              r.cell(c, row).screenRow = 12;
            }
      }, Expect::kPlayable);

  std::vector<HostileFile> files;
  const std::vector<AcrosticRecord> sound = SoundAcrostics();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    for (std::size_t b = 0; b < sound.size(); ++b) {
      if (row.twoBases && b != i % 4 && b != (i + 1) % 4) continue;
      AcrosticRecord damaged = sound[b];
      row.damage(damaged);
      std::vector<AcrosticRecord> records{Header("ANNE AUTHOR")};
      records.insert(records.end(), sound.begin(), sound.end());
      records[b + 1] = damaged;
      files.push_back({row.what + " in sound record " + std::to_string(b + 1), FileOf(records),
                       static_cast<int>(b + 1), row.expect});
    }
  }
  RunAll(files);
}

// The header is read for the author's name only, which goes into the
// information box and the board's title as it stands.
TEST_F(HostileFilesTest, DamagedHeaderStillOpens) {
  std::vector<HostileFile> files;
  auto withHeader = [](const std::string& what, const std::function<void(Bytes&)>& damage) {
    Bytes file = SoundFile();
    damage(file);
    return HostileFile{what, file, 1, Expect::kPlayable};
  };
  files.push_back(withHeader("header all 0xFF", [](Bytes& f) { std::fill(f.begin(), f.begin() + kRecord, 0xFF); }));
  files.push_back(withHeader("author of control bytes", [](Bytes& f) {
    f[format::kDescription] = 50;
    const uint8_t controls[] = {7, 8, 9, 10, 13, 27, 0, 127, 255, 26};
    for (int i = 0; i < 50; ++i) f[format::kDescription + 1 + i] = controls[i % 10];
  }));
  files.push_back(withHeader("author length 255", [](Bytes& f) { f[format::kDescription] = 255; }));
  files.push_back(withHeader("header sizes of a real acrostic", [](Bytes& f) {
    PutRecord(f, 0, testing::FourRowAcrostic());
  }));
  RunAll(files);
}

// Random bytes flipped in one record, or anywhere in the file. Most land in
// cells, many outside the used area, so the check lets a good share through
// to the board.
TEST_F(HostileFilesTest, RandomByteFlips) {
  Rng rng(20240611);
  const Bytes sound = SoundFile();
  std::vector<HostileFile> files;
  for (int i = 0; i < 160; ++i) {
    Bytes file = sound;
    const int target = rng.Between(1, 4);
    const bool anywhere = i % 5 == 0;
    const int flips = rng.Between(1, 16);
    std::ostringstream what;
    what << "flips #" << i << " in " << (anywhere ? "the file" : "record " + std::to_string(target)) << ":";
    for (int k = 0; k < flips; ++k) {
      std::size_t at = anywhere ? static_cast<std::size_t>(rng.Below(static_cast<int>(file.size())))
                                : target * kRecord + static_cast<std::size_t>(rng.Below(kRecord));
      const uint8_t mask = static_cast<uint8_t>(1u << rng.Below(8));
      file[at] ^= mask;
      what << " " << at << "^" << static_cast<int>(mask);
    }
    files.push_back({what.str(), file, target, Expect::kEither});
  }
  RunAll(files);
}

// Whole records of random bytes, and records that are random inside the
// rules the check enforces: every one of those must be played, however
// little sense its letters make.
TEST_F(HostileFilesTest, RandomRecords) {
  Rng rng(77001);
  const Bytes sound = SoundFile();
  std::vector<HostileFile> files;
  for (int i = 0; i < 30; ++i) {
    Bytes file = sound;
    const int target = rng.Between(1, 4);
    for (std::size_t k = 0; k < kRecord; ++k) file[target * kRecord + k] = rng.Byte();
    files.push_back({"random record #" + std::to_string(i), file, target, Expect::kEither});
  }
  for (int i = 0; i < 60; ++i) {
    AcrosticRecord r;
    for (auto& column : r.cells)
      for (Cell& c : column) c = Cell{rng.Byte(), rng.Byte(), rng.Byte(), rng.Byte(),
                                      static_cast<int16_t>(rng.Next()), rng.Byte()};
    r.rows = static_cast<int16_t>(rng.Between(3, 4));
    r.columns = static_cast<int16_t>(i % 6 == 0 ? 38 : rng.Between(1, 38));
    r.description.length = static_cast<uint8_t>(rng.Between(0, 50));
    r.completionSentence.length = static_cast<uint8_t>(rng.Between(0, 50));
    for (uint8_t& b : r.description.bytes) b = rng.Byte();
    for (uint8_t& b : r.completionSentence.bytes) b = rng.Byte();
    r.fillerCount = static_cast<int16_t>(rng.Next());
    for (Cell& c : r.fillerRow) c = Cell{rng.Byte(), rng.Byte(), rng.Byte(), rng.Byte(), -7, rng.Byte()};
    for (int c = 1; c <= r.columns; ++c)
      for (int k = 1; k <= r.rows; ++k)
        for (int row : {k, 4 + k}) {
          Cell& cell = r.cell(c, row);
          cell.screenColumn = static_cast<uint8_t>(rng.Between(1, 80));
          cell.screenRow = static_cast<uint8_t>(rng.Between(1, 25));
          // Spaces and blocks often enough that pools run dry and squares
          // wait to be filled.
          if (rng.Below(3) == 0) cell.shown = rng.Below(2) ? ' ' : puzzle::kBlankSquare;
          if (rng.Below(3) == 0) cell.answer = ' ';
          if (row <= 4) cell.origin = static_cast<int16_t>(rng.Between(5, 4 + r.rows));
        }
    Bytes file = sound;
    const int target = rng.Between(1, 4);
    PutRecord(file, target, r);
    files.push_back({"random sound record #" + std::to_string(i), file, target, Expect::kPlayable});
  }
  for (uint8_t fill : {0x00, 0x20, 0x7F, 0xFF}) {
    Bytes file = sound;
    std::fill(file.begin() + 2 * kRecord, file.begin() + 3 * kRecord, fill);
    files.push_back({"record 2 all " + std::to_string(fill), file, 2, Expect::kRefused});
  }
  RunAll(files);
}

// Files cut short: without a whole header the file is refused as damaged;
// otherwise an incomplete last record is simply not there.
TEST_F(HostileFilesTest, TruncatedFiles) {
  const Bytes sound = SoundFile();
  std::vector<HostileFile> files;
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{100}, kRecord - 1})
    files.push_back({"cut to " + std::to_string(length), Bytes(sound.begin(), sound.begin() + length), 1,
                     Expect::kEither});
  files.push_back({"header only", Bytes(sound.begin(), sound.begin() + kRecord), 0, Expect::kEither});
  files.push_back({"header and one byte", Bytes(sound.begin(), sound.begin() + kRecord + 1), 0, Expect::kEither});
  for (std::size_t length : {2 * kRecord - 1, 2 * kRecord, 2 * kRecord + 1, 3 * kRecord + 2500, 5 * kRecord - 1})
    files.push_back({"cut to " + std::to_string(length), Bytes(sound.begin(), sound.begin() + length),
                     static_cast<int>(length / kRecord) - 1, Expect::kEither});
  files.push_back({"one byte too many", [&] { Bytes b = sound; b.push_back(0xFF); return b; }(), 4,
                   Expect::kPlayable});
  RunAll(files);
}

// A file holds at most 200 acrostics: the 200th of a full file is played and
// End reaches it, a piece of a record after it changes nothing, and a file
// with more records is refused as a whole.
TEST_F(HostileFilesTest, MoreThanTwoHundredAcrostics) {
  std::vector<AcrosticRecord> records{Header("ANNE AUTHOR")};
  const std::vector<AcrosticRecord> sound = SoundAcrostics();
  for (int n = 1; n <= 205; ++n) {
    AcrosticRecord r = sound[static_cast<std::size_t>(n % 4)];
    r.description = "CLUE " + std::to_string(n);
    records.push_back(r);
  }
  const Bytes big = FileOf(records);
  const Bytes full(big.begin(), big.begin() + 201 * kRecord);
  Bytes damaged200 = full;
  damaged200[200 * kRecord + format::kRows] = 9;
  std::vector<HostileFile> files = {
      {"200 acrostics, the 200th played", full, 200, Expect::kPlayable},
      {"200 acrostics, the 200th damaged", damaged200, 200, Expect::kRefused},
      {"200 acrostics and a cut one", [&] { Bytes b = full; b.resize(b.size() + 1000, 0xFF); return b; }(), 3,
       Expect::kPlayable},
      {"201 acrostics", Bytes(big.begin(), big.begin() + 202 * kRecord), 1, Expect::kEither},
      {"205 acrostics", big, 1, Expect::kEither},
  };
  RunAll(files);
}

// A sparse file of 82 MB of zero records costs nothing on disk. It is no
// puzzle file: refused before anything counts its records, so no count is
// cut to 16 bits on the information box, and nothing is ever copied for it.
TEST_F(HostileFilesTest, FileBeyondTheLargestCount) {
  oq::testing::WriteFileBytes(kFileName, FileOf({Header("ANNE AUTHOR")}));
  std::filesystem::resize_file(kFileName, kRecord * 32770);
  console_ = std::make_unique<platform::HeadlessConsole>();
  ResetPlayer();
  tui::PrepareFooter();

  EXPECT_FALSE(puzzle::OpenPuzzleFile(kFileName));
  std::vector<std::string> seen;
  tui::keyProc = [&](uint8_t&) {
    std::string middle;
    for (int row = 10; row <= 16; ++row) middle += console_->Bytes(1, row, 80);
    seen.push_back(middle);
  };
  Script s(*console_);
  s.Key(tui::kKeyEnter);
  s.Key(' ');
  EXPECT_NO_THROW(RunPlayer());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].find(kDamagedFileText), std::string::npos) << seen[1];
  EXPECT_TRUE(console_->ScriptEmpty());
  EXPECT_EQ(std::filesystem::file_size(kFileName), kRecord * 32770);
}

// The author's name in the information box comes from the file: CR, LF, BS
// and BEL in it must neither move the rest of the name over the box and the
// title frame, nor scroll the screen, nor sound. Nothing outside the name's
// line of the box may change.
TEST_F(HostileFilesTest, AuthorNameStaysOnItsLineOfTheInformationBox) {
  const InfoBoxView plain = SeeInformationBox("");
  ASSERT_EQ(plain.rows.size(), 25u);
  const std::string authors[] = {
      std::string(20, '\n') + "X",   // scrolls the screen by six rows
      std::string(30, '\r') + "Y",   // back to column 1, over the frame
      std::string(39, '\b') + "Z",  // left out of the box
      "\a\a\aBELLS",
  };
  for (const std::string& author : authors) {
    SCOPED_TRACE(::testing::PrintToString(author));
    const InfoBoxView seen = SeeInformationBox(author);
    ASSERT_EQ(seen.rows.size(), 25u);
    EXPECT_EQ(seen.tones, plain.tones) << "the name sounded the bell";
    std::string changed;
    for (int row = 1; row <= 25; ++row) {
      std::string a = plain.rows[row - 1];
      std::string b = seen.rows[row - 1];
      if (row == 11) {
        a.replace(19, 40, 40, '.');
        b.replace(19, 40, 40, '.');
      }
      if (a != b) changed += " " + std::to_string(row);
    }
    EXPECT_EQ(changed, "") << "rows changed outside the name's place";
  }
}

}  // namespace
}  // namespace oq::player
