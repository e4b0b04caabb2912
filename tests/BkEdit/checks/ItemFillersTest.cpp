// Item fields, common items, numeric table items, the item and value list
// fillers and the workstation's databases, on the W: workspace of
// WorkspaceFixture.h with a few more datasets:
//   W:\work\soils     polygon coverage: AREA F, PERIMETER F, SOILS# B, SOILS-ID B, TYPE C, DIST F
//   W:\work\parcels   polygon coverage: AREA F, PARCELS-ID B (its identifier item comes last)
//   W:\work\landuse   INFO table: KEY B, DIST F, AREA F, type C, SOILS-ID I, NOTE C, CODEPART I (redefined)
//   W:\rootstats      INFO table in the workspace at the drive's root: ID B, COUNT I, LABEL C
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NewDatasets.h"
#include "WorkspaceFixture.h"
#include "TestTables.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/CoverageClasses.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/ItemFillers.h"
#include "platform/host/GisData.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Ui.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit {
namespace {

namespace ui = platform::ui;
namespace gis = platform::host::gis;
namespace ws = platform::workspace;
using Names = std::vector<std::string>;

class frmItems : public ui::Form {
 public:
  frmItems() : Form("frmItems") { cboList.SetStyle(ui::vbComboDropdownList); }
  ui::ComboBox cboItem{this, "cboItem"};
  ui::ComboBox cboList{this, "cboList"};
  ui::ListBox lstItems{this, "lstItems"};
  ui::ListView lvwValues{this, "lvwValues"};
  ui::Shape shpWait{this, "shpWait"};
};

class ItemFillersTest : public testing::WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    ws::Polygon polygon;
    polygon.id = 1;
    polygon.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}};

    ws::Table soils;
    soils.AddItem({"AREA", 8, 12, 'F', 3});
    soils.AddItem({"PERIMETER", 8, 12, 'F', 3});
    soils.AddItem({"SOILS#", 4, 5, 'B', 0});
    soils.AddItem({"SOILS-ID", 4, 5, 'B', 0});
    soils.AddItem({"TYPE", 10, 10, 'C', 0});
    soils.AddItem({"DIST", 8, 12, 'F', 3});
    for (auto [area, type] : {std::pair{"2.5", "sand"}, {"10", "clay"}, {"-1", "sand"}, {"2.5", ""}, {"0", "loam"}}) {
      size_t r = soils.AddRecord();
      soils.SetValue(r, 0, area);
      soils.SetValue(r, 4, type);
    }
    auto cover = NewCoverage(root_ / "work" / "soils");
    cover.WritePolygons(InPlace(cover), {polygon});
    cover.WriteTable(InPlace(cover), "pat", soils);

    ws::Table parcels;
    parcels.AddItem({"AREA", 8, 12, 'F', 3});
    parcels.AddItem({"PARCELS-ID", 4, 5, 'B', 0});
    auto parcelCover = NewCoverage(root_ / "work" / "parcels");
    parcelCover.WritePolygons(InPlace(parcelCover), {polygon});
    parcelCover.WriteTable(InPlace(parcelCover), "pat", parcels);

    ws::Table landuse;
    landuse.AddItem({"KEY", 4, 5, 'B', 0});
    landuse.AddItem({"DIST", 8, 12, 'F', 3});
    landuse.AddItem({"AREA", 8, 12, 'F', 3});
    landuse.AddItem({"type", 10, 10, 'C', 0});
    landuse.AddItem({"SOILS-ID", 5, 5, 'I', 0});
    landuse.AddItem({"NOTE", 20, 20, 'C', 0});
    landuse.AddItem({"CODEPART", 2, 2, 'I', 0, 1});
    varnell::testing::WriteTable(ws::Workspace(root_ / "work"), "landuse", landuse);

    ws::Table rootstats;
    rootstats.AddItem({"ID", 4, 5, 'B', 0});
    rootstats.AddItem({"COUNT", 5, 5, 'I', 0});
    rootstats.AddItem({"LABEL", 10, 10, 'C', 0});
    varnell::testing::WriteTable(ws::Workspace::Create(root_), "rootstats", rootstats);
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    WorkspaceFixture::TearDown();
  }
  static Names Entries(const ui::ListControl& list) {
    Names entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }
  static Names Texts(ui::ListView& view) {
    Names texts;
    for (int i = 1; i <= view.ListItems().Count(); ++i) texts.push_back(view.ListItems()(i).Text);
    return texts;
  }
  frmItems form_;
};

