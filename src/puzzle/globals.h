// The puzzle data the whole program shares, each defined once: the working
// acrostic record (the player plays on it, the creator fills it to draw and to
// build a puzzle file) and the current author name (set when a puzzle file is
// opened or the creator's author name is confirmed; the title frames and the
// file information show it).
#pragma once

#include <string>

#include "puzzle/acrostic_record.h"

namespace oq::puzzle {

AcrosticRecord& WorkingRecord();
// A text of capacity 255.
std::string& CurrentAuthorName();

}  // namespace oq::puzzle
