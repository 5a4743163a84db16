// The cases of play the game shares with its web page: each case of
// tests/support/letter_moves_cases.json played through the game's own rules,
// which must leave what the table says. The page's rules play the same table
// (tests/make/web/rules_test.mjs), so the two cannot drift apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/letter_moves.h"
#include "player/play_state.h"
#include "puzzle/puzzle_file.h"
#include "support/json_value.h"
#include "tui/keyboard.h"

namespace oq::player {
namespace {

using oq::testing::JsonReader;
using oq::testing::JsonValue;
using puzzle::AcrosticRecord;

JsonValue Table() {
  std::ifstream in(std::string(OQ_SOURCE_DIR) + "/tests/support/letter_moves_cases.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  JsonValue table;
  std::string error;
  EXPECT_TRUE(JsonReader(text.str()).Read(table, error)) << error;
  return table;
}

// The record in its start position; the table's acrostics are ASCII.
AcrosticRecord RecordOf(const JsonValue& acrostic) {
  AcrosticRecord record;
  const JsonValue& grid = acrostic["grid"];
  record.rows = static_cast<int16_t>(grid.items.size());
  record.columns = static_cast<int16_t>(grid[0].text.size());
  for (int r = 1; r <= record.rows; ++r)
    for (int c = 1; c <= record.columns; ++c) {
      record.cell(c, r).answer = static_cast<uint8_t>(grid[r - 1].text.at(c - 1));
      record.cell(c, 4 + r).answer = static_cast<uint8_t>(acrostic["pools"][r - 1].text.at(c - 1));
    }
  puzzle::RestoreStartPosition(record);
  return record;
}

// A row as the table writes it: # a blank square, _ an empty cell.
std::string Shows(const AcrosticRecord& record, int row) {
  std::string s;
  for (int c = 1; c <= record.columns; ++c) {
    const uint8_t shown = record.cell(c, row).shown;
    s += shown == puzzle::kBlankSquare ? '#' : shown == ' ' ? '_' : static_cast<char>(shown);
  }
  return s;
}

uint8_t KeyCode(const std::string& name) {
  if (name == "Up") return tui::kKeyUp;
  if (name == "Down") return tui::kKeyDown;
  if (name == "Left") return tui::kKeyLeft;
  if (name == "Right") return tui::kKeyRight;
  if (name == "Space") return tui::kKeySpace;
  if (name == "Enter") return tui::kKeyEnter;
  if (name == "F5") return tui::kKeyF5;
  ADD_FAILURE() << "no key " << name;
  return 0;
}

TEST(SharedMoves, EveryCaseOfTheTableLeavesWhatItSays) {
  const JsonValue table = Table();
  ASSERT_GT(table["cases"].items.size(), 0u);
  for (const JsonValue& test : table["cases"].items) {
    SCOPED_TRACE(test["name"].text);
    ASSERT_TRUE(table["acrostics"].Has(test["acrostic"].text));
    AcrosticRecord record = RecordOf(table["acrostics"][test["acrostic"].text]);
    PlayState state;
    PutCursorHome(record, state);
    SetCursorHighlight(record, state, true);
    int refusals = 0;
    for (const JsonValue& step : test["steps"].items) {
      if (step.kind == JsonValue::kArray) {
        refusals += ApplyClick(record, state, step[0].Int(), step[1].Int()).beep ? 1 : 0;
      } else if (step.text == "F6") {
        ApplyHint(record);
      } else if (step.text == "F2") {
        // What the reset key does to the record and the state; the rest of
        // it is drawing.
        ReturnHeldLetter(record, state);
        puzzle::RestoreStartPosition(record);
        state.practiceMode = false;
        SetCursorHighlight(record, state, false);
        PutCursorHome(record, state);
        SetCursorHighlight(record, state, true);
      } else {
        refusals += ApplyMoveKey(record, state, KeyCode(step.text)).beep ? 1 : 0;
      }
    }
    const JsonValue& expect = test["expect"];
    EXPECT_EQ(state.cursorColumn, expect["cursor"][0].Int());
    EXPECT_EQ(state.cursorRow, expect["cursor"][1].Int());
    EXPECT_EQ(state.Holding() ? std::string(1, static_cast<char>(state.heldLetter)) : "", expect["held"].text);
    EXPECT_EQ(state.heldOrigin, expect["heldOrigin"].Int());
    EXPECT_EQ(refusals, expect["refusals"].Int());
    EXPECT_EQ(state.practiceMode, expect["practice"].boolean);
    for (int r = 1; r <= record.rows; ++r) {
      EXPECT_EQ(Shows(record, r), expect["grid"][static_cast<std::size_t>(r - 1)].text) << "grid row " << r;
      EXPECT_EQ(Shows(record, 4 + r), expect["pools"][static_cast<std::size_t>(r - 1)].text) << "pool row " << r;
    }
  }
}

}  // namespace
}  // namespace oq::player
