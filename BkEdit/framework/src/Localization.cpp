#include "bkedit/framework/Localization.h"

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"

namespace bkedit {

namespace {

struct Separators {
  char from;
  char to;
};

Separators ForDirection(int direction) {
  return direction == kToPoint ? Separators{',', '.'} : Separators{'.', ','};
}

void ReplaceIn(std::string& word, Separators s, bool firstOnly) {
  for (char& c : word) {
    if (c == s.from) {
      c = s.to;
      if (firstOnly) return;
    }
  }
}

std::string ConvertWords(const std::string& entry, Separators s, bool firstOnly, int onlyWord) {
  auto words = SplitList(entry, " ");
  if (onlyWord > 0) {
    if (static_cast<size_t>(onlyWord) > words.size())
      platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
    ReplaceIn(words[onlyWord - 1], s, true);
  } else {
    for (auto& word : words) ReplaceIn(word, s, firstOnly);
  }
  return detail::LTrim(JoinList(words, " "));
}

}  // namespace

char LocaleDecimalSeparator() {
  std::string written = platform::rt::CStr(1.1);
  return written.size() > 1 ? written[1] : '.';
}

std::string ToLocaleDecimal(std::string& text) {
  if (text.empty()) text = "0";
  if (LocaleDecimalSeparator() != ',') return text;
  return detail::ReplaceAll(text, ".", ",");
}

void ConvertListDecimals(TextList& list, const std::string&, int direction) {
  if (LocaleDecimalSeparator() == '.') return;
  for (auto& entry : list) entry = ConvertWords(entry, ForDirection(direction), false, 0);
}

void ConvertListFirstDecimals(TextList& list, const std::string&, int direction) {
  if (LocaleDecimalSeparator() == '.') return;
  for (auto& entry : list) entry = ConvertWords(entry, ForDirection(direction), true, 0);
}

void ConvertListFieldDecimal(TextList& list, int n, const std::string&, int direction,
                             bool firstEntryOnly) {
  if (LocaleDecimalSeparator() == '.' || list.empty()) return;
  // Converted into a copy first, so that a short entry leaves the list as it was.
  TextList converted = list;
  size_t count = firstEntryOnly ? 1 : converted.size();
  for (size_t i = 0; i < count; ++i)
    converted[i] = ConvertWords(converted[i], ForDirection(direction), true, n);
  list = std::move(converted);
}

}  // namespace bkedit
