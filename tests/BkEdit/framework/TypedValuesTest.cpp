// Values that must not be taken for one another compile only when written as
// what they are: a plain number is no text id and no error number, and a
// word is no column lock. Each check below names a call or a field the tools use; were it to
// take the plain value again, this file would not compile.

#include <gtest/gtest.h>

#include <concepts>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include "FormsFixture.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/Texts.h"
#include "glossa/StringTable.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"

namespace bkedit {
namespace {

namespace rt = platform::rt;

template <class A>
concept ShowsAsText = requires(A a) { GetString(a); };
template <class A>
concept CaptionsAColumn = requires(BatchColumn c, A a) { c.captionText = a; };
// A number names a text in code only when the catalog holds it.
template <int32_t N>
concept NumbersAText = requires { typename std::integral_constant<int32_t, texts::Numbered(N).Number()>; };

static_assert(ShowsAsText<TextId> && !ShowsAsText<int> && !ShowsAsText<int16_t> && !ShowsAsText<long>);
static_assert(CaptionsAColumn<TextId> && !CaptionsAColumn<int>);
static_assert(!std::is_convertible_v<TextId, int32_t> && !std::is_constructible_v<TextId, int32_t>);
static_assert(NumbersAText<2109> && NumbersAText<2110> && !NumbersAText<999999> && !NumbersAText<0>);

// A text id names its service, and each service shows only its own: 2 is
// "Cancel" in Glossa and "Append Wizard" in the string service, so Glossa's
// text 2 shown through the string service does not compile, nor does a text
// of one service pass for another's.
namespace catalog = platform::texts;
using GlossaTextId = catalog::glossa::TextId;
template <class Service, class Id>
concept ServiceShows = requires(const Service& service, Id id) { service.GetString(id); };
template <class Id>
concept GlossaShows = requires(Id id) { glossa::LoadString(id); };
template <class Id>
concept ShowsAsServerText = requires(Id id) { ServerText(id); };
template <int32_t N>
concept NumbersAGlossaText =
    requires { typename std::integral_constant<int32_t, catalog::glossa::Numbered(N).Number()>; };

static_assert(!ShowsAsText<decltype(catalog::glossa::Numbered(2))> && ShowsAsText<decltype(texts::kAppendWizard)>);
static_assert(!ShowsAsText<GlossaTextId> && !ShowsAsText<ServerTextId>);
static_assert(ServiceShows<platform::host::StringService, TextId> &&
              !ServiceShows<platform::host::StringService, GlossaTextId> &&
              !ServiceShows<platform::host::StringService, ServerTextId> &&
              !ServiceShows<platform::host::StringService, int32_t>);
static_assert(ServiceShows<platform::host::ServerStringService, ServerTextId> &&
              !ServiceShows<platform::host::ServerStringService, TextId> &&
              !ServiceShows<platform::host::ServerStringService, GlossaTextId> &&
              !ServiceShows<platform::host::ServerStringService, int32_t>);
static_assert(ShowsAsServerText<ServerTextId> && !ShowsAsServerText<TextId> && !ShowsAsServerText<GlossaTextId>);
static_assert(GlossaShows<GlossaTextId> && !GlossaShows<TextId> && !GlossaShows<ServerTextId>);
static_assert(!std::is_constructible_v<TextId, GlossaTextId> && !std::is_constructible_v<TextId, ServerTextId> &&
              !std::is_constructible_v<GlossaTextId, TextId> && !std::is_constructible_v<ServerTextId, TextId>);
static_assert(!std::equality_comparable_with<TextId, GlossaTextId> && !std::equality_comparable_with<TextId, ServerTextId>);
// The catalog gives 1 ("OK") to Glossa alone: it numbers a Glossa text, no text of the string service.
static_assert(NumbersAGlossaText<1> && !NumbersAText<1>);

template <class A>
concept IsRaised = requires(A a) { rt::Raise(a); };
template <class A>
concept MakesARunTimeError = std::is_constructible_v<rt::RuntimeError, A, std::string>;

static_assert(IsRaised<rt::ErrorNumber> && !IsRaised<int> && !IsRaised<long> && !IsRaised<unsigned short>);
static_assert(MakesARunTimeError<rt::ErrorNumber> && !MakesARunTimeError<int>);
static_assert(!std::is_convertible_v<rt::ErrorNumber, int> && !std::is_convertible_v<int, rt::ErrorNumber>);
static_assert(std::is_same_v<decltype(std::declval<rt::RuntimeError>().number()), rt::ErrorNumber>);

template <class A>
concept LocksAColumn = requires(BatchColumn c, A a) { c.lock = a; };

static_assert(LocksAColumn<ColumnLock> && !LocksAColumn<const char*> && !LocksAColumn<std::string> &&
              !LocksAColumn<int>);

// A column of the grid is a GridColumn: the template's hooks of a column's
// field and cells take one and no plain number (a row number cannot stand for
// it), and a row of cells is read by its column only.
struct FieldCheckDoor : BatchToolForm {
  using BatchToolForm::CheckCells;
  using BatchToolForm::CheckField;
  using BatchToolForm::IsListEntry;
  using BatchToolForm::OnFieldKeyPress;
};
static_assert(std::is_invocable_v<decltype(&FieldCheckDoor::CheckField), BatchToolForm&, GridColumn>);
static_assert(!std::is_invocable_v<decltype(&FieldCheckDoor::CheckField), BatchToolForm&, int>);
static_assert(!std::is_convertible_v<int, GridColumn> && !std::is_convertible_v<GridColumn, int>);
static_assert(
    std::is_invocable_v<decltype(&FieldCheckDoor::CheckCells), BatchToolForm&, GridColumn, int, int, std::string&,
                        bool> &&
    !std::is_invocable_v<decltype(&FieldCheckDoor::CheckCells), BatchToolForm&, int, int, int, std::string&, bool>);
static_assert(std::is_invocable_v<decltype(&FieldCheckDoor::IsListEntry), BatchToolForm&, GridColumn, std::string> &&
              !std::is_invocable_v<decltype(&FieldCheckDoor::IsListEntry), BatchToolForm&, int, std::string>);
static_assert(std::is_invocable_v<decltype(&FieldCheckDoor::OnFieldKeyPress), BatchToolForm&, GridColumn, int> &&
              !std::is_invocable_v<decltype(&FieldCheckDoor::OnFieldKeyPress), BatchToolForm&, int, int>);
// One RowCell, of a column (a second one, of a count, would make these ambiguous).
static_assert(std::is_invocable_v<decltype(&RowCell), const TextList&, GridColumn> &&
              !std::is_invocable_v<decltype(&RowCell), const TextList&, int> &&
              !std::is_invocable_v<decltype(&RowCell), const TextList&, std::size_t>);
static_assert(!std::is_invocable_v<decltype(&FindRowCell), TextList&, int>);

// A spec's rows name their columns in the order the form declares them: the
// first row is the first column's, the next the one after it; a number or
// another column does not compile.
template <int32_t Given, auto Next>
concept TakesTheRowOf = requires(ColumnRows<Given> rows, BatchColumn row) {
  std::move(rows).template Column<Next>(row);
};
constexpr GridColumn kSecondColumn = NextColumn(kFirstColumn);
static_assert(TakesTheRowOf<0, kFirstColumn> && TakesTheRowOf<1, kSecondColumn>);
static_assert(!TakesTheRowOf<0, kSecondColumn> && !TakesTheRowOf<1, kFirstColumn> &&
              !TakesTheRowOf<1, NextColumn(kSecondColumn)>);
static_assert(!TakesTheRowOf<0, 1> && !TakesTheRowOf<0, GridColumn{}>);
static_assert(!std::is_constructible_v<ColumnTable, std::vector<BatchColumn>> &&
              !std::is_default_constructible_v<ColumnRows<1>>);

// The numbers behind the error names, as a person and the peers read them:
// the numbers each library raised before they were one list.
TEST(TypedValuesTest, ErrorNumbersKeepTheirNumbers) {
  const std::pair<rt::ErrorNumber, int> numbers[] = {
      {rt::kInvalidCall, 5},
      {rt::kTypeMismatch, 13},
      {rt::kErrorLoadingLibrary, 48},
      {rt::kBadFileMode, 54},
      {rt::kDeviceIOError, 57},
      {rt::kDeviceUnavailable, 68},
      {rt::kPathFileAccessError, 75},
      {rt::kObjectNotSet, 91},
      {rt::kInvalidUseOfNull, 94},
      {rt::kResourceNotFound, 326},
      {rt::kNoArrayElement, 340},
      {rt::kArrayElementLoaded, 360},
      {rt::kFormNotLoaded, 364},
      {rt::kInvalidPropertyValue, 380},
      {rt::kPropertyReadOnly, 383},
      {rt::kFormAlreadyDisplayed, 400},
      {rt::kArgumentNotOptional, 449},
      {rt::kWrongArgumentCount, 450},
      {rt::kEntryPointNotFound, 453},
      {rt::kFormatMismatch, 461},
      {rt::kInvalidPicture, 481},
      {rt::kNoSuchDataset, 3044},
      {rt::kCannotRemoveLastRow, 30015},
      {rt::kCancelSelected, 32755},
      {rt::kListIndexOutOfBounds, 35600},
      {rt::kElementNotFound, 35601},
      {rt::kKeyNotUnique, 35602},
  };
  for (const auto& [name, number] : numbers) EXPECT_EQ(rt::Code(name), number);
  try {
    rt::Raise(rt::kBadFileMode);
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(rt::Code(e.number()), 54);
    EXPECT_EQ(e.description(), "Bad file mode");
  }
}

// A number read at run time is a text only when the catalog holds it.
TEST(TypedValuesTest, TextsOfNumbersReadAtRunTime) {
  EXPECT_EQ(texts::kGeographicProjection.Number(), 2109);
  EXPECT_EQ(texts::Find(2109), texts::kGeographicProjection);
  EXPECT_EQ(TextOfNumber(2110).Number(), 2110);
  EXPECT_FALSE(texts::Find(999999).has_value());
  EXPECT_FALSE(texts::Find(0).has_value());
  EXPECT_FALSE(TextId{}.IsText());
  try {
    TextOfNumber(999999);
    ADD_FAILURE() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kResourceNotFound);
    EXPECT_EQ(e.description(), "Resource with identifier '999999' not found");
  }
}

// The words behind the locks, as the batch grid reads them.
TEST(TypedValuesTest, GiveTheirWords) {
  const std::pair<ColumnLock, std::string_view> locks[] = {
      {ColumnLock::None, ""}, {ColumnLock::Read, "r"}, {ColumnLock::Write, "w"}, {ColumnLock::SchemaWrite, "sw"}};
  for (const auto& [lock, word] : locks) EXPECT_EQ(LockWord(lock), word);
}

// A form's named columns are the columns of its spec: a field bound to a
// column the spec does not have, or an output column beyond it, stops the
// form as it is made, before any grid is read through it.
struct TwoColumnForm : BatchToolForm {
  TwoColumnForm(int bound, std::optional<GridColumn> output) : BatchToolForm("TwoColumnForm", Spec(output)) {
    BindTextField(ColumnAt(bound), field, {});
  }
  static BatchToolSpec Spec(std::optional<GridColumn> output) {
    BatchToolSpec s;
    s.captionText = texts::kBuild;
    s.verb = "Build";
    BatchColumn input, feature;
    input.captionText = texts::kBuildInputCoverage;
    input.required = true;
    feature.captionText = texts::kFeature;
    feature.defaultValue = "Poly";
    s.columns = ColumnRows<0>().Column<kInputColumn>(input).Column<NextColumn(kInputColumn)>(feature);
    s.outputColumn = output;
    return s;
  }
  platform::ui::TextBox field{this, "field"};
  bool CheckField(GridColumn) override { return true; }
  bool CheckCells(GridColumn, int, int, std::string&, bool) override { return true; }
  void ShowRowInDialog(const TextList&) override {}
  std::optional<TextList> RowForDataset(const std::string&, bool) override { return std::nullopt; }
};

class NamedColumnsTest : public testing::FormsFixture {};

// A row shorter than a column gives it no cell: "" to read, none to rewrite.
TEST(RowCellTest, ReadsAndRewritesACellByItsColumn) {
  TextList cells{"C:\\data\\roads", "Poly"};
  const GridColumn third = NextColumn(kSecondColumn);
  EXPECT_EQ(RowCell(cells, kFirstColumn), "C:\\data\\roads");
  EXPECT_EQ(RowCell(cells, kSecondColumn), "Poly");
  EXPECT_EQ(RowCell(cells, third), "");
  EXPECT_EQ(RowCell(cells, GridColumn{}), "");
  EXPECT_EQ(FindRowCell(cells, third), nullptr);
  EXPECT_EQ(FindRowCell(cells, GridColumn{}), nullptr);
  *FindRowCell(cells, kSecondColumn) = "Line";
  EXPECT_EQ(cells, (TextList{"C:\\data\\roads", "Line"}));
}

TEST_F(NamedColumnsTest, AreColumnsOfTheSpec) {
  struct Case {
    int bound;
    std::optional<GridColumn> output;
    bool made;
  };
  const Case cases[] = {
      {1, std::nullopt, true}, {2, ColumnAt(2), true}, {3, std::nullopt, false},
      {0, std::nullopt, false}, {1, ColumnAt(3), false}, {1, ColumnAt(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bound " << c.bound << ", output " << c.output.value_or(GridColumn{}));
    bool made = false;
    try {
      TwoColumnForm form(c.bound, c.output);
      made = true;
    } catch (const std::logic_error&) {
    }
    EXPECT_EQ(made, c.made);
  }
}

}  // namespace
}  // namespace bkedit
