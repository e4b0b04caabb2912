/*
 * Tests the item-name helpers on the fixture's workspace: the fields OpenFeatureTable yields for a
 * coverage class or an INFO table, how CheckNewItemName and CheckNewFileItemName repair a proposed
 * name and report the reason through an out code, and how ValidateFieldSet gives back a repaired
 * copy of a field set. NamesOf reads the field names back in their order, so each result is
 * compared as one list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "WorkspaceFixture.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/ItemNames.h"
#include "platform/host/GisTables.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"

namespace bkedit {
namespace {

using platform::host::IField;
using platform::host::IFields;
using platform::host::MakeFields;
using platform::host::MakeWorkspaceName;
using platform::host::kCoverageWorkspaceFactory;
using platform::host::kFieldDouble;
using platform::host::kFieldDuplicatedName;
using platform::host::kFieldInvalidCharacter;
using platform::host::kFieldNameTooLong;
using platform::host::kFieldObjectId;
using platform::host::kFieldReservedWord;
using platform::host::kFieldString;
using platform::host::IDispatch;
using platform::host::Ptr;

class FieldCheckerTest : public testing::WorkspaceFixture {};

// Reads each field's name by index, from 0 to FieldCount - 1; the object passed in must answer as
// IFields.
std::vector<std::string> NamesOf(const Ptr<IDispatch>& fields) {
  std::vector<std::string> names;
  auto f = fields.As<IFields>();
  for (int32_t i = 0; i < f->get_FieldCount(); ++i) names.push_back(f->get_Field(i).As<IField>()->get_Name());
  return names;
}

TEST_F(FieldCheckerTest, OpenFeatureTable) {
  using Names = std::vector<std::string>;
  // A coverage feature class, and its region subclass as well, gives FID, Shape and ID; an INFO
  // table gives ObjectID and ID.
  EXPECT_EQ(NamesOf(OpenFeatureTable("W:\\work\\roads", "LINE", 0)), (Names{"FID", "Shape", "ID"}));
  EXPECT_EQ(NamesOf(OpenFeatureTable("W:\\work\\roads", "region.lakes", 0)), (Names{"FID", "Shape", "ID"}));
  EXPECT_EQ(NamesOf(OpenFeatureTable("W:\\work\\stats", "INFO", 0)), (Names{"ObjectID", "ID"}));
  EXPECT_FALSE(OpenFeatureTable("W:\\work\\roads", "POLY", 0));  // no polygon table
  EXPECT_FALSE(OpenFeatureTable("W:\\work\\stats", "info", 0));  // "INFO" is compared exactly
  EXPECT_FALSE(OpenFeatureTable("W:\\missing\\x", "INFO", 0));
}

// A leading digit and a space each become an underscore ("2nd avg" to "_nd_avg"), a reserved word
// gets a trailing underscore ("select_"), and "shape" clashes with the existing Shape whatever the
// case, so it becomes "shape_1".
TEST_F(FieldCheckerTest, CheckNewItemName) {
  struct {
    const char* path;
    const char* classWord;
    const char* newName;
    const char* result;
    int32_t code;  // -7: left untouched
  } cases[] = {
      {"W:\\work\\stats", "INFO", "NEW_ID", "NEW_ID", -7},
      {"W:\\work\\stats", "INFO", "2nd avg", "_nd_avg", kFieldInvalidCharacter},
      {"W:\\work\\roads", "LINE", "select", "select_", kFieldReservedWord},
      {"W:\\work\\roads", "LINE", "shape", "shape_1", kFieldDuplicatedName},
  };
  for (const auto& c : cases) {
    // Reset for each case, so a code the helper leaves untouched cannot carry over from the case
    // before.
    int32_t code = -7;
    EXPECT_EQ(CheckNewItemName(c.path, c.classWord, "ID", c.newName, code, 0), c.result) << c.newName;
    EXPECT_EQ(code, c.code) << c.newName;
  }
  int32_t code = 0;
  // An item missing from the table, or a table that does not exist, throws instead of setting a
  // code.
  EXPECT_THROW(CheckNewItemName("W:\\work\\stats", "INFO", "NOSUCH", "X", code, 0), platform::rt::RuntimeError);
  EXPECT_THROW(CheckNewItemName("W:\\work\\none", "INFO", "ID", "X", code, 0), platform::rt::RuntimeError);
}

TEST_F(FieldCheckerTest, CheckNewFileItemNameUsesTheRulesOfInfoItems) {
  std::ofstream(root_ / "work" / "points.txt") << "name,east,north\n1,2,3\n";
  int32_t code = 0;
  // The hyphen is kept and the code stays 0; the 26-character name below is cut to its first 16
  // characters, "a_name_longer_th", with kFieldNameTooLong.
  EXPECT_EQ(CheckNewFileItemName("W:\\work\\points.txt", "name", "SITE-NAME", code, 0), "SITE-NAME");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CheckNewFileItemName("W:\\work\\points.txt", "name", "a_name_longer_than_sixteen", code, 0),
            "a_name_longer_th");
  EXPECT_EQ(code, kFieldNameTooLong);
}

TEST_F(FieldCheckerTest, ValidateFieldSet) {
  Ptr<IDispatch> fixed;
  auto good = MakeFields({{"ObjectID", kFieldObjectId}, {"AREA", kFieldDouble}, {"NAME", kFieldString}});
  // A set that needs no change makes ValidateFieldSet return false.
  EXPECT_FALSE(ValidateFieldSet(good, fixed, {}));
  auto bad = MakeFields({{"AREA", kFieldDouble}, {"area", kFieldDouble}, {"a b", kFieldString}});
  // AREA and area clash whatever their case, so the second becomes area_1, and the space in "a b"
  // becomes an underscore; the repaired names go into fixed, and the result is true.
  EXPECT_TRUE(ValidateFieldSet(bad, fixed, MakeWorkspaceName("W:\\work", kCoverageWorkspaceFactory)));
  EXPECT_EQ(NamesOf(fixed), (std::vector<std::string>{"AREA", "area_1", "a_b"}));
  EXPECT_EQ(NamesOf(bad)[2], "a b");  // the checked collection is not changed
}

}  // namespace
}  // namespace bkedit
