// The logo box with the maker's name and address, and the name animation.
// The block letters are kept below as pictures ('#' a stroke, '+' its
// shadow) and turned into CP437 once; the logo tests hold them to their rules.
#include "shell/logo_screen.h"

#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/text_output.h"
#include "tui/common.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/windows.h"
#include "tui/colours.h"

namespace oq::shell {

namespace {

constexpr uint8_t kStroke = 219;
constexpr uint8_t kLogoShadow = 176;
constexpr uint8_t kGlyphShadow = 177;

// The maker's name, 62 columns between the box's sides. Rows 6 and 7 repeat
// rows 2 and 1, so the letters read the same from the top and the bottom.
const char* const kMakerName[kGlyphRows] = {
    "  #+   #+ #####+ ###+    ###+  #+   #+   ##+   #+  #+ #####+  ",
    "  ##+ ##+ #+     #+ ##+ #+  #+ #+   #+  #+ #+  #+  #+ #+      ",
    "  #+##+#+ #+     #+  #+ #+  #+ #+   #+ #+   #+ ##+ #+ #+      ",
    "  #+   #+ ####+  ####+  #+  #+  #+ #+  ######+ #+#+#+ ####+   ",
    "  #+   #+ #+     #+##+  #+  #+   ##+   #+   #+ #+ ##+ #+      ",
    "  ##+ ##+ #+     #+ ##+ #+  #+ #+   #+  #+ #+  #+  #+ #+      ",
    "  #+   #+ #####+ ###+    ###+  #+   #+   ##+   #+  #+ #####+  ",
};

// O Q U I L A N E, each 7 rows of one width.
const char* const kGlyphArt[8][kGlyphRows] = {
    {" ####+ ", "#+   #+", "#+   #+", "#+   #+", "#+   #+", "#+   #+", " ####+ "},
    {" ####+  ", "#+   #+ ", "#+   #+ ", "#+   #+ ", "#+ #+#+ ", "#+  ##+ ", " ####+#+"},
    {"#+   #+", "#+   #+", "#+   #+", "#+   #+", "#+   #+", "#+   #+", " ####+ "},
    {"#####+", "  #+  ", "  #+  ", "  #+  ", "  #+  ", "  #+  ", "#####+"},
    {"#+    ", "#+    ", "#+    ", "#+    ", "#+    ", "#+    ", "#####+"},
    {" ####+ ", "#+   #+", "#+   #+", "######+", "#+   #+", "#+   #+", "#+   #+"},
    {"#+  #+", "##+ #+", "##+ #+", "#+#+#+", "#+ ##+", "#+ ##+", "#+  #+"},
    {"#####+", "#+    ", "#+    ", "####+ ", "#+    ", "#+    ", "#####+"},
};

// The contact texts, centred in the 27 characters between the box's sides.
const char* const kContact[4] = {
    "Post Box 4417, Varnhollow",
    "Drellmark 20931",
    "",
    "Online id: MEROVANE-7731",
};

std::string FromArt(const std::string& art, uint8_t shadow) {
  std::string out = art;
  for (char& c : out) {
    if (c == '#') c = static_cast<char>(kStroke);
    if (c == '+') c = static_cast<char>(shadow);
  }
  return out;
}

// A line of a double-line box: left, `width` times the middle, right.
std::string BoxLine(uint8_t left, uint8_t middle, uint8_t right, int width) {
  return std::string(1, static_cast<char>(left)) + tui::CharRun(width, middle) +
         std::string(1, static_cast<char>(right));
}

std::string Framed(const std::string& inside, int width) {
  return "\xBA" + text::PadCenter(inside, width, ' ') + "\xBA";
}

std::vector<std::string> BoxAround(const std::vector<std::string>& inner, int width) {
  std::vector<std::string> lines;
  lines.push_back(BoxLine(201, 205, 187, width));
  for (const std::string& line : inner) lines.push_back(Framed(line, width));
  lines.push_back(BoxLine(200, 205, 188, width));
  return lines;
}

void Pause(int ms) { platform::TheConsole().Delay(ms); }

}  // namespace

const DropStep kDropSteps[8] = {
    {24, 7, 4}, {52, 1, 11}, {38, 6, 20}, {17, 8, 30},
    {59, 2, 40}, {45, 4, 50}, {10, 5, 60}, {31, 3, 70},
};
const int kNamePlaces[8] = {4, 13, 23, 33, 43, 52, 62, 69};

const std::vector<std::string>& LogoBoxLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> inner{""};
    for (const char* row : kMakerName) inner.push_back(FromArt(row, kLogoShadow));
    inner.push_back("");
    return BoxAround(inner, 62);
  }();
  return lines;
}

