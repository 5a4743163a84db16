// A JSON reader for the tables the tests share with the web page's tests
// (letter_moves_cases.json): objects, arrays, strings, integers, true, false
// and null, which is all such a table needs. A malformed text is reported
// with the byte where it goes wrong.
#pragma once

#include <cctype>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace oq::testing {

struct JsonValue {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  bool boolean = false;
  long long number = 0;
  std::string text;  // UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> fields;

  bool Has(const std::string& key) const { return kind == kObject && fields.count(key) > 0; }
  // A missing field reads as null.
  const JsonValue& operator[](const std::string& key) const {
    static const JsonValue none;
    auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
  }
  const JsonValue& operator[](std::size_t i) const { return items.at(i); }
  int Int() const { return static_cast<int>(number); }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : s_(text) {}

  // The whole text as one value; false, with `error` saying where, when it
  // is not JSON.
  bool Read(JsonValue& value, std::string& error) {
    ok_ = true;
    value = Value();
    Space();
    if (ok_ && at_ != s_.size()) Fail("text after the value");
    error = error_;
    return ok_;
  }

 private:
  void Fail(const std::string& why) {
    if (ok_) error_ = why + " at byte " + std::to_string(at_);
    ok_ = false;
  }
  void Space() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(const char* word) {
    const std::string w(word);
    if (s_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  std::string String() {
    std::string out;
    ++at_;  // the opening quote
    while (ok_) {
      if (at_ >= s_.size()) {
        Fail("unterminated string");
        break;
      }
      char c = s_[at_++];
      if (c == '"') break;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) continue;
      char e = s_[at_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u':
          if (at_ + 4 > s_.size()) {
            Fail("short \\u escape");
          } else {
            AppendUtf8(out, static_cast<unsigned>(std::stoul(s_.substr(at_, 4), nullptr, 16)));
            at_ += 4;
          }
          break;
        default: out += e;  // \" \\ \/
      }
    }
    return out;
  }
  JsonValue Value() {
    JsonValue v;
    Space();
    if (!ok_ || at_ >= s_.size()) {
      Fail("a value is missing");
      return v;
    }
    const char c = s_[at_];
    if (c == '{') {
      ++at_;
      v.kind = JsonValue::kObject;
      if (Take('}')) return v;
      do {
        Space();
        if (at_ >= s_.size() || s_[at_] != '"') {
          Fail("a field name is missing");
          return v;
        }
        std::string key = String();
        if (!Take(':')) Fail("':' is missing");
        v.fields[key] = Value();
      } while (ok_ && Take(','));
      if (!Take('}')) Fail("'}' is missing");
    } else if (c == '[') {
      ++at_;
      v.kind = JsonValue::kArray;
      if (Take(']')) return v;
      do v.items.push_back(Value());
      while (ok_ && Take(','));
      if (!Take(']')) Fail("']' is missing");
    } else if (c == '"') {
      v.kind = JsonValue::kString;
      v.text = String();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      v.kind = JsonValue::kNumber;
      std::size_t used = 0;
      v.number = std::stoll(s_.substr(at_), &used);
      at_ += used;
    } else if (Word("true")) {
      v.kind = JsonValue::kBool;
      v.boolean = true;
    } else if (Word("false")) {
      v.kind = JsonValue::kBool;
    } else if (!Word("null")) {
      Fail("not a value");
    }
    return v;
  }

  const std::string& s_;
  std::size_t at_ = 0;
  bool ok_ = true;
  std::string error_;
};

}  // namespace oq::testing