// A coverage whose attribute table stands alone in the info folder beside it
// ("info\\soil4.pat.tdf", as the engine's commands leave it) is the same
// coverage to every question the host answers: its classes, its kind, its
// items.
TEST_F(ItemFillersTest, AStandAloneAttributeTableIsTheCoveragesOwn) {
  ws::Polygon polygon;
  polygon.id = 1;
  polygon.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}};
  ws::Table pat;
  pat.AddItem({"AREA", 8, 12, 'F', 3});
  pat.AddItem({"SOIL4#", 4, 5, 'B', 0});
  pat.AddItem({"KIND", 4, 4, 'C', 0});
  auto cover = NewCoverage(root_ / "work" / "soil4");
  cover.WritePolygons(InPlace(cover), {polygon});
  cover.WriteTable(InPlace(cover), "pat", pat);
  std::filesystem::rename(root_ / "work" / "soil4" / "pat.tdf", root_ / "work" / "info" / "soil4.pat.tdf");
  ASSERT_FALSE(cover.TablePath("pat"));  // it holds none of its own
  ASSERT_TRUE(cover.HasTable("pat"));

  EXPECT_EQ(GetFeatureItemNames("W:\\work\\soil4", "Poly"), (Names{"AREA", "SOIL4#", "KIND"}));
  EXPECT_TRUE(CoverageMatchesType("W:\\work\\soil4", "POLYGONCOVERAGE"));
  std::string first;
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\soil4"), nullptr, "Poly;Line", true, first), 1);
  EXPECT_EQ(first, "Poly");
  auto fields = GetFeatureTableFields("W:\\work\\soil4", "Polygon");
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->size(), 5u);  // FID, Shape and the three items
}

// What the callers read of a table's fields: Add from ASCII counts the items
// after the first field that are not redefined, Join tables takes the
// non-character items, the Append wizard compares the user's items.
TEST_F(ItemFillersTest, TableFieldsWithTheirItems) {
  auto info = GetFeatureTableFields("W:\\work\\landuse", "INFO");
  ASSERT_TRUE(info);
  ASSERT_EQ(info->size(), 8u);
  EXPECT_EQ((*info)[0].name, "ObjectID");
  EXPECT_TRUE((*info)[0].required);
  EXPECT_EQ((*info)[0].itemType, 0);
  const TableField& dist = (*info)[2];
  EXPECT_EQ(dist.name, "DIST");
  EXPECT_EQ(std::tuple(dist.itemType, dist.width, dist.outputWidth, dist.decimals), std::tuple(gis::kItemFloat, 8, 12, 3));
  EXPECT_TRUE(dist.userDefined);
  EXPECT_TRUE((*info)[7].redefined);  // CODEPART
  int items = 0;
  Names numeric;
  for (size_t i = 1; i < info->size(); ++i) {
    items += (*info)[i].redefined ? 0 : 1;
    if ((*info)[i].itemType != gis::kItemCharacter) numeric.push_back((*info)[i].name);
  }
  EXPECT_EQ(items, 6);
  EXPECT_EQ(numeric, (Names{"KEY", "DIST", "AREA", "SOILS-ID", "CODEPART"}));

  // A feature class: the object id and the shape, then the items; the
  // coverage's standard items are not the user's.
  auto soils = GetFeatureTableFields("W:\\work\\soils", "poly");
  ASSERT_TRUE(soils);
  Names names, user;
  for (const TableField& f : *soils) {
    names.push_back(f.name);
    if (f.userDefined) user.push_back(f.name);
  }
  EXPECT_EQ(names, (Names{"FID", "Shape", "AREA", "PERIMETER", "SOILS#", "SOILS-ID", "TYPE", "DIST"}));
  EXPECT_EQ(user, (Names{"TYPE", "DIST"}));
  EXPECT_TRUE((*soils)[1].required);
  EXPECT_EQ(std::tuple((*soils)[6].itemType, (*soils)[6].width), std::tuple(gis::kItemCharacter, 10));

  auto arcs = GetFeatureTableFields("W:\\work\\roads", "LINE");  // the arc class
  ASSERT_TRUE(arcs);
  ASSERT_EQ(arcs->size(), 3u);
  EXPECT_EQ((*arcs)[2].name, "ID");
  EXPECT_TRUE((*arcs)[2].userDefined);
  auto root = GetFeatureTableFields("W:\\rootstats", "INFO");  // a table at the drive's root
  ASSERT_TRUE(root);
  EXPECT_EQ(root->size(), 4u);

  // Nothing on any failure: no table, no class, an INFO table named "info".
  for (auto [path, word] : {std::pair{"W:\\work\\missing", "INFO"}, {"W:\\work\\sketch", "LINE"},
                            {"W:\\work\\landuse", "info"}, {"", "INFO"}, {"W:\\nowhere\\soils", "POLY"}})
    EXPECT_FALSE(GetFeatureTableFields(path, word)) << path << " " << word;
}

