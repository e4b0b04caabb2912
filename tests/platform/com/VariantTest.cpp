/*
 * Tests Variant's conversion rules: the text form and type name of each subtype, numeric
 * conversion, and the run-time errors raised when a conversion fails. It also covers by-reference
 * arguments that write through Arguments to the caller's variable, missing arguments past the end
 * of the list, and equality that compares subtype as well as value.
 */
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "RuntimeErrorNumber.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"

namespace platform::com {
namespace {

using varnell::testing::ErrorNumberOf;

struct TextCase {
  Variant value;
  const char* text;
  const char* typeName;
};

TEST(VariantTest, ConvertsToTextWithTheRuntimeForms) {
  const TextCase cases[] = {
      {Variant(), "", "Empty"},
      {Variant(true), "True", "Boolean"},
      {Variant(false), "False", "Boolean"},
      {Variant(int16_t{-7}), "-7", "Integer"},
      {Variant(int32_t{100000}), "100000", "Long"},
      {Variant(0.1f), "0.1", "Single"},
      {Variant(1.0 / 3.0), "0.333333333333333", "Double"},
      {Variant(2.5), "2.5", "Double"},
      {Variant("text"), "text", "String"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text) << c.typeName;
    EXPECT_EQ(c.value.TypeName(), c.typeName);
  }
  // Within this scope the decimal separator is a comma, which changes both formatting (2.5 to
  // "2,5") and parsing ("2,5" to 2.5).
  platform::rt::ScopedLocale comma({',', '.', 1031});
  EXPECT_EQ(Variant(2.5).ToString(), "2,5");
  EXPECT_EQ(Variant("2,5").ToDouble(), 2.5);
}

TEST(VariantTest, ConvertsToNumbersWithTheRuntimeRules) {
  // Booleans cross as -1 and 0.
  EXPECT_EQ(Variant(true).ToLong(), -1);
  EXPECT_EQ(Variant(true).ToInteger(), -1);
  EXPECT_EQ(Variant(false).ToDouble(), 0);
  EXPECT_EQ(Variant().ToLong(), 0);
  // Halves go to the even neighbour.
  EXPECT_EQ(Variant(2.5).ToInteger(), 2);
  EXPECT_EQ(Variant(3.5).ToLong(), 4);
  EXPECT_EQ(Variant(" 12 ").ToLong(), 12);
  EXPECT_EQ(Variant("1.5").ToInteger(), 2);
  EXPECT_FLOAT_EQ(Variant("0.25").ToSingle(), 0.25f);
  EXPECT_EQ(Variant(int16_t{5}).ToDouble(), 5.0);
  EXPECT_TRUE(Variant("True").ToBool());
  EXPECT_TRUE(Variant("-1").ToBool());
  EXPECT_FALSE(Variant(0.0).ToBool());
}

TEST(VariantTest, RaisesRuntimeErrorsForValuesThatDoNotConvert) {
  using platform::rt::kOverflow;
  using platform::rt::kTypeMismatch;
  EXPECT_EQ(ErrorNumberOf([] { Variant("abc").ToLong(); }), kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { Variant("abc").ToDouble(); }), kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { Variant("maybe").ToBool(); }), kTypeMismatch);
  // 40000 lies outside the Integer range of -32768 to 32767, and 3e10 lies outside the 32-bit
  // range of Long.
  EXPECT_EQ(ErrorNumberOf([] { Variant(int32_t{40000}).ToInteger(); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { Variant(3e10).ToLong(); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { Variant::Null().ToString(); }), platform::rt::kInvalidUseOfNull);
  EXPECT_EQ(ErrorNumberOf([] { Variant::Missing().ToLong(); }), kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { Variant::Nothing().ToString(); }), kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { Variant(1).ToObject(); }), kTypeMismatch);
  // Converting Empty to an object gives a null pointer rather than an error; only non-object
  // values such as 1 raise a type mismatch.
  EXPECT_FALSE(Variant().ToObject());
}

TEST(VariantTest, ReferenceArgumentsWriteThroughToTheCallersVariable) {
  Variant byRef = 4;
  Variant byValue = 4;
  // The first element refers to byRef itself, while the second is only a copy of byValue.
  std::vector<Variant> call = {Variant::Ref(byRef), byValue};
  Arguments args(call);

  EXPECT_TRUE(args.IsByRef(0));
  EXPECT_FALSE(args.IsByRef(1));
  EXPECT_EQ(args.Long(0), 4);
  // Setting a by-reference argument writes to byRef. Setting a by-value one changes only call[1],
  // the callee's copy.
  args.Set(0, "changed");
  args.Set(1, "changed");
  EXPECT_EQ(byRef, Variant("changed"));
  EXPECT_EQ(byValue, Variant(4));  // a by-value argument is the callee's copy
  EXPECT_EQ(args[1], Variant("changed"));

  // A reference to a reference points at the original variable.
  Variant again = Variant::Ref(call[0]);
  EXPECT_EQ(&again.Target(), &byRef);
}

TEST(VariantTest, ArgumentsPastTheEndAreMissing) {
  std::vector<Variant> call = {Variant::Missing()};
  Arguments args(call);
  EXPECT_TRUE(args.IsMissing(0));
  // Any index past the end counts as missing. Reading a missing required argument raises
  // kArgumentNotOptional, and Set past the end raises kInvalidCall.
  EXPECT_TRUE(args.IsMissing(5));
  EXPECT_EQ(ErrorNumberOf([&] { args.String(0); }), platform::rt::kArgumentNotOptional);
  EXPECT_EQ(ErrorNumberOf([&] { args.Set(3, 1); }), platform::rt::kInvalidCall);
}

TEST(VariantTest, EqualityComparesTypeAndValue) {
  EXPECT_EQ(Variant(1), Variant(1));
  // Long 1 and Integer 1 differ by subtype. Empty, Null and Nothing are all distinct from one
  // another, while Nothing equals Nothing.
  EXPECT_NE(Variant(1), Variant(int16_t{1}));
  EXPECT_NE(Variant(), Variant::Null());
  EXPECT_EQ(Variant::Nothing(), Variant::Nothing());
  EXPECT_NE(Variant::Nothing(), Variant());
}

}  // namespace
}  // namespace platform::com
