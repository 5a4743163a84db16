// The file is opened without waiting, so that a FIFO or a terminal given as
// the puzzle file is refused instead of holding the program, and every
// record is checked before a command sees it: these files come from anywhere.
#include "creator/make_puzzle_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "creator/make_commands.h"
#include "creator/make_input.h"
#include "platform/file_ops.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"

namespace oq::creator {

namespace {

// Far more than a file's acrostics, and still an int.
constexpr std::size_t kMaxNumberDigits = 9;

// Owns the descriptor for the length of a scope, so each early return in ForEachAcrostic closes
// it. Copying is deleted because two owners would close the same descriptor twice.
class OpenedFile {
 public:
  // O_NOCTTY keeps a terminal from becoming the controlling one. A failed open leaves fd_
  // negative, which IsOpen and the destructor test.
  explicit OpenedFile(const std::string& path)
      : fd_(platform::TheFileOps().Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0)) {}
  ~OpenedFile() {
    if (fd_ >= 0) platform::TheFileOps().Close(fd_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  bool Stat(struct stat& st) const { return platform::TheFileOps().Stat(fd_, &st) == 0; }
  // Record n whole, or false with errno set (0 for a record cut short).
  bool ReadRecord(long n, puzzle::AcrosticBytes& bytes) const {
    platform::FileOps& ops = platform::TheFileOps();
    // Both factors are widened before multiplying, so the product is not limited to the range of
    // long.
    const auto offset = static_cast<off_t>(n) * static_cast<off_t>(bytes.size());
    if (ops.Seek(fd_, offset) != offset) return false;
    std::size_t got = 0;
    // A read may deliver less than was asked for, so the loop continues at got until the record is
    // full; an interrupted read is repeated with got unchanged.
    while (got < bytes.size()) {
      const ssize_t part = ops.Read(fd_, bytes.data() + got, bytes.size() - got);
      if (part < 0 && errno == EINTR) continue;
      if (part <= 0) {
        // End of file does not set errno, so it is zeroed here; ReadFailure then reports a
        // shortened file, not some stale error.
        if (part == 0) errno = 0;
        return false;
      }
      got += static_cast<std::size_t>(part);
    }
    return true;
  }

 private:
  int fd_;
};

std::string ReadFailure() { return errno == 0 ? "the file is shorter than it was" : std::strerror(errno); }

}  // namespace

// Problems with the file itself return 1 before use is called. A bad number or record is reported
// and skipped, the rest still run, and the result is 1. Numbers are handled in the order given,
// duplicates included.
int ForEachAcrostic(const std::string& path, const std::vector<int>& numbers, std::ostream& err,
                    const std::function<void(const ChosenAcrostic&)>& use) {
  const std::string where = std::string(kMakeProgram) + ": " + Printable(path) + ": ";
  OpenedFile file(path);
  if (!file.IsOpen()) {
    err << where << "cannot open: " << std::strerror(errno) << "\n";
    return 1;
  }
  struct stat st {};
  // The open descriptor is examined, not the path, so the check and the later reads concern the
  // same file.
  if (!file.Stat(st) || !S_ISREG(st.st_mode)) {
    err << where << "not a puzzle file (not an ordinary file)\n";
    return 1;
  }
  constexpr auto kRecord = static_cast<off_t>(puzzle::format::kAcrosticSize);
  // Division drops an incomplete record at the end: a file two and a half records long gives 2,
  // hence one acrostic after record 0.
  const off_t records = st.st_size / kRecord;
  puzzle::AcrosticBytes bytes{};
  if (records < 1 || !file.ReadRecord(0, bytes)) {
    err << where << "not a puzzle file (shorter than one record of " << kRecord << " bytes)\n";
    return 1;
  }
  const std::string author = puzzle::DecodeAcrostic(bytes.data()).description.str();
  // The acrostics a player is offered; records beyond them are no puzzle.
  const int count = static_cast<int>(std::min<off_t>(records - 1, puzzle::kMaxListedAcrostics));

  std::vector<int> chosen = numbers;
  if (chosen.empty()) {
    if (count == 0) {
      err << where << "holds no acrostic\n";
      return 1;
    }
    for (int n = 1; n <= count; ++n) chosen.push_back(n);
  }

  bool every = true;
  for (int n : chosen) {
    // Refusing 0 matters because record 0 holds the author's name, not an acrostic.
    if (n < 1 || n > count) {
      err << where << "there is no acrostic " << n << " (the file holds " << count << ")\n";
      every = false;
      continue;
    }
    if (!file.ReadRecord(n, bytes)) {
      err << where << "acrostic " << n << " cannot be read: " << ReadFailure() << "\n";
      every = false;
      continue;
    }
    const puzzle::AcrosticRecord record = puzzle::DecodeAcrostic(bytes.data());
    const puzzle::RecordCheck check = puzzle::CheckAcrostic(record);
    if (!check.ok()) {
      err << where << "acrostic " << n << " is damaged (" << check.Reason() << "); skipped\n";
      every = false;
      continue;
    }
    use({record, author, n, count});
  }
  return every ? 0 : 1;
}

// On false, number is left as it was. Signs and spaces are refused along with letters.
bool ParseAcrosticNumber(const std::string& text, int& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Leading zeros go before the length test, so "0000000012" gives 12 despite its ten characters.
  // "000" gives 0, which ForEachAcrostic then refuses as out of range.
  const std::size_t lead = text.find_first_not_of('0');
  const std::string digits = lead == std::string::npos ? "0" : text.substr(lead);
  if (digits.size() > kMaxNumberDigits) return false;
  number = std::stoi(digits);
  return true;
}

}  // namespace oq::creator
