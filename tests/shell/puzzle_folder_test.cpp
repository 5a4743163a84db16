// The player's folder, on a scratch tree of an installed prefix, a home and
// a folder to start in: where the folders are looked for, the user's folder
// made and filled on first use without ever writing over a file of its own,
// the folder the program started in whenever that one holds a puzzle file,
// and each failure told and met with the starting folder's own answer.
#include "shell/puzzle_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "support/faulty_files.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/windows.h"

namespace oq::shell {
namespace {

namespace fs = std::filesystem;
using oq::testing::Bytes;
using oq::testing::FaultyFiles;
using oq::testing::FileCall;
using oq::testing::FileCallInfo;
using oq::testing::ReadFileBytes;
using oq::testing::WriteFileBytes;

mode_t ModeOf(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UserFolderTest, XdgDataHomeCountsOnlyWhenAbsolute) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/oquilane"},
      {"/data/", "/home/u", "/data/oquilane"},
      {nullptr, "/home/u", "/home/u/.local/share/oquilane"},
      {"", "/home/u", "/home/u/.local/share/oquilane"},
      {"data", "/home/u", "/home/u/.local/share/oquilane"},
      {"~/data", "/home/u/", "/home/u/.local/share/oquilane"},
      {nullptr, nullptr, ""},
      {"", "", ""},
      {"data", "home", ""},
      {nullptr, "/", "/.local/share/oquilane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(UserFolderFrom(c.xdg, c.home), c.folder);
  }
}

class PuzzleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    collection_ = root_ / "prefix/share/oquilane";
    home_ = root_ / "home";
    user_ = home_ / ".local/share/oquilane";
    here_ = root_ / "here";
    for (const fs::path& folder : {collection_, home_, here_}) fs::create_directories(folder);
    fs::current_path(here_);
    // The installed files are read-only, as a package leaves them; beside
    // the puzzle files lie sources, a folder and a hidden file that match
    // but are no puzzle files.
    Install("CLASSICS.OQL", Bytes(2502 * 2, 'c'));
    Install("sea.oql", Bytes(2502 * 3, 's'));
    Install("classics.txt", Bytes(10, 't'));
    fs::create_directory(collection_ / "FOLDER.OQL");
    Install(".HIDDEN.OQL", Bytes(2502, 'h'));

    platform::Crt().Reset();
    tui::InitKeysAndMouse();
    tui::InitWindows();
    tui::PrepareFooter();
    tui::keyProc = [this](uint8_t&) { messages_.push_back(console_.Bytes(1, 13, 80)); };
  }
  void TearDown() override { tui::InitKeysAndMouse(); }

  void Install(const std::string& name, const Bytes& bytes) {
    const fs::path path = collection_ / name;
    WriteFileBytes(path, bytes);
    ::chmod(path.c_str(), 0444);
  }
  PuzzleFolders Folders() const { return {collection_.string(), user_.string()}; }

  // Plays with a player that notes where it ran and what it found there; a
  // key is there for a message, should one come. Answers the message's
  // text, or "" when there was none.
  std::string Play(PuzzleFolders folders) {
    playedIn_.clear();
    messages_.clear();
    console_.Char(' ', at_ += 100);
    PlayInPuzzleFolder([this] { playedIn_ = fs::current_path(); }, folders);
    EXPECT_EQ(fs::current_path(), here_) << "not back where it started";
    if (messages_.empty()) return "";
    EXPECT_EQ(messages_.size(), 1u);
    const std::string& row = messages_[0];
    const std::size_t start = row.find(" The");
    const std::size_t end = row.find(". ", start);
    if (start == std::string::npos || end == std::string::npos) return "<" + row + ">";
    return row.substr(start, end + 2 - start);
  }
  static std::string Message(const std::string& why) {
    return " The puzzle files cannot be copied: " + why + ". ";
  }

  oq::testing::ScratchDir scratch_;
  platform::HeadlessConsole console_;
  fs::path root_, collection_, home_, user_, here_;
  fs::path playedIn_;
  std::vector<std::string> messages_;
  int64_t at_ = 0;
};

TEST_F(PuzzleFolderTest, CollectionIsFoundFromTheProgramsFolder) {
  EXPECT_EQ(std::string(kCollectionFromProgram), "../share/oquilane");
  fs::create_directories(root_ / "prefix/games");
  EXPECT_EQ(CollectionFolderFor((root_ / "prefix/games/oquilane").string()), collection_.string());
  EXPECT_EQ(CollectionFolderFor((root_ / "prefix/bin/oquilane-play").string()), collection_.string());
  // A program in its build tree, or with nothing installed beside it.
  EXPECT_EQ(CollectionFolderFor((root_ / "prefix/src/shell/oquilane").string()), "");
  EXPECT_EQ(CollectionFolderFor((root_ / "other/games/oquilane").string()), "");
}

TEST_F(PuzzleFolderTest, FirstPlayMakesTheUserFolderWithWritableCopies) {
  // The copies are 0644 whatever the installed files' mode and the umask.
  const mode_t umask = ::umask(077);
  EXPECT_EQ(Play(Folders()), "");
  ::umask(umask);
  EXPECT_EQ(playedIn_, user_);
  EXPECT_EQ(NamesIn(user_), (std::vector<std::string>{"CLASSICS.OQL", "sea.oql"}));
  for (const char* name : {"CLASSICS.OQL", "sea.oql"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(user_ / name), ReadFileBytes(collection_ / name));
    EXPECT_EQ(ModeOf(user_ / name), 0644u);
    EXPECT_EQ(ModeOf(collection_ / name), 0444u);
  }
  // The folders it made are the user's alone; HOME was there already.
  for (const fs::path& made : {home_ / ".local", home_ / ".local/share", user_})
    EXPECT_EQ(ModeOf(made), 0700u) << made;

  // Once there, the copies are played where they are.
  EXPECT_EQ(Play(Folders()), "");
  EXPECT_EQ(playedIn_, user_);
}

