#pragma once
// The text of the workspace's data files (geometry, grids, TINs): words and
// numbers read from a whole file (Reader) and written into one growing buffer
// (TextOut).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"

namespace platform::workspace {

// Reads whitespace-separated words of a whole file, with the file name for
// errors. Words are views into the file's one buffer.
class Reader {
 public:
  Reader(const fs::path& file) : file_(file), content_(ReadTextFile(file)), text_(content_.Text()) {}
  std::string_view Word() {
    SkipBlanks();
    if (at_ == text_.size()) throw Error("unexpected end of file");
    size_t start = at_;
    while (at_ < text_.size() && !rt::IsWhitespace(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  void Expect(std::string_view keyword) {
    std::string_view w = Word();
    if (w != keyword) throw Error("expected " + std::string(keyword) + ", found " + rt::ShownToken(w));
  }
  // A word that is a number as the numbers module reads file text.
  double Number() {
    std::string_view w = Word();
    auto number = rt::ReadFileNumber(w);
    if (!number) throw Error("expected a number, found " + rt::ShownToken(w));
    return *number;
  }
  int Integer() {
    double v = Number();
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) throw Error("expected a whole number");
    return static_cast<int>(v);
  }
  size_t Count() {
    int v = Integer();
    if (v < 0 || v > 50000000) throw Error("bad count");
    return static_cast<size_t>(v);
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  // Characters not yet read.
  size_t Left() const { return text_.size() - at_; }
  // What follows the end of the current line, all of it (the numbers of a
  // compact file).
  std::string_view Rest() {
    while (at_ < text_.size() && text_[at_] != '\n') {
      if (!rt::IsWhitespace(text_[at_])) throw Error("expected the end of the header line");
      ++at_;
    }
    if (at_ == text_.size()) throw Error("unexpected end of file");
    std::string_view rest = text_.substr(at_ + 1);
    at_ = text_.size();
    return rest;
  }
  WorkspaceError Error(const std::string& why) const { return WorkspaceError(file_.string() + ": " + why); }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && rt::IsWhitespace(text_[at_])) ++at_;
  }
  fs::path file_;
  TextFileContent content_;
  std::string_view text_;
  size_t at_ = 0;
};

// The text of a file being written, in one growing buffer; words and
// numbers are put straight into it.
class TextOut {
 public:
  explicit TextOut(size_t expected = 0) { text_.resize(std::max<size_t>(expected, 256)); }
  TextOut& operator<<(std::string_view word) {
    std::memcpy(Room(word.size()), word.data(), word.size());
    used_ += word.size();
    return *this;
  }
  TextOut& operator<<(char c) {
    *Room(1) = c;
    ++used_;
    return *this;
  }
  TextOut& operator<<(long long value) { return Format(value); }
  TextOut& operator<<(int value) { return Format(static_cast<long long>(value)); }
  TextOut& operator<<(size_t value) { return Format(static_cast<long long>(value)); }
  // The shortest text in plain decimal notation that reads back as the same
  // double ("0.1", "500000", never "5e+05"; 0 never "-0"): these files are
  // read by people and other programs too.
  TextOut& operator<<(double value) {
    char* at = Room(rt::kPlainDecimalBuffer);
    used_ = static_cast<size_t>(rt::PlainDecimalTo(value, at) - text_.data());
    return *this;
  }
  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }
  size_t Size() const { return used_; }
  // Hands the text so far to write and starts again, keeping the room.
  void HandTo(const std::function<void(std::string_view)>& write) {
    if (used_ > 0) write({text_.data(), used_});
    used_ = 0;
  }

 private:
  static constexpr size_t kNumber = 32;  // room for a whole number's text
  char* Room(size_t n) {
    if (used_ + n > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + n));
    return text_.data() + used_;
  }
  template <class T>
  TextOut& Format(T value) {
    char* at = Room(kNumber);
    auto [end, ec] = std::to_chars(at, at + kNumber, value);
    if (ec == std::errc()) used_ = static_cast<size_t>(end - text_.data());
    return *this;
  }
  std::string text_;
  size_t used_ = 0;
};

inline void WritePoints(TextOut& out, const std::vector<Point>& points) {
  for (const auto& p : points) out << p.x << ' ' << p.y << '\n';
}

inline std::vector<Point> ReadPoints(Reader& in, size_t n) {
  std::vector<Point> points;
  points.reserve(std::min(n, in.Left() / 4));  // a point takes four characters at least
  for (size_t i = 0; i < n; ++i) {
    Point p;
    p.x = in.Number();
    p.y = in.Number();
    points.push_back(p);
  }
  return points;
}

// Room for the text of n points, as a first guess.
inline size_t PointsText(size_t n) { return n * 40; }

}  // namespace platform::workspace