TEST_F(ItemFillersTest, ItemFieldsByClassWord) {
  struct {
    const char* path;
    const char* word;
    const char* item;
    std::optional<int32_t> type;
  } cases[] = {
      {"W:\\work\\soils", "POLY", "type", gis::kItemCharacter},
      {"W:\\work\\soils", "poly", "SOILS-ID", gis::kItemBinary},
      {"W:\\work\\soils", "POLY", "MISSING", std::nullopt},
      {"W:\\work\\landuse", "info", "AREA", gis::kItemFloat},  // "INFO" in any case here
      {"W:\\work\\roads", "line", "ID", gis::kItemBinary},
      {"W:\\rootstats", "INFO", "COUNT", gis::kItemInteger},  // a table at the drive's root
  };
  for (const auto& c : cases) {
    auto field = GetFeatureItemField(c.path, c.word, c.item);
    EXPECT_EQ(field.has_value(), c.type.has_value()) << c.path << " " << c.item;
    if (field && c.type) {
      EXPECT_EQ(field->type, *c.type) << c.item;
    }
  }
  // Failures to open reach the caller.
  EXPECT_THROW(GetFeatureItemField("W:\\work\\nothing", "POLY", "AREA"), platform::rt::RuntimeError);
  EXPECT_THROW(GetFeatureItemField("W:\\nowhere\\soils", "POLY", "AREA"), platform::rt::RuntimeError);
  // Elsewhere a lower-case "info" is a feature-class name.
  EXPECT_EQ(GetFeatureItemNames("W:\\work\\landuse", "info"), std::nullopt);
}

TEST_F(ItemFillersTest, NumericTableItemsSkipTheFirstAndExcludedItems) {
  EXPECT_EQ(GetTableItemNamesByPath("W:\\work\\landuse"), (Names{"DIST", "AREA", "SOILS-ID"}));
  EXPECT_EQ(GetTableItemNamesByPath("W:\\rootstats"), (Names{"COUNT"}));
  EXPECT_EQ(GetTableItemNamesByPath("W:\\work\\nothing"), std::nullopt);
  EXPECT_EQ(GetTableItemNamesByPath("W:\\nowhere\\landuse"), std::nullopt);
}

TEST_F(ItemFillersTest, CommonItemsHaveTheSameNameAndType) {
  // DIST is never taken; SOILS-ID differs in type (I against B); "type" matches TYPE.
  EXPECT_EQ(GetCommonItems("W:\\work\\landuse", "W:\\work\\soils", "POLY", true), (Names{"AREA", "type"}));
  EXPECT_EQ(GetCommonItems("W:\\work\\landuse", "W:\\work\\soils", "POLY", false), (Names{"AREA"}));
  EXPECT_EQ(GetCommonItems("W:\\work\\landuse", "W:\\work\\parcels", "POLY", true), (Names{"AREA"}));
  // A missing table or coverage counts as an empty item list.
  EXPECT_EQ(GetCommonItems("W:\\work\\nothing", "W:\\work\\soils", "POLY", true), Names{});
  EXPECT_EQ(GetCommonItems("W:\\work\\landuse", "W:\\work\\soils", "LINE", true), Names{});
}

TEST_F(ItemFillersTest, ItemComboChoosesTheItemAfterTheIdentifier) {
  struct {
    const char* path;
    const char* word;
    const char* first;
    Names entries;
    const char* text;
  } cases[] = {
      {"W:\\work\\soils", "POLY", "", {"AREA", "PERIMETER", "SOILS#", "SOILS-ID", "TYPE", "DIST"}, "TYPE"},
      {"W:\\work\\soils", "POLY", "<none>", {"<none>", "AREA", "PERIMETER", "SOILS#", "SOILS-ID", "TYPE", "DIST"},
       "TYPE"},
      {"W:\\work\\parcels", "poly", " ", {"AREA", "PARCELS-ID"}, "PARCELS-ID"},  // identifier last
      {"W:\\work\\roads", "LINE", "", {"ID"}, "ID"},                              // no identifier: the last
      {"W:\\work\\nothing", "POLY", "<none>", {"<none>"}, "<none>"},             // no items
      {"", "POLY", "", {}, ""},                                                 // empty: nothing chosen
  };
  for (const auto& c : cases) {
    form_.cboItem.SetText("before");
    FillItemCombo(c.path, form_.cboItem, c.word, c.first);
    EXPECT_EQ(Entries(form_.cboItem), c.entries) << c.path;
    EXPECT_EQ(form_.cboItem.Text(), c.text) << c.path;
  }
}

