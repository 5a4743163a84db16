// Reading oquilane-make's INPUT: whether it is UTF-8 text at all, its
// blocks and keys, each value's characters and length, and the messages
// that name what is wrong. The creator's own checks of an entry follow in
// ComposeFromEntry (make_tool.cpp) and the Add steps (compose/add_steps.h).
#include "make/make_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "compose/entry_rules.h"
#include "make/make_files.h"
#include "puzzle/record_format.h"
#include "text/text_helpers.h"

namespace oq::make {

namespace format = puzzle::format;

namespace {

// Pads to at least four hex digits and lets longer code points run on: 0x9 gives "U+0009", 0x1F600
// gives "U+1F600".
std::string CodePointName(int32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// U+200B is left out of the range because it has no width: UnshownName names it separately, and
// StandIn must not suggest typing a space for it.
bool IsTypographicSpace(int32_t cp) { return cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F; }

// What a message says instead of a character that shows nothing, or shows
// something else, or moves the cursor; nullptr for one that can be shown.
const char* UnshownName(int32_t cp) {
  // The named cases must come before the range tests below, or a tab would be called a control
  // character and U+00A0 merely a typographic space.
  switch (cp) {
    case 0x09: return "tab";
    case 0xA0: return "no-break space";
    case 0xAD: return "soft hyphen";
    case 0x200B: return "zero-width space";
    case 0xFEFF: return "byte-order mark";
    default: break;
  }
  if (IsControl(cp)) return "control character";
  if (IsTypographicSpace(cp)) return "typographic space";
  return nullptr;
}

// What to type instead, for the characters that quotations copied from
// elsewhere usually carry; empty when there is no obvious stand-in.
std::string StandIn(int32_t cp) {
  // The ASCII characters 0x60, 0x22 and tab are listed too, since CharacterProblem asks here about
  // every refused character and not just those beyond ASCII.
  switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B:  // single quotes
    case 0x201C: case 0x201D: case 0x201E: case 0x201F:  // double quotes
    case 0x2032: case 0x2033: case 0x00B4: case 0x0060: case 0x0022: case 0x00AB: case 0x00BB:
      return "'";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: case 0x00AD:
      return "-";
    case 0x2026: return "...";
    case 0x00C6: return "AE";
    case 0x00E6: return "ae";
    case 0x00DF: return "ss";
    case 0x09: return "a space";
    default: break;
  }
  if (IsTypographicSpace(cp)) return "a space";
  // Latin-1 letters without their marks; a blank where there is none.
  static const char kBareLetters[] = "AAAAAA CEEEEIIIIDNOOOOO OUUUUY  aaaaaa ceeeeiiiidnooooo ouuuuy y";
  // The table has one entry for each code point from 0xC0 to 0xFF. U+00E9 is entry 41, an "e". The
  // entries for U+00C6, U+00DF and U+00E6 are blank because the switch has already answered them
  // with two letters.
  if (cp >= 0xC0 && cp <= 0xFF && kBareLetters[cp - 0xC0] != ' ') return std::string(1, kBareLetters[cp - 0xC0]);
  return std::string();
}

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only, so the bytes of a multi-byte UTF-8 character in a key pass through
// intact.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A key is echoed in its message; a line of megabytes is not worth echoing.
std::string ShortPrintable(const std::string& s) {
  // Counts characters, not bytes, so the cut never falls inside a UTF-8 character. A key of
  // exactly 40 characters is shown whole, without the dots.
  constexpr int kShown = 40;
  std::size_t pos = 0;
  for (int n = 0; n < kShown && pos < s.size(); ++n) NextCodePoint(s, pos);
  return pos >= s.size() ? Printable(s) : Printable(s.substr(0, pos)) + "...";
}

// The line of the first byte that is not UTF-8, or 0.
int FirstLineNotUtf8(const std::string& text) {
  int line = 1;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '\n') ++line;
    if (NextCodePoint(text, pos) == kNotUtf8) return line;
  }
  return 0;
}

// One "key: value" line as SplitBlocks leaves it: the key is never empty, the value may be, and
// neither has been checked against the known keys or limits yet.
struct KeyLine {
  int line;
  std::string key;  // lower case
  std::string value;
};

