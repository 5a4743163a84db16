// Which entries of a word list a reader would take for words. A dictionary
// file lists names, possessives and abbreviations beside its words, and a grid
// filled with those ("DC", "MONA", "DIANNE.") reads only to a machine; the
// check leaves them out unless told to keep the list whole (make_words.h).
// The list parser applies the choice line by line (word_list.h).
#pragma once

#include <string_view>

namespace oq::compose {

enum class ListEntries {
  kAll,         // every entry, as the list has it
  kPlainWords,  // without the entries IsPlainEntry refuses and stray letters
  // kPlainWords, and without the plurals of single letters ("cs", "ts"),
  // which a graded list keeps as inflections of its letters.
  kGradedWords,
};

// Whether a list entry (one line, blanks around it gone, in the list's own
// case) is a plain word: no capital letter (a name; A, I, O and the
// contractions I'd, I'll, I'm, I've excepted), not a possessive (ending in
// 's; the contractions such as it's, let's, who's excepted), no dot (an
// abbreviation) and no digit.
bool IsPlainEntry(std::string_view entry);

// Whether a word is a single letter, in either case, that is no word on its
// own: every letter but A, I and O. The X of "x-ray" is one.
bool IsStrayLetter(std::string_view word);

// Whether a word is a letter's plural, in either case: a letter and an s,
// other than the words "as", "is" and "us".
bool IsLetterPlural(std::string_view word);

}  // namespace oq::compose
