// One table of texts through every reader of numbers, with the "." and the
// "," locale, and with the C library's process locale left as "C" and set to
// a comma locale: each answer is the one docs/numbers.md gives, and the
// process locale changes none of them.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "PosixLocale.h"
#include "RtTestSupport.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"

namespace platform::rt {
namespace {

using testing::CommaLocale;
using N = std::optional<double>;
constexpr std::nullopt_t no = std::nullopt;

// What CDbl answers, or nothing when it raises an error.
N Converted(const std::string& text) {
  try {
    return CDbl(text);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// What Val answers, or nothing when it raises an error.
N Leading(const std::string& text) {
  try {
    return Val(text);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

struct Case {
  std::string text;
  N file;         // ReadFileNumber
  N fileZero;     // ReadFileNumber with Blank::kZero
  N typedPoint;   // ReadTypedNumber, "." locale
  N typedComma;   // ReadTypedNumber, "," locale
  N whole;        // ReadWhole over the whole range of long long
  N cdblPoint;    // CDbl, "." locale ("," groups thousands)
  N cdblComma;    // CDbl, "," locale ("." groups thousands)
  N val;          // Val: the leading number, "." always
};

// The double nearest to 12345678901234567890: doubles there lie 2048 apart,
// and 12345678901234567890 = 6028163525993441 * 2048 + 722.
constexpr double kTwentyDigits = 6028163525993441.0 * 2048.0;

const Case kCases[] = {
    //  text              file     fileZero typed.  typed,  whole    CDbl.    CDbl,    Val
    {"+-5",               no,      no,      no,     no,     no,      no,      no,      0},
    {"1e400",             no,      no,      no,     no,     no,      no,      no,      no},
    {" 7",                7,       7,       7,      7,      7,       7,       7,       7},
    {"1,5",               no,      no,      no,     1.5,    no,      15,      1.5,     1},
    {"-0",                0,       0,       0,      0,      0,       0,       0,       0},
    {"0x10",              no,      no,      no,     no,     no,      no,      no,      0},
    {"12345678901234567890", kTwentyDigits, kTwentyDigits, kTwentyDigits, kTwentyDigits, no,
     kTwentyDigits, kTwentyDigits, kTwentyDigits},
    {"",                  no,      0,       no,     no,     no,      no,      no,      0},
    {" \t ",              no,      0,       no,     no,     no,      no,      no,      0},
    {"1.5e3",             1500,    1500,    1500,   no,     no,      1500,    15000,   1500},
    {"nan",               no,      no,      no,     no,     no,      no,      no,      0},
    {"inf",               no,      no,      no,     no,     no,      no,      no,      0},
    {"1e-400",            0,       0,       0,      0,      no,      0,       0,       0},
    {"5.",                5,       5,       5,      no,     no,      5,       5,       5},
    {".5",                0.5,     0.5,     0.5,    no,     no,      0.5,     no,      0.5},
    {"2D3",               no,      no,      no,     no,     no,      2000,    2000,    2000},
    {" \t-2.5\n",         -2.5,    -2.5,    -2.5,   no,     no,      no,      no,      -2.5},
    {"+12",               12,      12,      12,     12,     12,      12,      12,      12},
    {"1 000",             no,      no,      no,     no,     no,      no,      no,      1000},
    {"-9223372036854775808", -9223372036854775808.0, -9223372036854775808.0, -9223372036854775808.0,
     -9223372036854775808.0, static_cast<double>(LLONG_MIN), -9223372036854775808.0, -9223372036854775808.0,
     -9223372036854775808.0},
};

// Zero is written "0", never "-0": no reader gives a negative zero.
void ExpectSame(const N& got, const N& expected, const char* reader) {
  EXPECT_EQ(got, expected) << reader;
  if (got && *got == 0) {
    EXPECT_FALSE(std::signbit(*got)) << reader << " gives -0";
  }
}

void ReadAll() {
  for (const Case& c : kCases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    ExpectSame(ReadFileNumber(c.text), c.file, "ReadFileNumber");
    ExpectSame(ReadFileNumber(c.text, Blank::kZero), c.fileZero, "ReadFileNumber, blank as zero");
    ExpectSame(ReadTypedNumber(c.text), c.typedPoint, "ReadTypedNumber");
    ExpectSame(Converted(c.text), c.cdblPoint, "CDbl");
    ExpectSame(Leading(c.text), c.val, "Val");
    const auto whole = ReadWhole(c.text, LLONG_MIN, LLONG_MAX);
    ExpectSame(whole ? N(static_cast<double>(*whole)) : no, c.whole, "ReadWhole");
    EXPECT_EQ(IsNumeric(c.text), c.cdblPoint.has_value());
    {
      ScopedLocale comma(CommaLocale());
      ExpectSame(ReadFileNumber(c.text), c.file, "ReadFileNumber in the \",\" locale");
      ExpectSame(ReadTypedNumber(c.text), c.typedComma, "ReadTypedNumber in the \",\" locale");
      ExpectSame(ReadTypedNumber(c.text, Blank::kZero), c.text.find_first_not_of(" \t") == std::string::npos ? N(0.0) : c.typedComma,
                 "ReadTypedNumber, blank as zero, in the \",\" locale");
      ExpectSame(Converted(c.text), c.cdblComma, "CDbl in the \",\" locale");
      ExpectSame(Leading(c.text), c.val, "Val in the \",\" locale");
    }
  }
}

TEST(NumberReaders, OneTableThroughEveryReader) { ReadAll(); }

TEST(NumberReaders, TheProcessLocaleChangesNoAnswer) {
  varnell::testing::CommaProcessLocale process;
  if (!process.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  ReadAll();
}

TEST(NumberReaders, WholeNumbersWithinTheirRange) {
  EXPECT_EQ(ReadWhole("9", 1, 9), 9);
  EXPECT_EQ(ReadWhole("10", 1, 9), std::nullopt);
  EXPECT_EQ(ReadWhole("0", 1, 9), std::nullopt);
  EXPECT_EQ(ReadWhole("9223372036854775807", LLONG_MIN, LLONG_MAX), LLONG_MAX);
  EXPECT_EQ(ReadWhole("9223372036854775808", LLONG_MIN, LLONG_MAX), std::nullopt);
  EXPECT_EQ(ReadWhole("1.0", 0, 9), std::nullopt);
  EXPECT_EQ(ReadWhole("1e3", 0, 9999), std::nullopt);
  EXPECT_EQ(ReadWhole<int16_t>("32767"), int16_t{32767});
  EXPECT_EQ(ReadWhole<int16_t>("32768"), std::nullopt);
  EXPECT_EQ(ReadWhole<uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(ReadWhole<uint32_t>("-1"), std::nullopt);
}

// What the file reader refuses but names a number all the same.
TEST(NumberReaders, NonFiniteNumberTexts) {
  for (const char* text : {"nan", " -INF", "+Infinity", "1e999", "-1e999", "99999e304"})
    EXPECT_TRUE(IsNonFiniteNumberText(text)) << text;
  for (const char* text : {"1e308", "1e-999", "abc", "", "+-inf", "0x10", "1,5", "nanx"})
    EXPECT_FALSE(IsNonFiniteNumberText(text)) << text;
}

TEST(NumberReaders, HexadecimalDigits) {
  EXPECT_EQ(ReadHex("409", 0xFFFFFFFF), 1033u);
  EXPECT_EQ(ReadHex(" fF ", 0xFFFFFFFF), 255u);
  EXPECT_EQ(ReadHex("FFFFFFFF", 0xFFFFFFFF), 4294967295u);
  EXPECT_EQ(ReadHex("100000000", 0xFFFFFFFF), std::nullopt);
  EXPECT_EQ(ReadHex("FFFFFFFFFFFFFFFF", ~0ULL), ~0ULL);
  EXPECT_EQ(ReadHex("10000000000000000", ~0ULL), std::nullopt);
  for (const char* text : {"", "0x10", "-1", "+1", "1g", "1 0"}) EXPECT_EQ(ReadHex(text, ~0ULL), std::nullopt) << text;
}

// The one plain-decimal writer: no exponent, no "-0", "." in either
// locale, and what it writes the file reader reads back as the same number.
TEST(NumberWriters, PlainDecimalsReadBackInEitherLocale) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {-0.0, "0"},  {1.5e3, "1500"}, {1e-5, "0.00001"}, {-2.5, "-2.5"}, {1e21, "1000000000000000000000"},
      {0.1, "0.1"}, {kTwentyDigits, "12345678901234567168"},
  };
  for (const Case& c : cases) {
    for (bool comma : {false, true}) {
      std::optional<ScopedLocale> locale;
      if (comma) locale.emplace(CommaLocale());
      EXPECT_EQ(PlainDecimal(c.value), c.text) << c.value;
      EXPECT_EQ(ReadFileNumber(PlainDecimal(c.value)), c.value == 0 ? 0.0 : c.value) << c.text;
    }
  }
  EXPECT_EQ(PlainDecimal(0.1 + 0.2, 15), "0.3");
  EXPECT_EQ(PlainDecimal(-1e-20, 15), "-0.00000000000000000001");
}

// Fixed decimals round as "%.*f" does, on the binary value.
TEST(NumberWriters, FixedDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {2.5, 2, "2.50"},       {0.125, 2, "0.12"},  {1.005, 2, "1.00"}, {2.5, 0, "2"},
      {1e21, 0, "1000000000000000000000"},         {-0.001, 2, "-0.00"}, {7, -3, "7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedDecimal(c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
    ScopedLocale comma(CommaLocale());
    EXPECT_EQ(FixedDecimal(c.value, c.decimals), c.text) << c.value << " in the \",\" locale";
  }
}

}  // namespace
}  // namespace platform::rt
