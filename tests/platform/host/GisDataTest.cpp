// The GIS library's reading of the numbers a workspace stores.

#include "platform/host/GisData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PosixLocale.h"
#include "TempFolder.h"
#include "TestTables.h"
#include "platform/files/Paths.h"
#include "platform/host/GisTables.h"
#include "platform/host/Names.h"

namespace platform::host::gis {
namespace {

namespace fs = std::filesystem;

// The stored numbers ("300.00000", "0.002") keep their point when the C
// library's number format is a comma (a toolkit sets it from the
// environment). The fixture's soils polygons have the perimeters 300, 200
// and 200 and the fuzzy tolerance 0.002.
TEST(GisDataTest, StoredNumbersReadAlikeInACommaProcessLocale) {
  varnell::testing::CommaProcessLocale process;
  if (!process.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  const varnell::testing::TempFolder root("gisdata");
  fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root / "ws1", fs::copy_options::recursive);
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);

  const auto workspace = CoverageWorkspace::Open("C:\\ws1");
  const Table soils = workspace.OpenTable("soils:polygon");
  const QueryFilter wide{"PERIMETER > 250.5"};
  EXPECT_EQ(soils.RowCount(&wide), 1);  // 300 only
  const QueryFilter narrow{"PERIMETER <= 200.25"};
  EXPECT_EQ(soils.RowCount(&narrow), 2);  // 200 and 200
  EXPECT_DOUBLE_EQ(workspace.OpenCoverage("soils").Tolerance(1), 0.002);

  platform::files::SetDriveMap(platform::files::DriveMap());
}

// A text table saved with a UTF-8 byte-order mark is read as every text file
// is: its first column is "ID", not the mark and "ID".
TEST(GisDataTest, ATextTableSavedWithAByteOrderMarkNamesItsFirstColumn) {
  const varnell::testing::TempFolder root("gistext");
  std::ofstream(root / "pts.csv", std::ios::binary) << "\xEF\xBB\xBFID,NAME\r\n1,a\r\n";
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);
  auto workspace = OpenWorkspaceFromFile("C:\\", kTableFileWorkspaceFactory).As<IWorkspace>();
  auto fields = workspace->OpenTable("pts").As<ITable>()->get_Fields().As<IFields>();
  ASSERT_EQ(fields->get_FieldCount(), 3);  // ObjectID, ID, NAME
  EXPECT_EQ(fields->get_Field(1).As<IField>()->get_Name(), "ID");
  EXPECT_EQ(fields->FindField("ID"), 1);
  platform::files::SetDriveMap(platform::files::DriveMap());
}

// Item names are found by the engine's one fold of names, as the engine
// finds them: an item "HÖHE" is "höhe" and "Höhe" to every lookup of the
// host (items, fields, a cursor's fields, a where clause, a sort), and the
// workspace's field collections too.
TEST(GisDataTest, ItemsAreFoundByTheEnginesFoldOfNames) {
  const varnell::testing::TempFolder root("gisfold");
  fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root / "ws1", fs::copy_options::recursive);
  platform::workspace::Table heights;
  heights.AddItem({"NAME", 4, 4, 'C', 0});
  heights.AddItem({"HÖHE", 4, 5, 'B', 0});
  for (const auto& [name, height] : {std::pair{"a", "12"}, {"b", "7"}, {"c", "30"}}) heights.AddRecord({name, height});
  varnell::testing::WriteTable(platform::workspace::Workspace(root / "ws1"), "heights", heights);
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);
  const Table table = CoverageWorkspace::Open("C:\\ws1").OpenTable("heights");
  auto fields = OpenWorkspaceFromFile("C:\\ws1", kCoverageWorkspaceFactory)
                    .As<IWorkspace>()->OpenTable("heights").As<ITable>()->get_Fields().As<IFields>();
  for (const std::string name : {"HÖHE", "höhe", "Höhe"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(table.FindItem(name), 1);
    EXPECT_EQ(table.FindField(name), 2);  // after ObjectID and NAME
    EXPECT_EQ(table.Search().FindField(name), 2);
    EXPECT_EQ(fields->FindField(name), 2);
    const QueryFilter tall{name + " > 10"};
    EXPECT_EQ(table.RowCount(&tall), 2);  // 12 and 30
    auto sorted = SortTable(table, nullptr, name);
    std::vector<std::string> order;
    while (auto row = sorted.NextRow()) order.push_back(row->Value(1));
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
  }
  EXPECT_EQ(table.FindItem("HOHE"), -1);
  EXPECT_EQ(table.FindField("HOHE"), -1);
  EXPECT_EQ(fields->FindField("HOHE"), -1);
  platform::files::SetDriveMap(platform::files::DriveMap());
}

}  // namespace
}  // namespace platform::host::gis