// A run of lines without a blank line between them. `keys` can be empty, because a line that is
// not "key: value" still opens a block.
struct Block {
  int firstLine = 0;
  std::vector<KeyLine> keys;
};

// Syntax errors of the whole text are added here, before any block's keys are looked at, so errors
// reach MakeErrors out of line order and Add has to sort them in.
std::vector<Block> SplitBlocks(const std::string& text, MakeErrors& errors) {
  std::vector<Block> blocks;
  bool inBlock = false;
  int lineNo = 0;
  // Editors that save "UTF-8 with BOM" put these three bytes in front of the
  // first key.
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    // A last line without a newline is still read; a newline at the very end adds no further line.
    pos = eol == std::string::npos ? text.size() : eol + 1;
    ++lineNo;
    // StripBlanks does not remove '\r'. Left in place, it would keep the blank lines of a CRLF
    // file from separating blocks and would end every value with a refused character.
    if (!line.empty() && line.back() == '\r') line.pop_back();

    const std::string stripped = StripBlanks(line);
    if (stripped.empty()) {
      inBlock = false;
      continue;
    }
    // A comment neither opens nor ends a block, so it may stand between two keys of one acrostic.
    // A # further along a line is part of the value.
    if (stripped[0] == '#') continue;
    if (!inBlock) {
      blocks.push_back(Block{lineNo, {}});
      inBlock = true;
    }
    // Only the first colon separates: "sentence: a: b" has the key "sentence" and the value "a:
    // b". A line that starts with its colon has an empty key and is refused like one without a
    // colon.
    std::size_t colon = line.find(':');
    std::string key = colon == std::string::npos ? std::string() : StripBlanks(line.substr(0, colon));
    if (key.empty()) {
      errors.Add(lineNo, "expected \"key: value\"");
      continue;
    }
    blocks.back().keys.push_back({lineNo, Lower(key), StripBlanks(line.substr(colon + 1))});
  }
  return blocks;
}

// Keys of an acrostic block, with the longest value each may have. A
// quotation has no length of its own: whether it fits is whether it can be
// cut into the two lines, and a run of spaces at the cut costs nothing.
constexpr int kNoLengthLimit = -1;
const std::map<std::string, int>& AcrosticKeys() {
  static const std::map<std::string, int> keys = {
      {"quotation", kNoLengthLimit},  {"line1", format::kQuoteLineLength},
      {"line2", format::kQuoteLineLength}, {"description", format::kDescriptionLength},
      {"phrase", format::kHiddenPhraseLength},   {"sentence", format::kSentenceLength},
  };
  return keys;
}

// Checks a value's characters and length; adds an error and returns false
// when it fails.
bool CheckValue(const KeyLine& k, int maxLength, MakeErrors& errors) {
  // Characters are checked before the length: once they pass, each is a single ASCII byte, so
  // size() below is the number of characters the message states.
  std::string problem = CharacterProblem(k.value);
  if (!problem.empty()) {
    errors.Add(k.line, k.key + ": " + problem);
    return false;
  }
  if (maxLength != kNoLengthLimit && static_cast<int>(k.value.size()) > maxLength) {
    errors.Add(k.line, k.key + ": too long, " + std::to_string(k.value.size()) + " characters (at most " +
                           std::to_string(maxLength) + ")");
    return false;
  }
  return true;
}

bool ParseAuthorBlock(const Block& block, MakeInput& input, MakeErrors& errors) {
  bool hasAuthor = false;
  for (const KeyLine& k : block.keys)
    if (k.key == "author") hasAuthor = true;
  if (!hasAuthor) return false;
  for (const KeyLine& k : block.keys) {
    if (k.key != "author") {
      errors.Add(k.line, "the first block holds only author:, and blank lines separate it from the acrostics");
      continue;
    }
    if (input.authorLine != 0) {
      errors.Add(k.line, "author: given twice (first at line " + std::to_string(input.authorLine) + ")");
      continue;
    }
    input.authorLine = k.line;
    if (!CheckValue(k, format::kAuthorLength, errors)) continue;
    if (text::IsBlank(k.value)) {
      errors.Add(k.line, std::string("author: ") + compose::kMessageBlankLine);
      continue;
    }
    input.author = k.value;
  }
  return true;
}

