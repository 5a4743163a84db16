// The field editor's key loop. The counter counts keystrokes, not letters in
// the field: in an open field a letter typed over another, or again on the
// last cell, counts once more. A locked field is typed from left to right
// only, so there the last cell is the one place a letter could be typed over;
// refusing that keeps a locked field's counter equal to its limit less the
// letters standing in it.
#include "tui/line_editor.h"

#include <cstddef>

#include "platform/console.h"
#include "platform/text_output.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/colours.h"

namespace oq::tui {

namespace {

class Field {
 public:
  Field(std::string& text, int column, int row, int16_t& counter, bool locked)
      : text_(text), column_(column), row_(row), counter_(counter),
        width_(static_cast<int>(text.size())), locked_(locked) {}

  void Draw() {
    auto& screen = platform::TheConsole().Screen();
    uint8_t attr = platform::Crt().Attr();
    for (int i = 0; i < width_; ++i)
      if (column_ + i <= platform::kScreenColumns)
        screen.Put(column_ + i, row_, static_cast<uint8_t>(text_[i]), attr);
  }
  void Place() {
    int c = column_ + pos_ - 1;
    if (c >= 1 && c <= platform::kScreenColumns && row_ >= 1 && row_ <= platform::kScreenRows)
      platform::TheConsole().Screen().SetCursor(c, row_);
  }
  void Left() {
    if (pos_ > 1) --pos_;
    Place();
  }
  void Right() {
    if (pos_ < width_) ++pos_;
    Place();
  }
  void Home() {
    pos_ = 1;
    Place();
  }
  void End() {
    // One past the last character; a full field keeps the cursor on its last
    // cell, and a blank one puts it on the first.
    pos_ = static_cast<int>(text::TrimRight(text_, ' ').size());
    if (pos_ < width_) ++pos_;
    if (pos_ < 1) pos_ = 1;
    Place();
  }
  void Delete() {
    if (width_ == 0) return;
    if (text_[pos_ - 1] != ' ') ++counter_;
    text_.erase(static_cast<std::size_t>(pos_ - 1), 1);
    text_ += ' ';
    Draw();
    Place();
  }
  void Type(char c) {
    if (counter_ <= 0 || width_ == 0) return;
    if (locked_ && pos_ == width_ && text_[pos_ - 1] != ' ') return;
    if (c != ' ') --counter_;
    if (insert_) {
      text_.insert(static_cast<std::size_t>(pos_ - 1), 1, c);
      text_.resize(static_cast<std::size_t>(width_));
    } else {
      text_[pos_ - 1] = c;
    }
    Draw();
    Right();
  }
  void ToggleInsert() {
    insert_ = !insert_;
    SetCursorShape(insert_ ? 'F' : 'N');
  }

 private:
  std::string& text_;
  int column_, row_;
  int16_t& counter_;
  int width_;
  bool locked_;
  int pos_ = 1;
  bool insert_ = false;
};

}  // namespace

void ShowLettersLeft(int column, int row, int n) {
  if (row < 1 || row > platform::kScreenRows) return;
  ClearArea(column, row, column + 22, row, 1, 1);
  ShowTextAt(column, row, kYellow, kBlue, "Letters left = :     ");
  ShowTextAt(column + 15, row, kYellow, kBlue, text::FormatInt(n, 2));
}

void EditLine(std::string& text, int column, int row, uint8_t& key, int16_t& lettersLeft,
              bool locked) {
  if (lettersLeft == -1) lettersLeft = kLettersUnlimited;
  if (key == kKeyF10) return;

  Field field(text, column, row, lettersLeft, locked);
  field.Draw();
  field.Place();
  for (bool done = false; !done;) {
    if (lettersLeft < 30) ShowLettersLeft(column, row - 1, lettersLeft);
    uint8_t k = GetKeyAltDigitsAsF();
    switch (k) {
      case kKeyBackspace:
      case kKeyDelChar:
        field.Left();
        field.Delete();
        break;
      case kKeyEsc:
        text.clear();
        key = kKeyEsc;
        done = true;
        break;
      case kKeyF10:
        key = kKeyF10;
        done = true;
        break;
      case kKeyEnter:
      case kKeyUp:
      case kKeyPgUp:
      case kKeyDown:
      case kKeyPgDn:
        done = true;
        break;
      case kKeyEnd:
        field.End();
        break;
      case kKeyLeft:
        if (!locked) field.Left();
        break;
      case kKeyRight:
        if (!locked) field.Right();
        break;
      case kKeyDel:
        if (!locked) field.Delete();
        break;
      case kKeyIns:
        if (!locked) field.ToggleInsert();
        break;
      case kKeyHome:
        if (!locked) field.Home();
        break;
      default:
        if (text::IsFieldCharacter(k)) field.Type(static_cast<char>(k));
        break;
    }
  }
  SetCursorShape('N');
}

}  // namespace oq::tui
