/*
 * Checks the number text forms and the conversions: the general form of FormatNumber,
 * FormatSingle, Str and CStr; the plain decimals written to files; CInt, CLng, CSng, CDbl and
 * CBool; Val; and Round, Fix and Int. The current locale, swapped in by ScopedLocale and restored
 * when it ends, decides the separators of CStr and of the text conversions. ExpectError checks
 * that a call raises the given error number.
 */
#include "platform/rt/Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "PosixLocale.h"
#include "RtTestSupport.h"

namespace platform::rt {
namespace {

using testing::CommaLocale;
using testing::ExpectError;

TEST(GeneralNumberFormTest, DoublesUpToFifteenDigits) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {0.1, "0.1"},
      {17.02, "17.02"},
      {100, "100"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "0"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {999999999999999.0, "999999999999999"},
      {123456789012345.6, "123456789012346"},
      {1e15, "1E+15"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-1.5e-7, "-1.5E-07"},
      {1e300, "1E+300"},
  };
  // 0.1 + 0.2 is 0.30000000000000004, which is 0.300000000000000 at 15 digits; trailing zeros are
  // dropped, leaving "0.3".
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// Seven digits for a single. 16777217 cannot be held and becomes 16777216, which has eight digits
// and so is written as 1.677722E+07.
TEST(GeneralNumberFormTest, SinglesUpToSevenDigits) {
  struct Case { float value; const char* text; };
  const Case cases[] = {
      {0.1f, "0.1"},
      {2.675f, "2.675"},
      {1.0f / 3, "0.3333333"},
      {1234567.0f, "1234567"},
      {1e7f, "1E+07"},
      {16777217.0f, "1.677722E+07"},
      {0.00001f, "1E-05"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSingle(c.value), c.text) << c.value;
  // CStr of a float uses the single form. As a double, 0.1f is 0.100000001490116, yet it prints as
  // "0.1".
  EXPECT_EQ(CStr(0.1f), "0.1");
}

// Str puts a blank where a non-negative number would have its sign, and always writes "."; CStr
// has no blank.
TEST(GeneralNumberFormTest, StrHasLeadingBlankAndPoint) {
  EXPECT_EQ(Str(2.5), " 2.5");
  EXPECT_EQ(Str(-2.5), "-2.5");
  EXPECT_EQ(Str(0.0), " 0");
  EXPECT_EQ(Str(0.5f), " 0.5");
  EXPECT_EQ(Str(7), " 7");
  EXPECT_EQ(Str(-7), "-7");
  EXPECT_EQ(CStr(42), "42");
}

// Infinity and NaN have no text: they raise kOverflow.
TEST(GeneralNumberFormTest, NonFiniteIsOverflow) {
  ExpectError(kOverflow, [] { FormatNumber(std::numeric_limits<double>::infinity()); });
  ExpectError(kOverflow, [] { CStr(std::nan("")); });
}

// The default locale uses "." and id 1033. The comma locale's id, 1031, holds only inside the
// scope.
TEST(LocaleTest, DefaultAndScopedLocale) {
  EXPECT_EQ(CurrentLocale().decimalSeparator, '.');
  EXPECT_EQ(CurrentLocale().localeId, 1033);
  {
    ScopedLocale scoped(CommaLocale());
    EXPECT_EQ(CurrentLocale().decimalSeparator, ',');
    EXPECT_EQ(CurrentLocale().localeId, 1031);
  }
  EXPECT_EQ(CurrentLocale().decimalSeparator, '.');
}

// CStr and the text conversions follow the current locale, while FormatNumber, Str and Val keep
// ".".
TEST(LocaleTest, CommaLocaleConversions) {
  ScopedLocale scoped(CommaLocale());
  EXPECT_EQ(CStr(1.5), "1,5");
  EXPECT_EQ(CStr(1.5e-5), "1,5E-05");
  EXPECT_EQ(CStr(2.675f), "2,675");
  // The form for commands keeps the point whatever the locale.
  EXPECT_EQ(FormatNumber(1.5), "1.5");
  EXPECT_EQ(Str(1.5), " 1.5");
  EXPECT_DOUBLE_EQ(CDbl("1,5"), 1.5);
  // With "," as the decimal separator, "." groups thousands: "-1.234,5" reads as -1234.5.
  EXPECT_DOUBLE_EQ(CDbl("-1.234,5"), -1234.5);
  EXPECT_DOUBLE_EQ(CDbl("1.5"), 15);  // "." groups thousands here
  EXPECT_EQ(CSng("2,675"), 2.675f);
  // "2,5" is 2.5, and the half rounds to the even 2.
  EXPECT_EQ(CInt("2,5"), 2);
  EXPECT_TRUE(IsNumeric(" 1,5E3 "));
  EXPECT_FALSE(IsNumeric("1,5,5"));
  EXPECT_DOUBLE_EQ(Val("1,5"), 1);  // Val reads "." only
  EXPECT_DOUBLE_EQ(Val("1.5"), 1.5);
}

// The C library's own number format (a comma once a toolkit has set the
// process locale from the environment) changes none of the texts: only the
// locale set here decides.
TEST(LocaleTest, TheProcessLocaleChangesNoText) {
  // CommaProcessLocale sets the C library's process locale to a comma locale. Active is false when
  // none could be made, and the test then fails instead of passing without checking anything.
  varnell::testing::CommaProcessLocale process;
  if (!process.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  EXPECT_EQ(FormatNumber(1.5), "1.5");
  EXPECT_EQ(FormatNumber(-1.5e-7), "-1.5E-07");
  EXPECT_EQ(FormatSingle(2.675f), "2.675");
  EXPECT_EQ(Str(0.25), " 0.25");
  EXPECT_EQ(CStr(1.5), "1.5");
  EXPECT_EQ(PlainDecimal(1.5), "1.5");
  // Only the ScopedLocale switches CStr to ",".
  ScopedLocale scoped(CommaLocale());
  EXPECT_EQ(CStr(1.5), "1,5");
  EXPECT_EQ(PlainDecimal(1.5), "1.5");  // files keep "." whatever the locale
}

// The text files of coordinates and projections hold: the fewest digits that
// read back as the value, never an exponent, never "-0".
TEST(PlainDecimalTest, ShortestWithoutExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {500000, "500000"},         {0.1, "0.1"},       {-2.5, "-2.5"},
      {1e-5, "0.00001"},          {1e20, "100000000000000000000"},
      {0.0, "0"},                 {-0.0, "0"},        {1234567.125, "1234567.125"},
      {1.0 / 3, "0.3333333333333333"},
  };
  // Each text is the shortest that reads back as the same double, written out with no exponent.
  for (const Case& c : cases) EXPECT_EQ(PlainDecimal(c.value), c.text) << c.value;
  // The smallest double in full: "0.", 323 zeros, then its one digit.
  std::string smallest = PlainDecimal(std::numeric_limits<double>::denorm_min());
  // denorm_min is about 4.94e-324, and its shortest form is 5e-324, so the "5" is the 324th digit
  // after the point.
  EXPECT_EQ(smallest, "0." + std::string(323, '0') + "5");
  std::string largest = PlainDecimal(std::numeric_limits<double>::max());
  // DBL_MAX, about 1.797693e308, has 309 whole digits and no fraction.
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 6), "179769");
}

// Rounded to some significant digits, as messages and table values show
// numbers: still no exponent and no "-0".
TEST(PlainDecimalTest, RoundedToSignificantDigits) {
  struct Case {
    double value;
    int significant;
    const char* text;
  };
  const Case cases[] = {
      {0.1 + 0.2, 15, "0.3"},     {1500, 15, "1500"},          {-1e-20, 15, "-0.00000000000000000001"},
      {2.0 / 3, 7, "0.6666667"},  {123456789, 3, "123000000"}, {-0.0, 15, "0"},
  };
  // 123456789 at 3 significant digits is 123000000; -0.0 still writes as "0".
  for (const Case& c : cases) EXPECT_EQ(PlainDecimal(c.value, c.significant), c.text) << c.value;
}

// A single in fixed notation, its fraction in the fewest digits that read
// back as that single, and whole numbers in their digits: the INFO tables'
// fixed-width values.
TEST(PlainDecimalTest, SinglesAndWholeNumbers) {
  struct Single {
    float value;
    const char* text;
  };
  const Single singles[] = {
      {0.1f, "0.1"}, {-2.5f, "-2.5"}, {16777216.0f, "16777216"}, {-0.0f, "0"},
      // The largest single, (2 - 2^-23) * 2^127: fixed notation writes its whole part in full.
      {3.4028235e38f, "340282346638528859811704183484516925440"},
  };
  char buffer[kPlainDecimalBuffer];
  // PlainSingleTo writes into the caller's buffer and returns the count of characters written.
  for (const Single& c : singles) EXPECT_EQ(std::string(buffer, PlainSingleTo(c.value, buffer)), c.text) << c.value;
  struct Whole {
    long long value;
    const char* text;
  };
  const Whole wholes[] = {
      {0, "0"}, {-12, "-12"}, {2147483647, "2147483647"}, {std::numeric_limits<long long>::min(), "-9223372036854775808"},
  };
  char digits[kWholeBuffer];
  // LLONG_MIN has no positive counterpart in long long, so it checks that the digits come out
  // without negating the value.
  for (const Whole& c : wholes) EXPECT_EQ(std::string(digits, WholeTo(c.value, digits)), c.text) << c.value;
}

// Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4, and 32766.5 becomes 32766.
TEST(ConversionTest, CIntAndCLngRoundHalvesToEven) {
  struct Case { double value; int expected; };
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2}, {0.5, 0},           {1.5, 2},          {2.6, 3},
      {-2.6, -3}, {2.4, 2},   {32767.4, 32767}, {32766.5, 32766}, {-32768.5, -32768},
  };
  // Every case fits both ranges, so CInt and CLng must agree.
  for (const Case& c : cases) {
    EXPECT_EQ(CInt(c.value), c.expected) << c.value;
    EXPECT_EQ(CLng(c.value), c.expected) << c.value;
  }
  EXPECT_EQ(CLng(2147483646.5), 2147483646);
  // -2147483648.5 rounds to the even -2147483648, the lowest int32, which is in range.
  EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
}

