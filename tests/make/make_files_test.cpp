// oquilane-make's one reader of files: every file a command reads goes
// through the program's file calls, so the fault-injecting decorator reaches
// the tool as it reaches the creator, and a read that fails there is refused
// with the system's reason and leaves no descriptor open.
#include "make/make_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "make/make_tool.h"
#include "support/faulty_files.h"
#include "support/scratch_dir.h"

namespace oq::make {
namespace {

using oq::testing::Bytes;
using oq::testing::FileCall;
using oq::testing::FileCallInfo;

const char kInput[] =
    "author: Jo Quill\n"
    "\n"
    "quotation: A stitch in time saves nine men\n"
    "description: An old saying\n"
    "phrase: proverbs\n"
    "sentence: form a word for old sayings.\n";

class MakeFiles : public oq::testing::ScratchDirTest {
 protected:
  static void WriteText(const std::string& name, const std::string& text) {
    WriteBytes(name, Bytes(text.begin(), text.end()));
  }
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunMake(args, out_, err_);
  }
  std::string Err() const { return err_.str(); }

 private:
  std::ostringstream out_, err_;
};

TEST_F(MakeFiles, AReadThatFailsIsRefusedByEveryCommandThatReads) {
  WriteText("in.txt", kInput);
  WriteText("words.txt", "A\nSTITCH\nIN\nTIME\nSAVES\nNINE\nMEN\n");
  ASSERT_EQ(Run({"in.txt", "PUZ"}), 0) << Err();

  const std::string eio = std::strerror(EIO);
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string failing;  // the file whose reads fail
    std::string message;
  } cases[] = {
      {"build", {"in.txt", "NEW"}, "in.txt", "oquilane-make: cannot read in.txt: " + eio + "\n"},
      {"check of an input", {"--check", "--words", "words.txt", "in.txt"}, "in.txt",
       "oquilane-make: cannot read in.txt: " + eio + "\n"},
      {"check of a puzzle file", {"--check", "--words", "words.txt", "PUZ.OQL"}, "PUZ.OQL",
       "oquilane-make: cannot read PUZ.OQL: " + eio + "\n"},
      {"check's word list", {"--check", "--words", "words.txt", "in.txt"}, "words.txt",
       "oquilane-make: cannot read words.txt: " + eio + "\n"},
      {"print", {"--print", "PUZ.OQL"}, "PUZ.OQL", "oquilane-make: PUZ.OQL: cannot read: " + eio + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    oq::testing::FaultyFiles files;
    files.failWhen = [&](const FileCallInfo& call) {
      return call.call == FileCall::kRead && call.name == c.failing ? EIO : 0;
    };
    EXPECT_NE(Run(c.args), 0);
    EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
    EXPECT_FALSE(files.Failures().empty()) << "no read of " << c.failing << " went through the file calls";
    int opens = 0, closes = 0;
    for (const FileCallInfo& call : files.Log()) {
      if (call.name != c.failing) continue;
      opens += call.call == FileCall::kOpen;
      closes += call.call == FileCall::kClose;
    }
    EXPECT_EQ(opens, closes);
  }
}

// --print and --check take a puzzle file the same way: a torn last record is
// no acrostic for either, and neither counts it.
TEST_F(MakeFiles, APuzzleFileIsReadAsThePlayerListsIt) {
  WriteText("in.txt", kInput);
  ASSERT_EQ(Run({"in.txt", "PUZ"}), 0) << Err();
  Bytes file = ReadBytes("PUZ.OQL");
  file.resize(file.size() + 100, 0xAA);
  WriteBytes("TORN.OQL", file);

  PuzzleFileBytes read;
  ASSERT_EQ(ReadPuzzleFile("TORN.OQL", read).kind, FileProblem::kNone);
  EXPECT_TRUE(read.hasHeader);
  EXPECT_EQ(read.acrostics, 1u);
  EXPECT_EQ(Run({"--print", "TORN.OQL", "2"}), 1);
  EXPECT_NE(Err().find("there is no acrostic 2 (the file holds 1)"), std::string::npos) << Err();
}

// What the player refuses as a whole, --print and --check refuse too: more
// acrostics than a puzzle file holds (a sparse file of 2 GB costs nothing on
// disk), and a FIFO, which is refused before anything waits for its writer.
TEST_F(MakeFiles, NoPuzzleFileIsPrintedOrChecked) {
  WriteText("in.txt", kInput);
  WriteText("words.txt", "A\nSTITCH\n");
  ASSERT_EQ(Run({"in.txt", "PUZ"}), 0) << Err();
  const Bytes sound = ReadBytes("PUZ.OQL");
  const std::size_t record = sound.size() / 2;
  WriteBytes("LONG.OQL", sound);
  std::filesystem::resize_file("LONG.OQL", 202 * record);
  WriteBytes("HUGE.OQL", sound);
  std::filesystem::resize_file("HUGE.OQL", std::uintmax_t{2} << 30);
  ASSERT_EQ(::mkfifo("PIPE.OQL", 0600), 0);
  for (const char* name : {"LONG.OQL", "HUGE.OQL"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({"--print", name}), 1);
    EXPECT_EQ(Err(), std::string("oquilane-make: ") + name + ": not a puzzle file (more than 200 acrostics)\n");
    EXPECT_EQ(Run({"--check", "--words", "words.txt", name}), 1);
    EXPECT_EQ(Err(), std::string("oquilane-make: ") + name + ": not a puzzle file (more than 200 acrostics)\n");
  }
  EXPECT_EQ(Run({"--print", "PIPE.OQL"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: PIPE.OQL: not a puzzle file (not an ordinary file)\n");
}

}  // namespace
}  // namespace oq::make
