// Small text operations shared by the authoring engine, the command-line tool,
// the player and the screens; nothing here draws. Texts are byte strings of
// CP437 characters; results longer than 255 characters are cut to 255, the
// capacity of the program's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace oq::text {

constexpr std::size_t kTextCapacity = 255;

// Right-aligned in w: the last w characters when s is w long or longer.
std::string PadLeft(const std::string& s, int w, char fill);
// Left-aligned in w: the first w characters when s is w long or longer.
std::string PadRight(const std::string& s, int w, char fill);
// Centred in w; an odd surplus goes to the right.
std::string PadCenter(const std::string& s, int w, char fill);
std::string TrimRight(const std::string& s, char c);
// Every run of c becomes one c.
std::string CollapseRuns(const std::string& s, char c);
std::string RemoveSpaces(const std::string& s);
bool IsBlank(const std::string& s);
// In place: a-z become A-Z, nothing else changes.
void UpperCase(std::string& s);
std::string RepeatChar(char c, int n);
// Signed decimal, right-aligned with spaces to w; a longer number is not cut.
std::string FormatInt(long n, int w);

// The part before the first "."; the whole name when there is none.
std::string StripExtension(const std::string& name);

// The characters a field takes: space ! ' - . ? A-Z a-z.
bool IsFieldCharacter(uint8_t ch);

}  // namespace oq::text
