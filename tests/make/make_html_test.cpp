// oquilane-make --export html: the digests the page's policy is made of, the
// data the page plays (the worked example's, byte 0, the key positions are
// kept under), a hostile record that changes nothing of the page but its
// data, the files the command writes and refuses, a write that fails; and
// the page's rules under node over the cases the game's rules play. The
// pages in a real browser are make_html_browser_test.cpp's.
#include "make/make_html.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "make/make_digest.h"
#include "make/make_page_assets.h"
#include "make_run.h"
#include "puzzle/sample_records.h"
#include "support/faulty_files.h"
#include "support/record_files.h"

namespace oq::make {
namespace {

using oq::testing::Bytes;
using oq::testing::PuzzleFileOf;

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PageDigest, Sha256AndBase64AsTheirStandardsGiveThem) {
  const struct {
    std::string text;
    const char* hex;
  } sha[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the padding takes a block of its own.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : sha) EXPECT_EQ(Hex(Sha256(c.text)), c.hex) << c.text.size() << " bytes";
  const char* base64[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                             {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="}};
  for (const auto& c : base64) EXPECT_EQ(Base64(std::string(c[0])), c[1]) << c[0];
  EXPECT_EQ(Base64(Sha256("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

// The text between `open` and the next `close` after it, from `from` on.
std::string Between(const std::string& page, const std::string& open, const std::string& close,
                    std::size_t from = 0) {
  const std::size_t start = page.find(open, from);
  if (start == std::string::npos) return "";
  const std::size_t end = page.find(close, start + open.size());
  return end == std::string::npos ? "" : page.substr(start + open.size(), end - start - open.size());
}

constexpr const char kDataOpen[] = "<script type=\"application/json\" id=\"acrostics\">";

// The page with its data element emptied: what no record can change.
std::string Frame(const std::string& page) {
  const std::size_t start = page.find(kDataOpen);
  const std::size_t end = page.find("</script>", start);
  return page.substr(0, start) + page.substr(end);
}

class HtmlExport : public testing::MakeRunTest {};

TEST_F(HtmlExport, ThePolicyAllowsTheInlineScriptAndStyleAndNothingElse) {
  const std::string page =
      HtmlPage("SET", "Someone", {{oq::testing::MakeAcrostic({"A B", "B A", "AB "}, "A CLUE", "SAY IT."), 1}});
  const std::string policy = Between(page, "<meta http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  const std::string script = Between(page, "<script>", "</script>");
  const std::string style = Between(page, "<style>", "</style>");
  EXPECT_EQ(script, PageScript());
  EXPECT_EQ(style, PageStyle());
  EXPECT_EQ(policy, "default-src 'none'; script-src 'sha256-" + Base64(Sha256(script)) + "'; style-src 'sha256-" +
                        Base64(Sha256(style)) + "'; img-src data:; base-uri 'none'; form-action 'none'");
  // One script to run and the data beside it; nothing named elsewhere.
  std::size_t scripts = 0;
  for (std::size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 2u);
  for (const char* outside : {"src=", "http:", "https:", "url(", "@import", "fetch(", "XMLHttpRequest"})
    EXPECT_EQ(Frame(page).find(outside), std::string::npos) << outside;
  EXPECT_NE(page.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos);
}

TEST_F(HtmlExport, TheDataOfTheWorkedExample) {
  MakeStitch();
  const Bytes bytes = ReadBytes("STITCH.OQL");
  const puzzle::AcrosticRecord record = puzzle::DecodeAcrostic(bytes.data() + puzzle::format::kAcrosticSize);
  EXPECT_EQ(PageData("STITCH", "Jo Quill", {{record, 1}}),
            "{\"title\":\"STITCH\",\"author\":\"Jo Quill\",\"acrostics\":[\n"
            "{\"number\":1,\"key\":\"" + PositionKey(record, "Jo Quill") +
                "\",\"clue\":\"An old saying\","
                "\"sentence\":\"form a word for old sayings.\",\"phrase\":\"PROVERBS\",\"columns\":11,"
                "\"grid\":[\"A STITCH IN\",\" TIME SAVES\",\" NINE MEN  \"],"
                "\"pools\":[\"PTSNETMARBS\",\"ROITEVSHNIS\",\"ANIMIECEVEN\"]}]}");
}

// Byte 0 shows as a space on the screen, but it is a character of its own to
// place; a blank square is the one space.
TEST_F(HtmlExport, EveryByteOfACellIsACharacterOfItsOwn) {
  puzzle::AcrosticRecord record = oq::testing::MakeAcrostic({"A B", "B A", "AB "});
  record.cell(1, 1).answer = 0;
  record.cell(2, 5).answer = 0;
  record.cell(3, 6).answer = 219;
  const std::string data = PageData("SET", "Someone", {{record, 1}});
  EXPECT_NE(data.find("\"grid\":[\"\\u0000 B\""), std::string::npos) << data;
  EXPECT_NE(data.find("\"pools\":[\"" + std::string(1, static_cast<char>(record.cell(1, 5).answer)) + "\\u0000"),
            std::string::npos)
      << data;
  EXPECT_NE(data.find("\xE2\x96\x88"), std::string::npos) << "219, the block, as U+2588";
}

TEST_F(HtmlExport, PositionsAreKeptUnderTheAcrosticsOwnName) {
  const puzzle::AcrosticRecord made = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"}, "A CLUE");
  puzzle::AcrosticRecord played = made;
  played.cell(1, 1).shown = 'O';
  played.cell(1, 1).origin = 6;
  played.cell(1, 6).shown = ' ';
  played.cell(2, 5).highlight = 1;
  const std::string key = PositionKey(made, "Someone");
  EXPECT_EQ(key.size(), std::string("oquilane:").size() + 32);
  EXPECT_EQ(key.rfind("oquilane:", 0), 0u);
  EXPECT_EQ(PositionKey(played, "Someone"), key);
  puzzle::AcrosticRecord other = made;
  other.description = "ANOTHER CLUE";
  EXPECT_NE(PositionKey(other, "Someone"), key);
  EXPECT_NE(PositionKey(made, "Someone Else"), key);
}

// Every byte a record check lets through, in the texts, the author's name,
// the grid and the pools, changes only the data element, whose text holds
// nothing that could end it or start markup.
TEST_F(HtmlExport, AHostileRecordChangesNothingButTheData) {
  std::string wild = "</script><script>alert(1)</script><!-- & \xE2\x80\xA8 \"' ]]>";
  for (int i = 0; wild.size() < 50; ++i) wild += static_cast<char>(i * 37 % 256);
  const puzzle::AcrosticRecord hostile = testing::HostileAcrostic(wild);
  const std::string page = HtmlPage("wild", wild.substr(0, 50), {{hostile, 1}});
  const std::string tame = HtmlPage("wild", "Someone", {{oq::testing::MakeAcrostic({"A B", "B A", "AB "}), 1}});
  EXPECT_EQ(Frame(page), Frame(tame));
  const std::string data = Between(page, kDataOpen, "</script>");
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(data, PageData("wild", wild.substr(0, 50), {{hostile, 1}}));
  for (char c : data) {
    EXPECT_TRUE(c != '<' && c != '>' && c != '&') << "markup character " << c;
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << "control byte " << int(c);
  }
  EXPECT_EQ(data.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(data.find("\xE2\x80\xA9"), std::string::npos);
  EXPECT_NE(data.find("\\u003c/script\\u003e"), std::string::npos);
}

// A whole puzzle file of the game's on one page stays small enough to send
// as one file: under 100 kB before any compression.
TEST_F(HtmlExport, APageOfAWholeShippedFileIsUnder100kB) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(OQ_BINARY_DIR) + "/data")) {
    if (entry.path().extension() != ".OQL") continue;
    ++files;
    const std::string file = entry.path().string();
    ASSERT_EQ(Make({"--export", "html", file}), 0) << Err();
    const std::string page = HtmlFileName(file);
    EXPECT_LT(std::filesystem::file_size(page), 100000u) << page;
  }
  EXPECT_GT(files, 0) << "the build makes the puzzle files";
}

TEST(HtmlFileName, IsThePuzzleFilesName) {
  const char* cases[][3] = {
      {"CLASSICS.OQL", "CLASSICS.html", "CLASSICS"},
      {"/usr/share/oquilane/SEA.OQL", "SEA.html", "SEA"},
      {"my.set.oql", "my.set.html", "my.set"},
      {"dir.d/NOEXT", "NOEXT.html", "NOEXT"},
      {".OQL", ".OQL.html", ".OQL"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HtmlFileName(c[0]), c[1]) << c[0];
    EXPECT_EQ(PuzzleTitle(c[0]), c[2]) << c[0];
  }
}

TEST_F(HtmlExport, WritesOnePageOfTheAcrosticsAskedForAndSkipsTheDamaged) {
  const puzzle::AcrosticRecord first = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"}, "FIRST CLUE");
  puzzle::AcrosticRecord damaged = first;
  damaged.rows = 7;
  const puzzle::AcrosticRecord third = oq::testing::MakeAcrostic({"THREE", "ROWS ", "HERE!", "FOUR "}, "THIRD CLUE");
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {first, damaged, third}));
  std::filesystem::create_directory("web");
  WriteBytes("web/set.html", Bytes{'o', 'l', 'd'});

  EXPECT_EQ(Make({"--export", "html", "set.OQL", "-o", "web"}), 1);
  EXPECT_EQ(Out(), "wrote web/set.html\n");
  EXPECT_EQ(Err(), "oquilane-make: set.OQL: acrostic 2 is damaged (the number of rows is not 3 or 4); skipped\n");
  EXPECT_EQ(TextOf("web/set.html"), HtmlPage("set", "Someone", {{first, 1}, {third, 3}}));

  // In the order given, into the current folder; a number the file does not
  // hold is reported and the page holds the others.
  EXPECT_EQ(Make({"--export", "html", "set.OQL", "3", "9", "01"}), 1);
  EXPECT_EQ(Out(), "wrote set.html\n");
  EXPECT_EQ(Err(), "oquilane-make: set.OQL: there is no acrostic 9 (the file holds 3)\n");
  EXPECT_EQ(TextOf("set.html"), HtmlPage("set", "Someone", {{third, 3}, {first, 1}}));
  EXPECT_EQ(Make({"--export", "html", "set.OQL", "3"}), 0) << Err();

  // Nothing left to show: no page at all.
  std::filesystem::remove("set.html");
  EXPECT_EQ(Make({"--export", "html", "set.OQL", "2", "4"}), 1);
  EXPECT_EQ(Out(), "");
  EXPECT_FALSE(Exists("set.html"));
  WriteBytes("header.OQL", PuzzleFileOf("Nobody", {}));
  EXPECT_EQ(Make({"--export", "html", "header.OQL"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: header.OQL: holds no acrostic\n");
  EXPECT_FALSE(Exists("header.html"));

  // A folder that is not there yet is made for the page, as for JPZ files,
  // but not for a run that writes nothing.
  EXPECT_EQ(Make({"--export", "html", "set.OQL", "2", "-o", "none"}), 1);
  EXPECT_FALSE(Exists("none"));
  EXPECT_EQ(Make({"--export", "html", "set.OQL", "3", "-o", "new"}), 0) << Err();
  EXPECT_EQ(Out(), "wrote new/set.html\n");
  EXPECT_EQ(TextOf("new/set.html"), HtmlPage("set", "Someone", {{third, 3}}));
}

TEST_F(HtmlExport, AWriteThatFailsLeavesNoPartOfThePage) {
  const puzzle::AcrosticRecord one = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"});
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {one, one}));
  WriteBytes("set.html", Bytes{'o', 'l', 'd'});
  for (const int error : {ENOSPC, EACCES}) {
    SCOPED_TRACE(error);
    oq::testing::FaultyFiles files;
    files.failWhen = [&](const oq::testing::FileCallInfo& call) {
      return call.call == oq::testing::FileCall::kWrite ? error : 0;
    };
    EXPECT_EQ(Make({"--export", "html", "set.OQL"}), error == ENOSPC ? 101 : 5);
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(Err(), error == ENOSPC ? "oquilane-make: set.html could not be written: there is no room on the disk\n"
                                       "Runtime error 101 at 0006:0020.\n"
                                     : "oquilane-make: set.html could not be written: this file may not be written\n"
                                       "Runtime error 5 at 0006:0020.\n");
    EXPECT_EQ(TextOf("set.html"), "old");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"set.OQL", "set.html"}));
  }
}

TEST_F(HtmlExport, ArgumentsItCannotTakeAreUsageErrors) {
  MakeStitch();
  ExpectUsageErrors(
      {
          {{"--export", "html"}, "which puzzle file?"},
          {{"--export", "html", "STITCH.OQL", "one"}, "\"one\" is not an acrostic number"},
          {{"--export", "html", "STITCH.OQL", "-o"}, "-o needs a folder"},
          {{"--export", "html", "STITCH.OQL", "--solution"}, "unknown option --solution"},
      },
      "--export jpz|html PUZZLE.OQL [N...] [-o DIR]");
  EXPECT_FALSE(Exists("STITCH.html"));
}

// --- The page's rules under node ---

bool HaveNode() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// Runs `command` in the scratch folder; its exit status, with what it
// printed in `output`.
int RunCommand(const std::string& command, std::string& output) {
  const int status = std::system((command + " >run.txt 2>&1").c_str());
  output = TextOf("run.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PageRules, PlayTheCasesTheGamesRulesPlay) {
  if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  oq::testing::ScratchDir scratch;
  std::string output;
  const int status =
      RunCommand("node --test " + std::string(OQ_SOURCE_DIR) + "/tests/make/web/rules_test.mjs", output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("# fail 0"), std::string::npos) << output;
}

}  // namespace
}  // namespace oq::make
