// The puzzle data the whole program shares, each defined once: the working
// acrostic record (the player plays on it, the creator fills it to draw and to
// build a puzzle file), the current author name (set when a puzzle file is
// opened or the creator's author name is confirmed; the title frames and the
// file information show it) and the state of the one pseudo-random generator
// (compose/random_generator.h draws from it). The puzzle file's handle is
// puzzle_file.h's, the creator's WorkRecord and working file work_file.h's.
// tui/program_state.h resets all of them with the screens' own state.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/acrostic_record.h"

namespace oq::puzzle {

AcrosticRecord& WorkingRecord();
// A text of capacity 255.
std::string& CurrentAuthorName();
// Starts at 0 and is never seeded.
uint32_t& RandomGeneratorState();

// The working record, the author name, the WorkRecord buffer and the
// generator as a new run finds them, and the puzzle file and working file
// closed.
void ResetSharedData();

}  // namespace oq::puzzle
