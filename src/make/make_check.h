// oquilane-make --check: tells an author, for each acrostic of an input file
// or a puzzle file, whether its quotation is the only reading of its grid.
// This loads the word list, turns the file into grids, runs the reading search
// (reading_search.h) on each under a time limit and prints; nothing is written.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "make/make_words.h"

namespace oq::make {

// Exit statuses of --check.
constexpr int kCheckAllUnique = 0;  // unique, or unique given the hidden phrase
constexpr int kCheckFailed = 1;     // unreadable or refused file, damaged record
constexpr int kCheckUsage = 2;      // wrong arguments
constexpr int kCheckAmbiguous = 3;  // some acrostic is ambiguous
constexpr int kCheckUndecided = 4;  // none ambiguous, some not decided in time
constexpr int kCheckWeak = 5;       // none ambiguous or undecided, some weak

// What the command takes from its surroundings, so that tests can set them:
// where the word lists are (make_words.h), and the clock and the cores.
struct CheckSurroundings : WordPlaces {
  // Seconds on a clock that never goes back; the time limits are measured
  // on it, by every worker at once.
  std::function<double()> seconds;
  // Workers when -j is not given.
  int cores = 1;
};
CheckSurroundings RealSurroundings();

// The arguments after "--check"; returns the exit status.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const CheckSurroundings& surroundings);
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A reading as one line: the rows' tokens in order, one space between them,
// each token that differs from the quotation's in brackets.
std::string ReadingText(const std::vector<std::string>& reading, const std::vector<std::string>& quotation);

std::string CheckHelpText();

}  // namespace oq::make
