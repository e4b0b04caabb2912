/*
 * Checks decimal-separator conversion under a scoped locale, both for one number text and for
 * lists of rows split on a delimiter. List rows can be converted in every field, only at the first
 * separator of each field, or in one numbered field. Under a point locale every list call leaves
 * its rows untouched.
 */
#include "bkedit/framework/Localization.h"

#include <gtest/gtest.h>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"

namespace bkedit {
namespace {

// Each locale gives its decimal separator, its grouping separator and an id; the tests switch
// between the two with ScopedLocale.
const platform::rt::Locale kComma{',', '.', 1031};
const platform::rt::Locale kPoint{'.', ',', 1033};

TEST(Localization, ToLocaleDecimal) {
  platform::rt::ScopedLocale locale(kComma);
  EXPECT_EQ(LocaleDecimalSeparator(), ',');
  std::string text = "1.5";
  EXPECT_EQ(ToLocaleDecimal(text), "1,5");
  std::string empty;
  // ToLocaleDecimal takes its argument by reference, so an empty text becomes "0" both in the
  // result and in the caller's string.
  EXPECT_EQ(ToLocaleDecimal(empty), "0");
  EXPECT_EQ(empty, "0");

  platform::rt::ScopedLocale point(kPoint);
  text = "1.5";
  EXPECT_EQ(ToLocaleDecimal(text), "1.5");
}

TEST(Localization, ListConversionsWithACommaLocale) {
  platform::rt::ScopedLocale locale(kComma);
  TextList rows{"1,5 2,25", " a 3,5"};
  // Rows are rebuilt from their split fields, so the leading blank of " a 3,5" is gone after the
  // conversion.
  ConvertListDecimals(rows, " ", kToPoint);
  EXPECT_EQ(rows, (TextList{"1.5 2.25", "a 3.5"}));
  ConvertListDecimals(rows, " ", kToComma);
  EXPECT_EQ(rows, (TextList{"1,5 2,25", "a 3,5"}));

  TextList first{"1,2,3 4,5,6"};
  // Only the first comma of each field turns into a point: "1,2,3" becomes "1.2,3".
  ConvertListFirstDecimals(first, " ", kToPoint);
  EXPECT_EQ(first, TextList{"1.2,3 4.5,6"});

  TextList fields{"in out 0,5 1,5", "in2 out2 2,5 3,5"};
  ConvertListFieldDecimal(fields, 3, " ", kToPoint, false);
  EXPECT_EQ(fields, (TextList{"in out 0.5 1,5", "in2 out2 2.5 3,5"}));
  // With the last argument true, only the first row's fourth field changes; the second row keeps
  // "3,5".
  ConvertListFieldDecimal(fields, 4, " ", kToPoint, true);
  EXPECT_EQ(fields, (TextList{"in out 0.5 1.5", "in2 out2 2.5 3,5"}));

  TextList shortRow{"a b"};
  // A row with fewer fields than the one asked for raises the error before any row is rewritten.
  EXPECT_THROW(ConvertListFieldDecimal(shortRow, 3, " ", kToPoint, false),
               platform::rt::RuntimeError);
  EXPECT_EQ(shortRow, TextList{"a b"});
}

TEST(Localization, NothingChangesWithAPointLocale) {
  platform::rt::ScopedLocale locale(kPoint);
  TextList rows{"1,5 2,25"};
  ConvertListDecimals(rows, " ", kToPoint);
  ConvertListFirstDecimals(rows, " ", kToComma);
  ConvertListFieldDecimal(rows, 9, " ", kToPoint, false);
  EXPECT_EQ(rows, TextList{"1,5 2,25"});
}

}  // namespace
}  // namespace bkedit
