#include "platform/rt/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RtTestSupport.h"
#include "platform/rt/CaseFold.h"
#include "platform/rt/Shown.h"
#include "platform/rt/TextScan.h"

namespace platform::rt {
namespace {

using testing::CommaLocale;
using testing::ExpectError;

TEST(FormatTest, Patterns) {
  struct Case { double value; const char* pattern; const char* text; };
  const Case cases[] = {
      {5, "00", "05"},
      {123, "00", "123"},
      {-5, "00", "-05"},
      {5.5, "00", "06"},  // Format rounds halves away from zero
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.00137329, "00.0###", "00.0014"},
      {59.99539, "00.0###", "59.9954"},
      {15, "00.0###", "15.0"},
      {59.99999, "00.0###", "60.0"},
      {0.4, "#%", "40%"},
      {0.125, "#%", "13%"},
      {1, "#%", "100%"},
      {0, "#%", "%"},
      {1234567, "#,##0", "1,234,567"},
      {999.5, "#,##0", "1,000"},
      {-1234, "#,##0", "-1,234"},
      {0, "#,##0", "0"},
      {2.675, "0.00", "2.68"},
      {1.005, "0.00", "1.01"},
      {0, "0.00", "0.00"},
      {-0.001, "0.00", "0.00"},
      {0.05, "0.0", "0.1"},
      {1e20, "0", "100000000000000000000"},
      {5, "#.##", "5."},
      {0.5, "#.##", ".5"},
      {5, "\"x\"0 m", "x5 m"},
      {1.5, "", "1.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " as " << c.pattern;
  }
}

TEST(FormatTest, LocaleSeparators) {
  ScopedLocale scoped(CommaLocale());
  EXPECT_EQ(Format(59.99539, "00.0###"), "59,9954");
  EXPECT_EQ(Format(1234567, "#,##0"), "1.234.567");
  EXPECT_EQ(Format(std::string_view("1,5"), "0.00"), "1,50");
}

TEST(FormatTest, TextValues) {
  EXPECT_EQ(Format(std::string_view("5"), "00"), "05");
  EXPECT_EQ(Format(std::string_view("15"), "00.0###"), "15.0");
  EXPECT_EQ(Format(std::string_view("abc"), "00"), "abc");
  EXPECT_EQ(Format(std::string_view(""), "00"), "");
}

TEST(FormatTest, BadPatternOrValue) {
  ExpectError(kInvalidCall, [] { Format(5, "0 0"); });
  ExpectError(kOverflow, [] { Format(1.0 / 0.0, "0"); });
}

TEST(InStrTest, OneBasedPositions) {
  EXPECT_EQ(InStr("abc", "b"), 2);
  EXPECT_EQ(InStr("abc", "d"), 0);
  EXPECT_EQ(InStr("abc", ""), 1);
  EXPECT_EQ(InStr("", ""), 0);
  EXPECT_EQ(InStr(2, "abab", "ab"), 3);
  EXPECT_EQ(InStr(3, "abc", "c"), 3);
  EXPECT_EQ(InStr(5, "abc", "a"), 0);
  EXPECT_EQ(InStr(1, "ABC", "b", true), 2);
  EXPECT_EQ(InStr(1, "ABC", "b", false), 0);
  EXPECT_EQ(InStrRev("C:\\work\\roads", "\\"), 8);
  EXPECT_EQ(InStrRev("abc", "x"), 0);
  ExpectError(kInvalidCall, [] { InStr(0, "abc", "a"); });
}

TEST(SubstringTest, LeftRightMid) {
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(Right("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 0), "");
  EXPECT_EQ(Mid("abcdef", 3), "cdef");
  EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
  EXPECT_EQ(Mid("abcdef", 5, 10), "ef");
  EXPECT_EQ(Mid("abc", 5), "");
  ExpectError(kInvalidCall, [] { Mid("abc", 0); });
  ExpectError(kInvalidCall, [] { Mid("abc", 1, -1); });
  ExpectError(kInvalidCall, [] { Left("abc", -1); });
  ExpectError(kInvalidCall, [] { Right("abc", -1); });
}

TEST(TextTest, TrimAndCase) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a b  "), "a b  ");
  EXPECT_EQ(RTrim("  a b  "), "  a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\ta "), "\ta");  // only blanks are trimmed
  EXPECT_EQ(UCase("abc.Pat"), "ABC.PAT");
  EXPECT_EQ(LCase("ABC.Pat"), "abc.pat");
  EXPECT_EQ(UCase("\xc3\xa9"), "\xc3\xa9");  // non-ASCII bytes stay as they are
  EXPECT_EQ(Len("abc"), 3);
  EXPECT_EQ(Space(3), "   ");
  ExpectError(kInvalidCall, [] { Space(-1); });
}

// Each set of characters and ends against one text that holds every kind of
// blank at both ends: what is removed is worked out from the names.
TEST(TextTest, EachTrimRemovesItsOwnCharactersFromItsOwnEnds) {
  struct Case {
    const char* name;
    TrimChars chars;
    TrimEnds ends;
    std::string_view expected;
  };
  const std::string_view text = " \t\r\n\v\fa b\f\v\n\r\t ";
  const Case cases[] = {
      {"SpacesAndTabs", TrimChars::kSpacesAndTabs, TrimEnds::kBoth, "\r\n\v\fa b\f\v\n\r"},
      {"LeadingSpacesAndTabs", TrimChars::kSpacesAndTabs, TrimEnds::kLeading, "\r\n\v\fa b\f\v\n\r\t "},
      {"TrailingSpacesAndTabs", TrimChars::kSpacesAndTabs, TrimEnds::kTrailing, " \t\r\n\v\fa b\f\v\n\r"},
      {"SpacesTabsAndLineEnds", TrimChars::kSpacesTabsAndLineEnds, TrimEnds::kBoth, "\v\fa b\f\v"},
      {"TrailingSpacesTabsAndLineEnds", TrimChars::kSpacesTabsAndLineEnds, TrimEnds::kTrailing, " \t\r\n\v\fa b\f\v"},
      {"Whitespace", TrimChars::kWhitespace, TrimEnds::kBoth, "a b"},
      {"LeadingWhitespace", TrimChars::kWhitespace, TrimEnds::kLeading, "a b\f\v\n\r\t "},
      {"Spaces", TrimChars::kSpaces, TrimEnds::kBoth, "\t\r\n\v\fa b\f\v\n\r\t"},
      {"TrailingSpaces", TrimChars::kSpaces, TrimEnds::kTrailing, " \t\r\n\v\fa b\f\v\n\r\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimmedView(text, c.chars, c.ends), c.expected);
    EXPECT_EQ(Trimmed(text, c.chars, c.ends), c.expected);
    EXPECT_EQ(TrimmedView("", c.chars, c.ends), "");
    EXPECT_EQ(TrimmedView("\xC2\xA0", c.chars, c.ends), "\xC2\xA0");  // a no-break space is no blank
  }
}

// Each set over texts of one kind of blank: a set takes its own characters
// and those of the sets before it, no others; Trim (the runtime's own) takes
// spaces only. The expected texts are in the order of TrimChars.
TEST(TextTest, EachTrimRemovesItsOwnCharacters) {
  const TrimChars sets[] = {TrimChars::kSpaces, TrimChars::kSpacesAndTabs, TrimChars::kSpacesTabsAndLineEnds,
                            TrimChars::kWhitespace};
  const std::vector<std::vector<std::string>> cases = {
      // the text, then what each set leaves of it
      {"  a b  ", "a b", "a b", "a b", "a b"},
      {"\t a \t", "\t a \t", "a", "a", "a"},
      {" \r\na\r\n ", "\r\na\r\n", "\r\na\r\n", "a", "a"},
      {"\v\fa\f\v", "\v\fa\f\v", "\v\fa\f\v", "\v\fa\f\v", "a"},
      {" \t\r\n\v\f", "\t\r\n\v\f", "\r\n\v\f", "\v\f", ""},
      {"", "", "", "", ""},
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
  };
  for (const std::vector<std::string>& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c[0]));
    EXPECT_EQ(Trim(c[0]), c[1]);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Trimmed(c[0], sets[i]), c[i + 1]);
  }
}

