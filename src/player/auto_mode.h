// Auto mode (F7): the acrostic back at its start and then solved word by
// word, shortest words first, with a slow animation, until it is solved or a
// key is found waiting between two words. The play loop (play_loop.cpp) puts
// a held letter back before and discards the stopping key after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "puzzle/acrostic_record.h"

namespace oq::player {

struct WordEntry {
  int16_t length = 0;  // 0 for an empty stretch between neighbouring blanks
  int16_t startColumn = 0;
  int16_t row = 0;
  bool operator==(const WordEntry& o) const {
    return length == o.length && startColumn == o.startColumn && row == o.row;
  }
};
// For test failures; inline, so that a program that never prints one
// carries no stream code.
inline std::ostream& operator<<(std::ostream& os, const WordEntry& entry) {
  return os << "{length " << entry.length << " from column " << entry.startColumn << " row " << entry.row << '}';
}

constexpr std::size_t kMaxWordEntries = 40;

// Milliseconds of the animation.
constexpr int kShowPerCharacterMs = 1000;
constexpr int kPauseBeforeMoveMs = 500;
constexpr int kMovePerCharacterMs = 200;
constexpr int kPauseAfterWordMs = 500;

// The words of every grid row, left to right, split at each single blank
// square of the answers. At most kMaxWordEntries; a sound acrostic needs 34.
std::vector<WordEntry> BuildWordList(const puzzle::AcrosticRecord& record);

// The time line of one run of auto mode on the console clock. Each wait ends
// a fixed time after the previous one was due, not after it really ended, so
// the kernel's late wake-ups do not add up over a long solve.
class AutoPace {
 public:
  AutoPace();  // the time line starts now
  void Wait(int ms);

 private:
  int64_t due_;
};

// Highlights the word's squares and the pool cells its characters come from,
// then moves the characters up, on the working record and the screen.
void FillWord(const WordEntry& entry, AutoPace& pace);

// Redraws the board from the start position and fills the words in five
// passes (lengths 1, 2, 3, 4, then 5 and more), stopping before a word when a
// key is waiting. The key is left waiting; mouse events never stop it.
void AutoSolve();

}  // namespace oq::player
