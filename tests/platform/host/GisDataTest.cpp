// The GIS library's reading of the numbers a workspace stores.

#include "platform/host/GisData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PosixLocale.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/host/GisTables.h"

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

}  // namespace
}  // namespace platform::host::gis