TEST(ConversionTest, OutOfRangeIsOverflow) {
  // 32767.5 rounds to the even 32768, and -32768.6 rounds to -32769, both outside the 16-bit
  // range; NaN overflows too.
  for (double value : {32767.5, -32768.6, 40000.0, std::nan("")}) {
    ExpectError(kOverflow, [value] { CInt(value); });
  }
  // A text is first converted and then rounded the same way, so "32767.5" overflows as well.
  ExpectError(kOverflow, [] { CInt("32767.5"); });
  // 2147483647.5 rounds to 2147483648, one past the int32 maximum.
  ExpectError(kOverflow, [] { CLng(2147483647.5); });
  ExpectError(kOverflow, [] { CSng(1e39); });
  ExpectError(kOverflow, [] { CSng("3.5e38"); });
  ExpectError(kOverflow, [] { CDbl("1e400"); });
  // 3.4028235e38 narrows to FLT_MAX and stays in range, and 1e-400 underflows to 0 without an
  // error.
  EXPECT_EQ(CSng(3.4028235e38), FLT_MAX);
  EXPECT_EQ(CDbl("1e-400"), 0.0);
}

// In the "." locale, "," groups thousands, so "0,5" reads as 5; D serves as the exponent letter,
// so "1D2" is 100.
TEST(ConversionTest, TextToNumbers) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {"1.5", 1.5},   {" -3.25e2 ", -325}, {"1,000.5", 1000.5}, {"1D2", 100}, {".5", 0.5},
      {"5.", 5},      {"+7", 7},           {"\t12", 12},        {"0,5", 5},   {"1.5E-3", 0.0015},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CDbl(c.text), c.expected) << c.text;
    EXPECT_TRUE(IsNumeric(c.text)) << c.text;
  }
  EXPECT_EQ(CSng("2.675"), 2.675f);
  EXPECT_EQ(CInt(" 12 "), 12);
  EXPECT_EQ(CLng("100000.5"), 100000);
}