const std::vector<std::string>& ContactBoxLines() {
  static const std::vector<std::string> lines = BoxAround({kContact, kContact + 4}, 27);
  return lines;
}

const std::string& NameGlyph(int letter) {
  static const std::vector<std::string> glyphs = [] {
    std::vector<std::string> all;
    for (const auto& art : kGlyphArt) {
      std::string text;
      for (const char* row : art) text += FromArt(row, kGlyphShadow);
      all.push_back(text);
    }
    return all;
  }();
  static const std::string none;
  return letter >= 1 && letter <= 8 ? glyphs[static_cast<std::size_t>(letter - 1)] : none;
}

void DrawGlyph(int x, int y, const std::string& glyph, int kind) {
  // Kind 2 is yellow with the blink bit: 142 carries into the attribute's
  // top bit.
  int fg = kind == 2 ? 142 : kind == 3 ? 1 : kind == 4 ? 15 : 14;
  std::size_t width = glyph.size() / kGlyphRows;
  // Kind 3 erases by colour; its cells become spaces in that colour, which
  // look the same on a colour screen and leave no blocks on a monochrome one.
  for (int r = 0; r < kGlyphRows && width > 0; ++r)
    tui::ShowTextAt(x, y + r, fg, 1,
                    kind == 3 ? tui::CharRun(static_cast<int>(width), ' ')
                              : glyph.substr(static_cast<std::size_t>(r) * width, width));
  Pause(300);
}

void EraseJumbleStrip(int x) {
  for (int row = 6; row <= 13; ++row) tui::ShowTextAt(x, row, tui::kBlue, tui::kBlue, tui::CharRun(7, ' '));
  Pause(200);
}

void ShowLogoBox() {
  tui::SetTextColors(tui::kWhite, tui::kBlack);
  platform::Crt().ClrScr();
  tui::FillArea(1, 1, 80, 25, 1, 0, 178);
  const auto& logo = LogoBoxLines();
  for (std::size_t i = 0; i < logo.size(); ++i)
    tui::ShowTextAt(7, 5 + static_cast<int>(i), 15, 4, logo[i]);
  tui::FillArea(71, 6, 72, 16, 0, 0, kStroke);
  tui::FillArea(9, 16, 72, 16, 0, 0, kStroke);
  const auto& contact = ContactBoxLines();
  for (std::size_t i = 0; i < contact.size(); ++i)
    tui::ShowTextAt(25, 18 + static_cast<int>(i), 0, 3, contact[i]);
  tui::ShowTextAt(26, 24, tui::kBlack, tui::kBlack, tui::CharRun(29, 223));
  tui::FillArea(54, 19, 54, 23, 0, 0, 221);
  tui::WaitKeyOrTimeout(10000);
}

void PlayNameAnimation() {
  platform::Crt().SetBackground(1);
  platform::Crt().ClrScr();
  for (int k = 1; k <= 8; ++k) tui::ShowTextAt(10, 5 + k, tui::kYellow, tui::kBlue, NameGlyph(k));
  Pause(1000);
  for (const DropStep& step : kDropSteps) {
    EraseJumbleStrip(step.stripColumn);
    DrawGlyph(step.column, 18, NameGlyph(step.letter), 1);
  }
  Pause(500);
  // Nothing here reads the keyboard: what is typed meanwhile waits for the
  // closing wait, which the first key ends.
  for (const DropStep& step : kDropSteps) {
    const std::string& glyph = NameGlyph(step.letter);
    DrawGlyph(step.column, 18, glyph, 2);
    DrawGlyph(step.column, 18, glyph, 3);
    DrawGlyph(kNamePlaces[step.letter - 1], 9, glyph, 4);
  }
  tui::ShowTextAt(77, 16, tui::kWhite, tui::kBlue, "tm");
  tui::WaitKeyOrTimeout(3000);
}

void LogoScreen() {
  ShowLogoBox();
  PlayNameAnimation();
}

}  // namespace oq::shell
