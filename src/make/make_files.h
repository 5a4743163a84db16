// What several commands of oquilane-make share besides the command table
// (make_commands.h): reading a file, which goes through the program's one
// door to the disk (platform/files/file_ops.h) so that a test's fault-injecting
// calls reach the tool too, and showing a name or a value in a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace oq::make {

// Why a file could not be read whole; the command words the message.
struct FileProblem {
  enum Kind {
    kNone,
    kCannotRead,  // stat, open or read failed: `error` is errno
    kNotRegular,  // a directory (`error` is EISDIR), FIFO, device or socket
    kTooLarge,    // more than the caller's limit; the bytes begun are kept
  } kind = kNone;
  int error = 0;
  std::string what;     // without an error: what the file is, for a message
  bool opened = false;  // a read failed rather than the open
};

// Reads a regular file whole, at most maxBytes of it, refusing anything else
// before it is opened, so that a FIFO or a device cannot make the program
// wait. `size` is the size of the whole file.
FileProblem ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::uint64_t& size);

// ReadWholeFile with the message "oquilane-make: cannot read PATH: WHY"
// written for every problem but kTooLarge, which sets tooLarge instead: the
// caller says what the file was too large for.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, bool& tooLarge,
                     std::ostream& err);
// The same for INPUT (at most 4 MiB), with the build's message for a file too
// large.
bool ReadInput(const std::string& path, std::string& text, std::ostream& err);

// A puzzle file as --print and --check read it: the header record and the
// acrostics a player is offered (at most puzzle::kMaxListedAcrostics), and
// the number of acrostics the file holds, all of them counted. Records are
// not checked here. The player takes no file without a whole header or with
// more than puzzle::kMaxAcrostics acrostics, and neither do the commands.
struct PuzzleFileBytes {
  std::string bytes;
  std::size_t acrostics = 0;
  bool hasHeader = false;
  bool TooLong() const;
};
FileProblem ReadPuzzleFile(const std::string& path, PuzzleFileBytes& file);

// A file that could not be written because another program held its
// writers' lock for longer than a writer waits: thrown by a command that
// cannot go on, and told by RunMake.
struct BusyFile {
  std::string name;
};
// "NAME: another program is writing this file; nothing was written." on
// `err`; answers kMakeBusy.
int ReportBusyFile(const std::string& name, std::ostream& err);

// UTF-8 decoding for messages and for the input's characters.
constexpr int32_t kNotUtf8 = -1;
// The code point that starts at `pos`, moving past it; kNotUtf8, moving one
// byte, for a byte that starts no well-formed UTF-8 character (overlong
// forms and surrogates included).
int32_t NextCodePoint(const std::string& s, std::size_t& pos);
bool IsControl(int32_t cp);
// "\xNN".
std::string HexByte(unsigned char b);

// A name, an argument or a value as a message may show it: UTF-8 characters
// as they are, control characters and bytes that are not UTF-8 as \xNN.
std::string Printable(const std::string& text);

}  // namespace oq::make