// Every text here raises kTypeMismatch in all four conversions. A blank inside a number ("1 000")
// is refused.
TEST(ConversionTest, NonNumbersAreTypeMismatch) {
  const char* texts[] = {"", "   ", "abc", "1.2.3", "1e", "-", ".", "10abc", ",5", "1.5 x", "1 000"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsNumeric(text));
    ExpectError(kTypeMismatch, [text] { CDbl(text); });
    ExpectError(kTypeMismatch, [text] { CInt(text); });
    ExpectError(kTypeMismatch, [text] { CLng(text); });
    ExpectError(kTypeMismatch, [text] { CSng(text); });
  }
  // CDbl raises kOverflow for this text, and IsNumeric answers false.
  EXPECT_FALSE(IsNumeric("1e400"));  // out of range is not a number either
}

// ReadTypedNumber takes no group separator. "5,0" is plain in the comma locale, but "1.5" is not,
// since "." groups thousands there.
TEST(ConversionTest, PlainNumbersHaveNoGroupSeparator) {
  struct Case {
    const char* text;
    bool point;  // plain with "." as decimal separator
    bool comma;  // plain with ","
  };
  const Case cases[] = {
      {"5", true, true},        {" -3.25e2 ", true, false}, {"3,25", false, true}, {"5,0", false, true},
      {"1,000.5", false, false}, {"1.000,5", false, false}, {"1.5", true, false},  {"twenty", false, false},
      {"", false, false},       {"+7", true, true},         {"1e400", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadTypedNumber(c.text).has_value(), c.point);
    ScopedLocale scoped(CommaLocale());
    EXPECT_EQ(ReadTypedNumber(c.text).has_value(), c.comma);
  }
}

