// A run of the whole player over one puzzle file, as the hostile-file tests
// and the fuzz targets take it: keys due one after another, a play script
// that touches every play command, and what a run may change in the file.
// Nothing here depends on the test framework; a problem is a sentence, empty
// when there is none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "puzzle/acrostic_record.h"
#include "puzzle/record_check.h"
#include "support/seeded_random.h"
#include "tui/keyboard.h"

namespace oq::player::testing {

// Keys due one after another; the player drops type-ahead before each list,
// so keys that were all due at once would be lost.
class Script {
 public:
  explicit Script(platform::HeadlessConsole& console) : console_(console), at_(console.NowMs()) {}
  void Key(uint8_t code, int64_t gap = 1000) {
    at_ += gap;
    if (code >= 128) {
      console_.Scan(static_cast<uint8_t>(code - 128), at_);
    } else {
      console_.Char(code, at_);
    }
  }
  void Pause(int64_t ms) { at_ += ms; }

 private:
  platform::HeadlessConsole& console_;
  int64_t at_;
};

// From the start of RunPlayer to record `target` of a file of `count`
// acrostics (listed: at most 200): the only file, the information box, and
// the list; with count 0, Enter on the empty list.
inline void ScriptToAcrostic(Script& s, int count, int target) {
  s.Key(tui::kKeyEnter);  // the only file in the list
  s.Key('x');             // away with the information box
  const int listed = std::min(count, 200);
  if (count == 0) {
    s.Key(tui::kKeyEnter);  // an empty list stays up
  } else if (target > 1 && target == listed) {
    s.Key(tui::kKeyEnd);
    s.Key(tui::kKeyEnter);
  } else {
    for (int i = 1; i < target; ++i) s.Key(tui::kKeyDown);
    s.Key(tui::kKeyEnter);
  }
}

// Every play command at least once, in an order that holds a letter across a
// column change, a reset, a hint and a save, and ends with F9 and Esc. The
// random tail varies where the cursor is when the last keys land.
inline void ScriptPlay(Script& s, oq::testing::Rng& rng) {
  using namespace tui;
  const uint8_t opening[] = {kKeySpace, kKeyUp, kKeySpace, kKeyRight, kKeySpace, kKeyDown, kKeySpace,
                             kKeyLeft,  kKeyF6, kKeyF6,    kKeyF5,    kKeySpace, kKeyUp,   kKeySpace,
                             kKeyF5,    kKeyF2};
  for (uint8_t k : opening) s.Key(k);
  // Auto mode stops before its second word on a key that arrives during the
  // first, then drops that key; the next one must come after the longest
  // first word could have taken. Now and then it is left to fill every word,
  // which 40 words of 38 letters would finish in well under an hour.
  s.Key(kKeyF7);
  if (rng.Below(4) == 0) {
    s.Pause(10000000);
  } else {
    s.Key('x', 100);
    s.Pause(200000);
  }
  s.Key(kKeyRight);
  s.Key(kKeySpace);
  s.Key(kKeyF1);
  s.Key('x');  // closes the help
  const uint8_t tail[] = {kKeySpace, kKeyEnter, kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyF5, kKeyF6, 'q'};
  for (int i = 0; i < 6; ++i) s.Key(tail[rng.Below(static_cast<int>(sizeof tail))]);
  s.Key(kKeyF9);
  s.Key(kKeySpace);
  s.Key(kKeyEsc);
}

// What a sound play may change in a record: where the letters are shown,
// their origins and highlights, on the cells in use. Anything else changed by
// a save was written by the player out of turn.
inline std::string PuzzleChanged(const puzzle::AcrosticRecord& before, const puzzle::AcrosticRecord& after) {
  puzzle::AcrosticRecord a = before;
  puzzle::AcrosticRecord b = after;
  for (int c = 1; c <= a.columns; ++c)
    for (int k = 1; k <= a.rows; ++k)
      for (int r : {k, 4 + k}) {
        puzzle::Cell& x = a.cell(c, r);
        puzzle::Cell& y = b.cell(c, r);
        y.shown = x.shown;
        y.origin = x.origin;
        y.highlight = x.highlight;
      }
  if (a == b) return "";
  if (a.cells != b.cells) return "a cell outside the letters' fields or the used area";
  return "a field other than the cells";
}

// FileDamage's `played` when the keys may have played any record.
constexpr int kAnyPlayable = -1;

// What a run left wrong in the file, or "": its length, every whole record
// but `played` (0: none was played; kAnyPlayable: any record the check lets
// through) and the incomplete tail must be as they were, and a record that
// was written must pass the record check and differ only in what play changes.
inline std::string FileDamage(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int played) {
  constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
  if (after.size() != before.size()) return "the file changed its length";
  const std::size_t whole = before.size() / kRecord;
  for (std::size_t n = 0; n < whole; ++n) {
    const auto at = static_cast<std::ptrdiff_t>(n * kRecord);
    if (std::equal(after.begin() + at, after.begin() + at + kRecord, before.begin() + at)) continue;
    const std::string record = "record " + std::to_string(n);
    const puzzle::AcrosticRecord old = puzzle::DecodeAcrostic(before.data() + at);
    const bool mayPlay = n > 0 && (played == kAnyPlayable ? puzzle::CheckAcrostic(old).ok()
                                                          : static_cast<int>(n) == played);
    if (!mayPlay) return record + " was written";
    const puzzle::AcrosticRecord saved = puzzle::DecodeAcrostic(after.data() + at);
    const puzzle::RecordCheck check = puzzle::CheckAcrostic(saved);
    if (!check.ok()) return record + " was saved in a position the check refuses: " + check.Reason();
    const std::string changed = PuzzleChanged(old, saved);
    if (!changed.empty()) return record + " was saved with its puzzle changed: " + changed;
  }
  if (!std::equal(after.begin() + static_cast<std::ptrdiff_t>(whole * kRecord), after.end(),
                  before.begin() + static_cast<std::ptrdiff_t>(whole * kRecord)))
    return "the incomplete tail was written";
  return "";
}

}  // namespace oq::player::testing
