// The creator's Add without its screens: the steps the entry screens take on
// one acrostic's fields, in their order, each step's rule being entry_rules.h's.
// oquilane-make runs them for every acrostic of its input (make/make_input.h
// places a refusal at the line of its key); the creator's screens take the
// same steps one field at a time.
#pragma once

#include <string>

#include "puzzle/work_record.h"

namespace oq::compose {

// One acrostic's fields as the author typed them.
struct EntryFields {
  std::string quoteLine1, quoteLine2, description, phrase, sentence;
};

// The field an Add refused, and why, in the words shown to the author.
enum class EntryField { kQuotation, kDescription, kPhrase, kSentence };
struct EntryRefusal {
  EntryField field = EntryField::kQuotation;
  std::string message;
};

// The steps of one Add between the zeroed record and the save: quotation and
// layout, description, grid, hidden phrase, completion sentence, pools and
// filler row. Stops at the first refusal and returns false with it; `work` is
// then as far as the steps got. Draws one number from the generator when it
// gets to the pools.
bool ComposeEntry(const EntryFields& fields, puzzle::WorkRecord& work, EntryRefusal& refusal);

// Lays out the quotation lines on a fresh record the way the quotation screen
// does; returns the layout code and leaves the upper-cased result in `work`.
int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work);

}  // namespace oq::compose