// The block's entry, with the fields that could be read; `complete` when the
// block has no problem of its own.
MakeEntry ParseAcrosticBlock(const Block& block, MakeErrors& errors, bool& complete) {
  MakeEntry entry;
  entry.line = block.firstLine;
  const std::size_t errorsBefore = errors.Count();
  std::map<std::string, const KeyLine*> seen;
  std::map<std::string, bool> passed;
  for (const KeyLine& k : block.keys) {
    if (k.key == "author") {
      errors.Add(k.line, "a second author: the author is given once, in the first block");
      continue;
    }
    if (k.key == "allow") {
      // Words and the report's separators, / between rows and -> between
      // the quotation's words and the reading's.
      const bool plain = std::all_of(k.value.begin(), k.value.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || std::strchr(" !'-.?/>", c) != nullptr;
      });
      if (k.value.empty() || !plain)
        errors.Add(k.line, "allow: give the reading's words as the check's report shows them, "
                           "rows apart by /, such as \"DOG / YOU\" or \"YOU / DOG -> DOG / YOU\"");
      else
        entry.allows.push_back({k.line, k.value});
      continue;
    }
    auto known = AcrosticKeys().find(k.key);
    if (known == AcrosticKeys().end()) {
      errors.Add(k.line, "unknown key \"" + ShortPrintable(k.key) +
                             "\" (expected quotation, line1, line2, description, phrase, sentence or allow)");
      continue;
    }
    if (seen.count(k.key)) {
      errors.Add(k.line, k.key + ": given twice in this acrostic (first at line " +
                             std::to_string(seen[k.key]->line) + ")");
      continue;
    }
    seen[k.key] = &k;
    passed[k.key] = CheckValue(k, known->second, errors);
  }
  const auto read = [&](const char* key) { return seen.count(key) && passed[key]; };

  const KeyLine* quotation = seen.count("quotation") ? seen["quotation"] : nullptr;
  const KeyLine* line1 = seen.count("line1") ? seen["line1"] : nullptr;
  const KeyLine* line2 = seen.count("line2") ? seen["line2"] : nullptr;
  entry.quotationRead = false;
  if (quotation && (line1 || line2)) {
    const KeyLine* other = line1 ? line1 : line2;
    errors.Add(other->line, "give either quotation: or line1: and line2:, not both");
  } else if (!quotation && !line1 && !line2) {
    errors.Add(block.firstLine, "missing quotation: (or line1: and line2:)");
  } else if (quotation) {
    entry.quotationLine = quotation->line;
    if (read("quotation")) {
      entry.quotationRead = SplitQuotation(quotation->value, entry.quoteLine1, entry.quoteLine2);
      if (!entry.quotationRead) errors.Add(quotation->line, "quotation: " + SplitRefusal());
    }
  } else {
    entry.quotationLine = line1 ? line1->line : line2->line;
    if (line1) entry.quoteLine1 = line1->value;
    if (line2) entry.quoteLine2 = line2->value;
    entry.quotationRead = (!line1 || read("line1")) && (!line2 || read("line2"));
  }

  const struct {
    const char* key;
    std::string& value;
    int& line;
    bool& isRead;
  } fields[] = {
      {"description", entry.description, entry.descriptionLine, entry.descriptionRead},
      {"phrase", entry.phrase, entry.phraseLine, entry.phraseRead},
      {"sentence", entry.sentence, entry.sentenceLine, entry.sentenceRead},
  };
  for (const auto& field : fields) {
    field.isRead = read(field.key);
    if (!seen.count(field.key)) {
      errors.Add(block.firstLine, std::string("missing ") + field.key + ":");
      continue;
    }
    field.value = seen[field.key]->value;
    field.line = seen[field.key]->line;
  }
  complete = errors.Count() == errorsBefore;
  return entry;
}

}  // namespace