// "True" and " false " are read as words, with surrounding blanks allowed. Numeric text is true
// unless it is zero, and anything else is a type mismatch.
TEST(ConversionTest, TextToBoolean) {
  EXPECT_TRUE(CBool("True"));
  EXPECT_FALSE(CBool(" false "));
  EXPECT_FALSE(CBool("0"));
  EXPECT_TRUE(CBool("1"));
  EXPECT_TRUE(CBool("-1"));
  EXPECT_TRUE(CBool("0.5"));
  ExpectError(kTypeMismatch, [] { CBool("yes"); });
  ExpectError(kTypeMismatch, [] { CBool(""); });
}

// Val reads the leading number, skipping blanks inside it ("1 2 3" gives 123) and stopping at the
// first character it cannot use. It uses "." only, and gives 0 when there is no number at all, as
// with "--5".
TEST(ValTest, LeadingNumericPart) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {"10abc", 10}, {"0,5", 0},   {"abc", 0},   {"", 0},       {"  -3.5", -3.5}, {"1 2 3", 123},
      {"1.2.3", 1.2}, {"1e3x", 1000}, {"1e", 1}, {"-.5", -0.5}, {"1d2", 100},     {"+5", 5},
      {"\t7\n", 7},   {"--5", 0},  {"12 Tag", 12},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << c.text;
  // Unlike a text with no number, a number too large for a double raises kOverflow.
  ExpectError(kOverflow, [] { Val("1e400"); });
}

// 2.675 is stored as slightly less than 2.675, yet it rounds to 2.68: the half is judged on the
// decimal value. 2.665 goes to the even 2.66, and 0.135 goes to 0.14.
TEST(RoundTest, HalvesToEvenOnTheDecimalValue) {
  struct Case { double value; int digits; double expected; };
  const Case cases[] = {
      {2.5, 0, 2},       {3.5, 0, 4},        {-2.5, 0, -2},     {0.5, 0, 0},
      {1.5, 0, 2},       {1234.5, 0, 1234},  {1235.5, 0, 1236}, {2.675, 2, 2.68},
      {2.665, 2, 2.66},  {0.125, 2, 0.12},   {0.135, 2, 0.14},  {2.6749, 2, 2.67},
      {1.05, 1, 1.0},    {9.995, 2, 10.0},   {17.02, 5, 17.02}, {-0.4, 0, 0},
      {0.06, 1, 0.1},    {123.456, 1, 123.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
  }
  // Nothing to round: the value comes back as it was.
  EXPECT_EQ(Round(0.1 + 0.2, 20), 0.1 + 0.2);
  // With no digits given, it rounds to a whole number.
  EXPECT_EQ(Round(7), 7.0);
  // A negative digit count raises kInvalidCall.
  ExpectError(kInvalidCall, [] { Round(1.5, -1); });
}

TEST(RoundTest, SinglesRoundOnTheirSevenDigits) {
  const float value = CSng("2.675");
  // A single rounds on its seven-digit decimal 2.675, giving 2.68.
  EXPECT_EQ(Round(value, 2), 2.68f);
  EXPECT_EQ(FormatSingle(Round(value, 2)), "2.68");
  // As a double the same single is 2.67499995231628, below the half.
  EXPECT_EQ(Round(static_cast<double>(value), 2), 2.67);
  EXPECT_EQ(Round(CSng("2.5")), 2.0f);
  EXPECT_EQ(Round(CSng("3.5")), 4.0f);
  EXPECT_EQ(Round(CSng("2.665"), 2), 2.66f);
  // 1250/1000 is 1.25, which rounds to the even 1.2; 1350/1000 is 1.35 and rounds to 1.4.
  EXPECT_EQ(Round(CSng("1250") / 1000, 1), 1.2f);
  EXPECT_EQ(Round(CSng("1350") / 1000, 1), 1.4f);
}

// Fix cuts toward zero and Int goes down, so -2.5 gives -2 and -3.
TEST(RoundTest, FixAndInt) {
  EXPECT_EQ(Fix(2.7), 2);
  EXPECT_EQ(Int(2.7), 2);
  EXPECT_EQ(Fix(-2.5), -2);
  EXPECT_EQ(Int(-2.5), -3);
}

}  // namespace
}  // namespace platform::rt
