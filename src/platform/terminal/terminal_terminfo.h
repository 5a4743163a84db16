// The terminal's entry, read out of terminfo by our own reader of compiled
// entries (terminfo_entry.h) with our own evaluator of their parameters
// (terminfo_params.h), which give what ncurses' libtinfo gives without the
// program loading it: its output strings for the painter
// (terminal_output.h) and the sequences of its keys for the decoder
// (terminal_input.h).
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_output.h"

namespace oq::platform::terminal {

// Reads the entry of $TERM, which the calls below
// then answer from; false where terminfo has no such entry.
bool OpenTerminalEntry();
void CloseTerminalEntry();

// A string of the running entry as terminfo has it, delay padding and all;
// "" where the entry lacks it.
std::string EntryString(const char* cap);

// The output capabilities of the running entry (term nullptr), or of a
// named one; false when there is no such entry.
bool LoadOutputCaps(const char* term, OutputCaps* caps);

// The key sequences the running entry names.
std::vector<KeySequence> LoadKeySequences();

}  // namespace oq::platform::terminal
