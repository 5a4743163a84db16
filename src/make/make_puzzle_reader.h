// How the commands of oquilane-make that only read a puzzle file (--print,
// --export) get at its acrostics: the file read as --check reads it
// (make_files.h) and refused unless it is an ordinary file of at least one
// record, the acrostics a player is offered, each chosen one put through the
// record check, and one line on standard error for each that cannot be used.
// What a command makes of an acrostic is its own.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "puzzle/acrostic_record.h"

namespace oq::make {

// One acrostic that passed the record check, and where it comes from.
struct ChosenAcrostic {
  const puzzle::AcrosticRecord& record;
  const std::string& author;  // the header's description, CP437 bytes
  int number;                 // 1..count
  int count;                  // the acrostics a player is offered
};

// Hands acrostics `numbers` of the puzzle file at `path` (every acrostic a
// player is offered when `numbers` is empty, in file order) to `use`, in the
// order asked. A number the file does not hold and a damaged record are
// reported on `err` as "oquilane-make: PATH: ..." and skipped, and so is a
// file that is no puzzle file at all. Returns 0 when every acrostic asked for
// was handed over, 1 otherwise.
int ForEachAcrostic(const std::string& path, const std::vector<int>& numbers, std::ostream& err,
                    const std::function<void(const ChosenAcrostic&)>& use);

// An acrostic number as typed: digits only, leading zeros allowed. False for
// anything else, and for more digits than any file can need.
bool ParseAcrosticNumber(const std::string& text, int& number);

}  // namespace oq::make
