// oquilane-make's shared helpers: the one reader of its files and the form
// in which its messages show names and values.
#include "make/make_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <ostream>

#include "make/make_commands.h"
#include "make/make_input.h"
#include "platform/files/file_ops.h"
#include "platform/utf8.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_format.h"

namespace oq::make {

namespace {

// Far beyond 200 acrostics of full-length values; keeps a wrong INPUT (a
// disk image, a device) from being read into memory whole.
constexpr std::size_t kMaxInputBytes = 4 * 1024 * 1024;

// What a file that is not a regular one is, for the message that refuses it.
const char* KindOfFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

// Anything but a regular file is refused before it is opened, and opened
// without waiting, so that a FIFO with no writer or a terminal cannot make the
// program hang; the kind is checked again on the open file in case the name
// changed hands in between. Asking for the kind by name is a name query, as
// the directory search's are; everything from the open on is a file call.
FileProblem ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::uint64_t& size) {
  FileProblem problem;
  const auto fail = [&problem](FileProblem::Kind kind, int error, std::string what) {
    problem.kind = kind;
    problem.error = error;
    problem.what = std::move(what);
    return problem;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(FileProblem::kCannotRead, errno, "");
  if (S_ISDIR(st.st_mode)) return fail(FileProblem::kNotRegular, EISDIR, "");
  if (!S_ISREG(st.st_mode))
    return fail(FileProblem::kNotRegular, 0, std::string(KindOfFile(st.st_mode)) + ", not a text file");

  platform::FileOps& ops = platform::TheFileOps();
  const int fd = ops.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return fail(FileProblem::kCannotRead, errno, "");
  problem.opened = true;
  if (ops.Stat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ops.Close(fd);
    return fail(FileProblem::kNotRegular, 0, "not a regular file");
  }
  size = static_cast<std::uint64_t>(st.st_size);
  // Room for all at once: a word list grown chunk by chunk is copied and
  // faulted in again at every doubling.
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes)) + 1);
  char chunk[65536];
  for (;;) {
    const std::size_t room = maxBytes + 1 - std::min(bytes.size(), maxBytes);
    const ssize_t n = ops.Read(fd, chunk, std::min(sizeof chunk, room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ops.Close(fd);
      return fail(FileProblem::kCannotRead, error, "");
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) {
      ops.Close(fd);
      return fail(FileProblem::kTooLarge, 0, "");
    }
  }
  ops.Close(fd);
  return problem;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, bool& tooLarge,
                     std::ostream& err) {
  std::uint64_t size = 0;
  const FileProblem problem = ReadWholeFile(path, maxBytes, text, size);
  tooLarge = problem.kind == FileProblem::kTooLarge;
  if (problem.kind == FileProblem::kNone || tooLarge) return problem.kind == FileProblem::kNone;
  err << kMakeProgram << ": cannot read " << Printable(path) << ": ";
  err << (problem.error != 0 ? std::strerror(problem.error) : problem.what) << "\n";
  return false;
}

bool ReadInput(const std::string& path, std::string& text, std::ostream& err) {
  bool tooLarge = false;
  if (ReadRegularFile(path, kMaxInputBytes, text, tooLarge, err)) return true;
  if (tooLarge) {
    // A program or a disk image is far more likely than 4 MiB of text, and
    // the message should say so, as it would for a smaller one.
    const std::string notText = NotTextProblem(text);
    err << Printable(path) << ": " << (notText.empty() ? "too large for an input file (more than 4 MiB)" : notText)
        << "\n";
  }
  return false;
}

// Only the records a player is offered are read; a larger file is counted
// from its size.
FileProblem ReadPuzzleFile(const std::string& path, PuzzleFileBytes& file) {
  constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
  constexpr std::size_t kOffered = (1 + static_cast<std::size_t>(puzzle::kMaxListedAcrostics)) * kRecord;
  file = PuzzleFileBytes();
  std::uint64_t size = 0;
  FileProblem problem = ReadWholeFile(path, kOffered, file.bytes, size);
  std::uint64_t whole = file.bytes.size();
  if (problem.kind == FileProblem::kTooLarge) {
    problem = FileProblem();
    file.bytes.resize(kOffered);
    whole = std::max<std::uint64_t>(size, whole);
  }
  if (problem.kind != FileProblem::kNone) return problem;
  const std::uint64_t records = whole / kRecord;
  file.hasHeader = records >= 1;
  file.acrostics = records >= 1 ? static_cast<std::size_t>(records - 1) : 0;
  return problem;
}

bool PuzzleFileBytes::TooLong() const { return acrostics > static_cast<std::size_t>(puzzle::kMaxAcrostics); }

int ReportBusyFile(const std::string& name, std::ostream& err) {
  err << Printable(name) << ": another program is writing this file; nothing was written.\n";
  return kMakeBusy;
}

int32_t NextCodePoint(const std::string& s, std::size_t& pos) {
  const auto c = platform::DecodeUtf8(reinterpret_cast<const unsigned char*>(s.data()) + pos, s.size() - pos);
  if (c.status != platform::Utf8Char::kChar) {
    ++pos;
    return kNotUtf8;
  }
  pos += c.length;
  return static_cast<int32_t>(c.value);
}

bool IsControl(int32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

std::string HexByte(unsigned char b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  return buf;
}

std::string Printable(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const int32_t cp = NextCodePoint(text, pos);
    if (cp != kNotUtf8 && !IsControl(cp)) {
      out.append(text, start, pos - start);
      continue;
    }
    for (std::size_t i = start; i < pos; ++i) out += HexByte(static_cast<unsigned char>(text[i]));
  }
  return out;
}

}  // namespace oq::make