TEST(TextTest, SameTextAndEmptyOrSpaces) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Roads.Pat", "ROADS.pat", true}, {"", "", true},        {"a", "a ", false},
      {"\xC3\xA9", "\xC3\x89", false},  // only ASCII letters have a case here
      {"[", "{", false},                 {"@", "`", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameText(c.a, c.b), c.same);
    EXPECT_EQ(SameText(c.b, c.a), c.same);
  }
  EXPECT_TRUE(IsEmptyOrSpaces(""));
  EXPECT_TRUE(IsEmptyOrSpaces("   "));
  EXPECT_FALSE(IsEmptyOrSpaces(" \t "));
  EXPECT_FALSE(IsEmptyOrSpaces(" a "));
}

// The fold of a name all ASCII lowers A to Z and keeps every other byte; a
// name with a letter beyond ASCII folds that letter too, wherever it stands,
// and keeps a byte that starts no UTF-8 character.
TEST(TextTest, FoldCaseOfAsciiAndBeyond) {
  std::string all, folded;
  for (int c = 1; c < 0x80; ++c) {
    all += static_cast<char>(c);
    folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  EXPECT_EQ(FoldCase(all), folded);
  EXPECT_EQ(FoldCase(std::string("A\0Z", 3)), std::string("a\0z", 3));
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"HKEY_CLASSES_ROOT\\CLSID", "hkey_classes_root\\clsid"},
      {"R\xC3\x8DO", "r\xC3\xADo"},                     // RÍO: río
      {"\xC3\x8Dndice DE R\xC3\x8DOS", "\xC3\xADndice de r\xC3\xADos"},  // at the start and later
      {"\xCE\xA0\xCE\x9FLE", "\xCF\x80\xCE\xBFle"},       // ΠΟLE: ποle
      {"AB\xFF" "CD", "ab\xFF" "cd"},                     // no UTF-8: the byte kept
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(FoldCase(text), expected) << text;
}