void MakeErrors::Add(int line, std::string message) {
  ++count_;
  // upper_bound places a new error after those of the same line, which keeps them in the order
  // found.
  const auto at = std::upper_bound(kept_.begin(), kept_.end(), line,
                                   [](int l, const MakeError& kept) { return l < kept.line; });
  // Held as an index because pop_back below can invalidate the iterator.
  const std::size_t index = static_cast<std::size_t>(at - kept_.begin());
  if (kept_.size() >= limit_) {
    if (index >= kept_.size()) return;  // later than every one kept
    kept_.pop_back();
  }
  kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(index), MakeError{line, std::move(message)});
}

// Removes only spaces and tabs, so a no-break space at the edge of a value remains and is reported
// by CharacterProblem. A string of nothing but blanks becomes empty.
std::string StripBlanks(const std::string& s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlankChar(s[begin])) ++begin;
  while (end > begin && IsBlankChar(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

std::string CharacterProblem(const std::string& value) {
  for (std::size_t pos = 0; pos < value.size();) {
    const std::size_t start = pos;
    const int32_t cp = NextCodePoint(value, pos);
    // Must come before the next test: kNotUtf8 is -1, which would pass for a code point below
    // 0x80.
    if (cp == kNotUtf8) return "byte " + HexByte(static_cast<unsigned char>(value[start])) + " is not UTF-8 text";
    if (cp < 0x80 && compose::IsAcceptedCharacter(static_cast<char>(cp))) continue;

    const char* unshown = UnshownName(cp);
    // A character that can be shown is quoted, as in "character '7' (U+0037) is not accepted:
    // write numbers in words"; one that cannot is named, as in "character U+0009 (tab) is not
    // accepted: use a space instead".
    std::string problem = "character " +
                          (unshown ? CodePointName(cp) + " (" + unshown + ")"
                                   : "'" + value.substr(start, pos - start) + "' (" + CodePointName(cp) + ")") +
                          " is not accepted";
    const std::string standIn = StandIn(cp);
    if (!standIn.empty()) return problem + ": use " + standIn + " instead";
    if (cp >= '0' && cp <= '9') return problem + ": write numbers in words";
    return problem + " (only space ! ' - . ? A-Z a-z)";
  }
  return std::string();
}

std::string NotTextProblem(const std::string& bytes) {
  // Tested before the NUL bytes, because ASCII text saved as UTF-16 is full of them and would get
  // the less helpful message.
  if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)
    return "UTF-16 text; save it as UTF-8 and try again";
  if (bytes.find('\0') != std::string::npos)
    return "not a text file; INPUT is the text that the puzzle is made from (see --help)";
  return std::string();
}

std::string SplitRefusal() {
  return "too long to split at a space into two lines of at most " + std::to_string(format::kQuoteLineLength) +
         " characters";
}

bool SplitQuotation(const std::string& quotation, std::string& line1, std::string& line2) {
  if (quotation.size() <= static_cast<std::size_t>(format::kQuoteLineLength)) {
    line1 = quotation;
    line2.clear();
    return true;
  }
  std::size_t cut = quotation.rfind(' ', format::kQuoteLineLength);
  if (cut == std::string::npos) return false;
  std::string first = text::TrimRight(quotation.substr(0, cut), ' ');
  std::string second = quotation.substr(cut + 1);
  second.erase(0, second.find_first_not_of(' '));
  if (second.size() > static_cast<std::size_t>(format::kQuoteLineLength)) return false;
  line1 = first;
  line2 = second;
  return true;
}

MakeInput ParseMakeInput(const std::string& text, MakeErrors& errors) {
  MakeInput input;
  // One message for a file that is no text at all, rather than one for each
  // of its lines.
  const std::string notText = NotTextProblem(text);
  if (!notText.empty()) {
    errors.Add(0, notText);
    return input;
  }
  if (const int line = FirstLineNotUtf8(text)) {
    errors.Add(line, "not UTF-8 text (Latin-1 or Windows-1252, perhaps); save the file as UTF-8");
    return input;
  }

  std::vector<Block> blocks = SplitBlocks(text, errors);
  std::size_t first = 0;
  if (!blocks.empty() && ParseAuthorBlock(blocks[0], input, errors)) first = 1;
  if (input.authorLine == 0)
    errors.Add(blocks.empty() ? 1 : blocks[0].firstLine,
               "missing author: the first block must hold the author's name");

  int count = 0;
  for (std::size_t b = first; b < blocks.size(); ++b) {
    ++count;
    if (count == kMaxMakeAcrostics + 1)
      errors.Add(blocks[b].firstLine, "too many acrostics: a file holds at most 200");
    bool complete = false;
    MakeEntry entry = ParseAcrosticBlock(blocks[b], errors, complete);
    (complete && count <= kMaxMakeAcrostics ? input.acrostics : input.refused).push_back(entry);
  }
  if (count == 0 && input.authorLine != 0)
    errors.Add(input.authorLine, "no acrostic: add a block with quotation:, description:, phrase: and sentence:");
  return input;
}

// Uses a MakeErrors without a limit. Its sorted errors are appended after whatever `errors`
// already holds, not merged with them.
MakeInput ParseMakeInput(const std::string& text, std::vector<MakeError>& errors) {
  MakeErrors all;
  MakeInput input = ParseMakeInput(text, all);
  errors.insert(errors.end(), all.Kept().begin(), all.Kept().end());
  return input;
}

std::string InputFormatHelp() {
  std::ostringstream s;
  s << "INPUT is plain text, in UTF-8 (of which ASCII is a part):\n"
    << "  - lines whose first non-blank character is # are comments;\n"
    << "  - blank lines separate blocks;\n"
    << "  - every other line is \"key: value\"; the value is what follows the first\n"
    << "    colon, without the blanks around it; keys may be in any case.\n"
    << "The first block holds only\n"
    << "  author:       the author's name, 1 to " << format::kAuthorLength << " characters\n"
    << "Every further block is one acrostic (at most 200), its keys in any order:\n"
    << "  quotation:    the quotation; longer than " << format::kQuoteLineLength << " characters, it is cut at a\n"
    << "                space into the creator's two lines of at most " << format::kQuoteLineLength << "\n"
    << "  line1:, line2:  instead of quotation:, the two lines as typed (at most " << format::kQuoteLineLength
    << "\n"
    << "                each; either may be left out)\n"
    << "  description:  the clue shown above the grid, at most " << format::kDescriptionLength << " characters\n"
    << "  phrase:       the hidden phrase, at most " << format::kHiddenPhraseLength << " characters; its letters\n"
    << "                (everything but spaces) must number exactly the blank\n"
    << "                squares of the laid-out grid (see --layout), so it is\n"
    << "                empty for a grid without any\n"
    << "  sentence:     the completion sentence, at most " << format::kSentenceLength << " characters; the player\n"
    << "                reads it after \"The letters which are left over will\"\n"
    << "  allow:        (any number, for --check only; a build ignores it) an other\n"
    << "                reading the author has read and judged no sensible one,\n"
    << "                as the check's report gives its words: \"DOG / YOU\" or\n"
    << "                \"YOU / DOG -> DOG / YOU\"; see --check --help\n"
    << "A value may hold only the characters the creator accepts: space ! ' - . ?\n"
    << "A-Z a-z. Commas, digits, double quotes and other punctuation cannot be\n"
    << "typed into the creator's fields either: write numbers in words, use ' for\n"
    << "curly quotes and - for dashes; a refused character is named in the\n"
    << "message, with what to use instead where there is an obvious choice.\n"
    << "The quotation and the phrase are turned to upper case; the description and\n"
    << "the sentence keep their case. Each quotation must pass the creator's\n"
    << "layout: more than 30 characters, at most 30 columns and at most 30 blank\n"
    << "squares.\n"
    << "\n"
    << "Example:\n"
    << "  # a puzzle file of one acrostic\n"
    << "  author: Jo Quill\n"
    << "\n"
    << "  quotation: A stitch in time saves nine men\n"
    << "  description: An old saying\n"
    << "  phrase: proverbs\n"
    << "  sentence: form a word for old sayings.\n";
  return s.str();
}

}  // namespace oq::make