TEST_F(ItemFillersTest, ItemListsAndDropDownLists) {
  FillItemCombo("W:\\work\\soils", form_.cboList, "POLY", "");
  EXPECT_EQ(form_.cboList.Text(), "TYPE");
  EXPECT_EQ(form_.cboList.ListIndex(), 4);

  form_.lstItems.AddItem("old");
  FillItemCombo("W:\\work\\parcels", form_.lstItems, "POLY", "<all>");
  EXPECT_EQ(Entries(form_.lstItems), (Names{"<all>", "AREA", "PARCELS-ID"}));
  EXPECT_EQ(form_.lstItems.ListIndex(), -1);  // a list box gets no default
}

TEST_F(ItemFillersTest, ValueListsAreDistinctAndOrdered) {
  auto& view = form_.lvwValues;
  // Numbers in the order of their values, not of their texts.
  FillItemListView("W:\\work\\soils", "POLY", "AREA", view, 0, form_.shpWait);
  EXPECT_EQ(Texts(view), (Names{"-1.000", "0.000", "2.500", "10.000"}));
  EXPECT_EQ(view.ListItems()(3).Key, "Key2.500");
  EXPECT_FALSE(view.Sorted());
  EXPECT_EQ(view.View(), ui::lvwReport);
  EXPECT_TRUE(view.Visible());
  EXPECT_FALSE(form_.shpWait.Visible());
  EXPECT_LT(form_.shpWait.ZRank(), view.ZRank());

  // Texts ordered by the list view; the blank value listed once too.
  FillItemListView("W:\\work\\soils", "POLY", "type", view, 0, form_.shpWait);
  EXPECT_EQ(Texts(view), (Names{"", "clay", "loam", "sand"}));
  EXPECT_TRUE(view.Sorted());

  // "//" only clears the list.
  FillItemListView("W:\\work\\nothing", "POLY", "A//B", view, 0, form_.shpWait);
  EXPECT_EQ(view.ListItems().Count(), 0);

  EXPECT_THROW(FillItemListView("W:\\work\\nothing", "POLY", "AREA", view, 0, form_.shpWait),
               platform::rt::RuntimeError);
}

TEST_F(ItemFillersTest, ValueListsInADecimalCommaLocale) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  FillItemListView("W:\\work\\soils", "POLY", "AREA", form_.lvwValues, 0, form_.shpWait);
  EXPECT_EQ(Texts(form_.lvwValues), (Names{"-1,000", "0,000", "2,500", "10,000"}));
  FillItemListView("W:\\work\\soils", "POLY", "TYPE", form_.lvwValues, 0, form_.shpWait);
  EXPECT_EQ(Texts(form_.lvwValues), (Names{"", "clay", "loam", "sand"}));
}

TEST_F(ItemFillersTest, CursorRowsThatCannotBeReadAreLeftOut) {
  auto& view = form_.lvwValues;
  view.ListItems().Add(-1, "", "stale");
  auto cursor = OpenItemTable("W:\\work\\soils", "POLY").Search();
  FillListViewFromCursor(cursor, 99, view, true, form_.shpWait);
  EXPECT_EQ(view.ListItems().Count(), 0);
  EXPECT_TRUE(view.Visible());
  EXPECT_FALSE(form_.shpWait.Visible());

  auto empty = gis::Cursor({}, {});
  FillListViewFromCursor(empty, 0, view, false, form_.shpWait);
  EXPECT_EQ(view.ListItems().Count(), 0);
  EXPECT_TRUE(view.Visible());
}

TEST_F(ItemFillersTest, WorkstationDatabases) {
  const char* key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0";
  auto& list = form_.lstItems;
  // No installation: nothing, whatever the current folder holds.
  EXPECT_EQ(GetWorkstationDatabases(&list, false), 0);
  EXPECT_EQ(list.ListCount(), 0);

  Reg().SetString(key, "SourceDir", "W:\\missing");
  EXPECT_EQ(GetWorkstationDatabases(&list, false), 0);

  auto folder = root_ / "ws8" / "database";
  std::filesystem::create_directories(folder / "sub.dbs");
  for (const char* name : {"roads.dbs", "Parcels.DBS", "notes.txt", "old.dbs.bak"}) std::ofstream(folder / name) << "x";
  Reg().SetString(key, "SourceDir", "W:\\ws8");
  EXPECT_EQ(GetWorkstationDatabases(&list, true), 2);
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(GetWorkstationDatabases(&list, false), 2);
  EXPECT_EQ(Entries(list), (Names{"PARCELS", "ROADS"}));
  EXPECT_EQ(GetWorkstationDatabases(nullptr, false), 2);
}

}  // namespace
}  // namespace bkedit