TEST(TextTest, ReplaceSplitJoin) {
  EXPECT_EQ(Replace("1.5.2", ".", ","), "1,5,2");
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Replace("abc", "b", ""), "ac");

  using Parts = std::vector<std::string>;
  EXPECT_EQ(Split("a;;b", ";"), (Parts{"a", "", "b"}));
  EXPECT_EQ(Split("a;", ";"), (Parts{"a", ""}));
  EXPECT_EQ(Split("", ";"), Parts{});
  EXPECT_EQ(Split("abc", ""), Parts{"abc"});
  EXPECT_EQ(Split("a::b", "::"), (Parts{"a", "b"}));
  EXPECT_EQ(Join(Split("a;;b", ";"), ";"), "a;;b");
  EXPECT_EQ(Join({}, ";"), "");
  // SplitAtEach differs from Split on the empty text only: one empty field.
  const std::pair<const char*, Parts> atEach[] = {
      {"", {""}}, {";", {"", ""}}, {"a;;b", {"a", "", "b"}}, {"a;", {"a", ""}}, {"abc", {"abc"}}};
  for (const auto& [text, parts] : atEach) EXPECT_EQ(SplitAtEach(text, ';'), parts) << text;
}

TEST(TextTest, StrComp) {
  EXPECT_EQ(StrComp("a", "B"), 1);
  EXPECT_EQ(StrComp("a", "B", true), -1);
  EXPECT_EQ(StrComp("abc", "ABC", true), 0);
  EXPECT_EQ(StrComp("ab", "abc"), -1);
  EXPECT_EQ(StrComp("b", "a"), 1);
  EXPECT_EQ(StrComp("\xe9", "a"), 1);  // bytes compare unsigned
}

TEST(LikeTest, Patterns) {
  struct Case { const char* text; const char* pattern; bool match; };
  const Case cases[] = {
      {"ROADS.PAT", "*.PAT", true},  {"roads.pat", "*.PAT", false}, {"ROADS.AAT", "*.PAT", false},
      {".PAT", "*.PAT", true},       {"X.PATX", "*.PAT", false},    {".PAT", ".?AT*", true},
      {".TATX", ".?AT*", true},      {".PT", ".?AT*", false},       {"a1", "a#", true},
      {"ab", "a#", false},           {"b", "[a-c]", true},          {"d", "[a-c]", false},
      {"d", "[!a-c]", true},         {"b", "[!a-c]", false},        {"*", "[*]", true},
      {"x", "[*]", false},           {"abc", "a*c*", true},         {"", "*", true},
      {"", "?", false},              {"aXbXc", "*X*X*", true},      {"aXb", "*X*X*", false},
      {"abc", "abc", true},          {"abc", "ab", false},          {"-", "[a-]", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Like(c.text, c.pattern), c.match) << c.text << " Like " << c.pattern;
  }
  ExpectError(kInvalidPatternString, [] { Like("a", "[a"); });
  ExpectError(kInvalidPatternString, [] { Like("a", "[c-a]"); });
}

}  // namespace
}  // namespace platform::rt

// What a message shows of a text: control bytes escaped, UTF-8 characters
// kept; a word cut at 40 characters, never inside a character.
TEST(ShownTest, ControlsAreEscapedAndLongWordsCut) {
  using platform::rt::EscapeControls;
  using platform::rt::ShownToken;
  struct Case {
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\x07\t\r\n\x7f", "\\x1B[2J\\x07\\x09\\x0D\\x0A\\x7F"},
      {"\xc2\x9b" "31m", "\\u009B31m"},                      // a C1 control in UTF-8
      {"1\x9b[31m", "1\\x9B[31m"},                          // the same control as a lone byte
      {"\xc4\x9b \xe2\x80\x94 \xc3\xa9", "\xc4\x9b \xe2\x80\x94 \xc3\xa9"},  // characters holding 0x9B, 0x80: kept
      {"\xe2\x9b", "\xe2\\x9B"},                            // a character cut short: its control byte escaped
      {"\xff\xa0", "\xff\xa0"},                             // stray bytes that are no control: kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeControls(c.text), c.escaped);
    EXPECT_EQ(ShownToken(c.text), c.escaped);
  }
  EXPECT_EQ(ShownToken(std::string(40, '7')), std::string(40, '7'));
  EXPECT_EQ(ShownToken(std::string(10'000'000, '7')), std::string(40, '7') + "...");
  // 39 letters and "é" (two bytes) make 40 characters; one more is cut whole.
  EXPECT_EQ(ShownToken(std::string(39, 'a') + "\xc3\xa9"), std::string(39, 'a') + "\xc3\xa9");
  EXPECT_EQ(ShownToken(std::string(39, 'a') + "\xc3\xa9\xc3\xa9"), std::string(39, 'a') + "\xc3\xa9...");
  EXPECT_EQ(ShownToken(std::string(39, 'a') + "\x1b\x1b"), std::string(39, 'a') + "\\x1B...");
  EXPECT_EQ(ShownToken("1" + std::string(1'000'000, '\x80')).size(), 1 + 4 * 159 + 3);
}
