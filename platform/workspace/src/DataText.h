#pragma once
// The text of the workspace's data files (geometry, grids, TINs): words and
// numbers read from a file in order (Reader) and written into one growing
// buffer (TextOut).

#include <algorithm>
#include <cstdint>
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
#include "platform/workspace/FileNumber.h"
#include "platform/workspace/TableFile.h"
#include "platform/workspace/Workspace.h"

namespace platform::workspace {

// Reads whitespace-separated words of a file in order, through the
// workspace's buffered reader of files (FileSource: a byte-order mark at the
// start is passed over, as ReadTextFile passes it), so that only a window of
// the file is held at a time however large it is. Errors name the file.
// A word is a view into the window, valid until the next word is read.
class Reader {
 public:
  explicit Reader(const fs::path& file, size_t window = kWindow) : file_(file), source_(file), window_(window) {}
  std::string_view Word() {
    SkipBlanks();
    if (at_ == text_.size()) throw Error("unexpected end of file");
    for (size_t end = at_;;) {
      while (end < text_.size() && !rt::IsWhitespace(text_[end])) ++end;
      if (end < text_.size()) return Take(end);
      // The word may go on beyond the window, but no word of these files is
      // long: a file whose head is no such text is refused by its first bytes,
      // never read whole.
      size_t seen = end - at_;
      if (seen > kLongestWord)
        throw Error("a word of more than " + std::to_string(kLongestWord) + " bytes, which no such file holds");
      if (!Refill()) return Take(text_.size());
      end = at_ + seen;
    }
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
    std::string_view w = Word();
    auto v = rt::ReadFileNumber(w);
    if (!v || *v != std::floor(*v)) throw Error("expected a whole number, found " + rt::ShownToken(w));
    if (*v < -2147483648.0 || *v > 2147483647.0)
      throw Error("expected a whole number from -2147483648 to 2147483647, found " + rt::ShownToken(w));
    return static_cast<int>(*v);
  }
  static bool IsInt(double v) { return v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0; }
  // A count of what follows (cells, points, rings): a whole number from 0 to
  // kMostCount.
  static constexpr double kMostCount = 50000000;
  size_t Count() {
    std::string_view w = Word();
    const auto v = rt::ReadFileNumber(w);
    if (!v || *v != std::floor(*v) || *v < 0)
      throw Error("expected a count, a whole number from 0, found " + rt::ShownToken(w));
    if (*v > kMostCount)
      throw Error("a count of " + rt::ShownToken(w) + " is more than 50000000, the most a file may give");
    return static_cast<size_t>(*v);
  }
  // The numbers of one line, `count` of them as `form` names them ("<x> <y>
  // <z>"): a line holding fewer or more is refused naming it.
  std::vector<double> LineOfNumbers(size_t count, std::string_view form) {
    SkipBlanks();
    const size_t line = line_;
    auto fail = [&](const std::string& why) {
      return ErrorAt(line, "expected " + std::string(form) + ", " + why);
    };
    std::vector<double> numbers;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 && AtLineEnd()) throw fail("found " + std::to_string(i) + (i == 1 ? " value" : " values"));
      std::string_view w = Word();
      auto number = rt::ReadFileNumber(w);
      if (!number) throw fail("found " + rt::ShownToken(w));
      numbers.push_back(*number);
    }
    if (!AtLineEnd()) throw fail("found more values (" + rt::ShownToken(Word()) + ")");
    return numbers;
  }
  // The line now being read (from 1).
  size_t Line() const { return line_; }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  // Bytes not yet read (of the file as large as it was when opened).
  uint64_t Left() { return source_.Left() - at_; }
  // Passes over the end of the current line, which holds nothing more, and
  // gives the bytes after it (the numbers of a compact file), read in order.
  ByteSource& RestOfFile() {
    for (;;) {
      while (at_ < text_.size() && text_[at_] != '\n') {
        if (!rt::IsWhitespace(text_[at_])) throw Error("expected the end of the header line");
        ++at_;
      }
      if (at_ < text_.size()) break;
      if (!Refill()) throw Error("unexpected end of file");
    }
    source_.Skip(at_ + 1);
    text_ = {};
    at_ = 0;
    line_ = 0;  // the bytes after have no lines
    return source_;
  }
  // "<file>: line <n>: why" while the text is read, n the line being read;
  // "<file>: why" in the bytes after RestOfFile.
  WorkspaceError Error(const std::string& why) const { return ErrorAt(line_, why); }
  // The same of a line read before.
  WorkspaceError ErrorAt(size_t line, const std::string& why) const {
    return WorkspaceError(file_.string() + (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": " + why);
  }

  // What is held of the file at a time (more only for a longer word).
  static constexpr size_t kWindow = size_t{1} << 13;
  // The longest word (a number, a keyword) the files hold.
  static constexpr size_t kLongestWord = size_t{1} << 12;

 private:
  std::string_view Take(size_t end) {
    std::string_view word = text_.substr(at_, end - at_);
    at_ = end;
    return word;
  }
  void SkipBlanks() {
    for (;;) {
      for (; at_ < text_.size() && rt::IsWhitespace(text_[at_]); ++at_)
        if (text_[at_] == '\n' && line_ > 0) ++line_;
      if (at_ < text_.size() || !Refill()) return;
    }
  }
  // Passes over blanks to the end of the line: true when nothing else is
  // left on it (the file may end there).
  bool AtLineEnd() {
    for (;;) {
      while (at_ < text_.size() && text_[at_] != '\n' && rt::IsWhitespace(text_[at_])) ++at_;
      if (at_ < text_.size()) return text_[at_] == '\n';
      if (!Refill()) return true;
    }
  }
  // Lets go of what has been read and takes the next bytes into the window,
  // keeping those from at_ on; false when the file has no more.
  bool Refill() {
    size_t kept = text_.size() - at_;
    source_.Skip(at_);
    at_ = 0;
    text_ = source_.Peek(std::max(window_, 2 * kept));
    return text_.size() > kept;
  }
  fs::path file_;
  FileSource source_;
  size_t window_;
  std::string_view text_;  // the window: bytes of the file from the source's place on
  size_t at_ = 0;          // the place in the window
  size_t line_ = 1;        // the line of at_ (counted by SkipBlanks; 0: past the text)
};

// The text of a file being written, in one growing buffer; words and
// numbers are put straight into it. A number that is no finite number is
// refused (CheckFileNumber) naming the holder, the file (FileHolder).
class TextOut {
 public:
  explicit TextOut(std::string holder, size_t expected = 0) : holder_(std::move(holder)) {
    text_.resize(std::max<size_t>(expected, 256));
  }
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
    CheckFileNumber(value, holder_);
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
  static constexpr size_t kNumber = rt::kWholeBuffer;  // room for a whole number's text
  char* Room(size_t n) {
    if (used_ + n > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + n));
    return text_.data() + used_;
  }
  TextOut& Format(long long value) {
    char* at = Room(kNumber);
    used_ = static_cast<size_t>(rt::WholeTo(value, at) - text_.data());
    return *this;
  }
  std::string holder_;
  std::string text_;
  size_t used_ = 0;
};

inline void WritePoints(TextOut& out, const std::vector<Point>& points) {
  for (const auto& p : points) out << p.x << ' ' << p.y << '\n';
}

inline std::vector<Point> ReadPoints(Reader& in, size_t n) {
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(std::min<uint64_t>(n, in.Left() / 4)));  // a point takes four characters at least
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