TEST_F(PuzzleFolderTest, NeverWritesOverTheUsersFilesAndAddsWhatANewerCollectionBrings) {
  fs::create_directories(user_);
  const Bytes own(2502 * 2, 'o');
  WriteFileBytes(user_ / "classics.oql", own);  // the same name in another case
  EXPECT_EQ(Play(Folders()), "");
  EXPECT_EQ(NamesIn(user_), (std::vector<std::string>{"classics.oql", "sea.oql"}));
  EXPECT_EQ(ReadFileBytes(user_ / "classics.oql"), own);

  const Bytes saved(2502 * 3, 'p');
  WriteFileBytes(user_ / "sea.oql", saved);
  Install("NOVELS.OQL", Bytes(2502 * 2, 'n'));
  EXPECT_EQ(Play(Folders()), "");
  EXPECT_EQ(NamesIn(user_), (std::vector<std::string>{"NOVELS.OQL", "classics.oql", "sea.oql"}));
  EXPECT_EQ(ReadFileBytes(user_ / "sea.oql"), saved);
  EXPECT_EQ(ReadFileBytes(user_ / "classics.oql"), own);
}

TEST_F(PuzzleFolderTest, PlaysWhereItStartedWhenThatHoldsAPuzzleFileOrNothingIsInstalled) {
  struct Case {
    const char* what;
    bool puzzleHere;
    bool installed;
  };
  const Case cases[] = {
      {"a puzzle file here", true, true},
      {"nothing installed", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.puzzleHere) WriteFileBytes(here_ / "mine.oql", Bytes(2502, 'm'));
    PuzzleFolders folders = Folders();
    if (!c.installed) folders.collection.clear();
    EXPECT_EQ(Play(folders), "");
    EXPECT_EQ(playedIn_, here_);
    EXPECT_FALSE(fs::exists(home_ / ".local"));
    fs::remove(here_ / "mine.oql");
  }
}

TEST_F(PuzzleFolderTest, AFailureIsToldAndTheStartingFolderAnswers) {
  struct Case {
    const char* what;
    std::function<void(PuzzleFolders&)> prepare;
    std::function<int(const FileCallInfo&)> fail;
    const char* why;
  };
  // The copies are named within the user's folder, the installed files by
  // their whole path.
  const auto copyIn = [](FileCall call, int err) {
    return [call, err](const FileCallInfo& info) {
      return info.call == call && info.name.find('/') == std::string::npos ? err : 0;
    };
  };
  const Case cases[] = {
      {"a file in the folder's way", [this](PuzzleFolders&) { WriteFileBytes(home_ / ".local", Bytes(1, 'x')); },
       nullptr, "a file stands where a folder should be"},
      {"no home", [](PuzzleFolders& f) { f.user.clear(); }, nullptr, "HOME names no folder"},
      {"a full disk", nullptr, copyIn(FileCall::kWrite, ENOSPC), "there is no room on the disk"},
      {"a file-size limit", nullptr, copyIn(FileCall::kWrite, EFBIG), "a file would be too large"},
      {"a read-only disk", nullptr, copyIn(FileCall::kCreate, EROFS), "the folder may not be written"},
      {"a failing rename", nullptr, copyIn(FileCall::kRename, EIO), "the disk reported an error"},
      {"an unreadable installed file",
       nullptr,
       [](const FileCallInfo& info) {
         return info.call == FileCall::kRead && info.name.find("/share/oquilane/") != std::string::npos ? EIO : 0;
       },
       "the installed files cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PuzzleFolders folders = Folders();
    if (c.prepare) c.prepare(folders);
    FaultyFiles faults;
    faults.failWhen = c.fail;
    EXPECT_EQ(Play(folders), Message(c.why));
    EXPECT_EQ(playedIn_, here_);
    // No copy begun is left behind, under its own name or another.
    EXPECT_EQ(NamesIn(user_), std::vector<std::string>{});
    std::error_code ignored;
    fs::remove_all(home_ / ".local", ignored);
  }
}

TEST_F(PuzzleFolderTest, AFailureAfterSomeCopiesPlaysThoseAndTriesAgainNextTime) {
  fs::create_directories(user_);
  WriteFileBytes(user_ / "CLASSICS.OQL", Bytes(2502 * 2, 'o'));
  {
    FaultyFiles faults;
    faults.failWhen = [](const FileCallInfo& info) { return info.call == FileCall::kWrite ? ENOSPC : 0; };
    EXPECT_EQ(Play(Folders()), Message("there is no room on the disk"));
  }
  EXPECT_EQ(playedIn_, user_);
  EXPECT_EQ(NamesIn(user_), std::vector<std::string>{"CLASSICS.OQL"});
  EXPECT_EQ(Play(Folders()), "");
  EXPECT_EQ(NamesIn(user_), (std::vector<std::string>{"CLASSICS.OQL", "sea.oql"}));
}

TEST_F(PuzzleFolderTest, TheStartingFolderComesBackWhenThePlayerEndsTheRun) {
  EXPECT_THROW(PlayInPuzzleFolder([] { throw std::runtime_error("runtime error"); }, Folders()),
               std::runtime_error);
  EXPECT_EQ(fs::current_path(), here_);
}

}  // namespace
}  // namespace oq::shell
