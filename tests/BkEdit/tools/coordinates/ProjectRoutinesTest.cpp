/*
 * Checks the projection keyword table, the datum code and alias tables, and the readers of
 * projection (.tdf) files against fixed cases. Table lookups are tried by display text, by
 * numbered text and by datum id. File readers run on files that CoordinatesFixture provides under
 * drive letters such as P: and W:. The list helpers are tried on a list box as well as on a plain
 * vector of lines.
 */
#include "ProjectRoutines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "CoordinatesFixture.h"
#include "bkedit/framework/Texts.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace bkedit {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ProjectionTable, KeywordsOptionsAndSpheres) {
  const auto& table = ProjectionKeywordTable();
  // The size is fixed, so the count checks that follow depend on it.
  ASSERT_EQ(table.size(), 53u);
  std::set<std::string> keywords;
  int spheres = 0;
  for (size_t k = 0; k < table.size(); ++k) {
    // Display ids step by two from 2069, so entry 52 is 2173 (UTM) and no even number names an
    // entry.
    EXPECT_EQ(table[k].displayId.Number(), 2069 + 2 * static_cast<int>(k));
    keywords.insert(table[k].keyword);
    spheres += table[k].sphere;
  }
  // Only 46 distinct keywords across 53 entries: some keywords recur, such as Stereographic at
  // 2161 and 2163, which differ only in the sphere flag.
  EXPECT_EQ(keywords.size(), 46u);
  EXPECT_EQ(spheres, 24);
  struct Case {
    int id;
    const char* keyword;
    const char* option;
    bool sphere;
  };
  const Case cases[] = {{2091, "Cylindrical", "3", true},   {2095, "Eckert VI", "", true},
                        {2093, "EckertIV", "", true},       {2161, "Stereographic", "2", true},
                        {2163, "Stereographic", "2", false}, {2135, "Oblique_Mercator", "2", false},
                        {2157, "Stateplane", "", false},    {2173, "UTM", "", false}};
  for (const auto& c : cases) {
    const ProjectionEntry* e = FindProjectionEntry(TextOfNumber(c.id));
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_STREQ(e->keyword, c.keyword);
    EXPECT_STREQ(e->option, c.option);
    EXPECT_EQ(e->sphere, c.sphere) << c.id;
  }
  // 2070 lies between two display ids, so the lookup finds nothing.
  EXPECT_EQ(FindProjectionEntry(texts::Numbered(2070)), nullptr);
}

TEST(ProjectionTable, KeywordOfDisplayText) {
  // Every display text resolves and names its own entry.
  for (const auto& e : ProjectionKeywordTable()) EXPECT_EQ(FindProjectionByText(GetString(e.displayId)), &e);
  EXPECT_EQ(GetProjectionKeyword(GetString(texts::Numbered(2091))), "Cylindrical");
  EXPECT_EQ(GetProjectionKeyword(GetString(texts::Numbered(2095))), "Eckert VI");
  // Text that matches no entry comes back unchanged rather than empty.
  EXPECT_EQ(GetProjectionKeyword("Not a projection"), "Not a projection");
}

TEST(DatumTable, CodesOfIds) {
  struct Case {
    int id;
    const char* code;
  };
  const Case cases[] = {{1616, "ADI"},  {1694, "VOI"},       {2512, "VOI"},       {2032, "NAD83 CNT"},
                        {2034, "NAD27 CNT"}, {2030, "WGS84"}, {2068, "SPK_G"},     {2526, "GDA94"},
                        {1615, ""},     {2070, ""},          {2528, ""},          {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(GetDatumCode(c.id), c.code) << c.id;
  // Every id listed is checked, so duplicate codes show up in the count below.
  auto ids = DatumCodeIds();
  // 1694 and 2512 both give VOI, so the 235 ids yield 234 distinct codes.
  ASSERT_EQ(ids.size(), 235u);
  std::set<std::string> codes;
  for (int id : ids) codes.insert(GetDatumCode(id));
  EXPECT_EQ(codes.size(), 234u);  // VOI twice
}

TEST(DatumTable, Aliases) {
  struct Case {
    const char* read;
    const char* written;
  };
  const Case cases[] = {{"VOI", "VOR"}, {"voi", "VOR"}, {"SAM", "AMA"},     {"SHU", "SPK_A"},
                        {"NAD27", "NAD27"}, {"", ""},   {"EUR_N", "EUR_S"}, {"Custom", "Custom"}};
  // The lookup ignores case ("voi" gives VOR), unknown codes pass through, and empty stays empty.
  for (const auto& c : cases) EXPECT_EQ(MapDatumAlias(c.read), c.written) << c.read;
}

using PrjFiles = testing::CoordinatesFixture;

TEST_F(PrjFiles, LinesOfCrLfAndBareLineFeedFiles) {
  EXPECT_THAT(ReadPrjFileLines("P:\\utm-crlf.tdf"),
              ElementsAre("Projection    UTM", "Zone          10", "Datum   NAD27", "Units         METERS",
                          "Spheroid      CLARKE1866", "Parameters"));
  auto lines = ReadPrjFileLines("P:\\albers-lf.tdf");
  ASSERT_EQ(lines.size(), 7u);  // nothing for the remainder after the last line feed
  EXPECT_EQ(lines[4], "29 30  0.000 /* 1st standard parallel");
  EXPECT_THROW(ReadPrjFileLines("P:\\missing.tdf"), platform::rt::RuntimeError);
  // One that is there but cannot be read (a folder of that name stands in for
  // a file the user may not read) is no missing file: its own error, never 53.
  std::filesystem::create_directory(root_ / "held.tdf");
  // The read must fail with an error that is not an absence and that names the file.
  try {
    (void)ReadPrjFileLines("W:\\held.tdf");
    ADD_FAILURE() << "a file that cannot be read was read";
  } catch (const platform::rt::Error& e) {
    EXPECT_FALSE(platform::rt::IsAbsence(e)) << e.what();
    EXPECT_THAT(e.what(), HasSubstr("held.tdf"));
  }
  // Saved with a byte-order mark: read as every text file is, the mark no text.
  std::ofstream(root_ / "bom.tdf", std::ios::binary) << "\xEF\xBB\xBFProjection    GEOGRAPHIC\r\nUnits         DD\r\n";
  EXPECT_THAT(ReadPrjFileLines("W:\\bom.tdf"), ElementsAre("Projection    GEOGRAPHIC", "Units         DD"));

  platform::ui::Form form("frmList");
  platform::ui::ListBox list(&form, "lstInputParams");
  // The stale item must be replaced, so the count of 3 below shows the list was cleared first.
  list.AddItem("old");
  LoadPrjFileIntoList(list, "P:\\geographic-lf.tdf");
  ASSERT_EQ(list.ListCount(), 3);
  // Runs of spaces after the keyword become one space in the list.
  EXPECT_EQ(list.List(0), "Projection GEOGRAPHIC");
  // With no datum line, the datum reads NONE.
  EXPECT_EQ(GetTemplateDatum(list), "NONE");
  EXPECT_EQ(GetTemplateValue(list, "units"), "DD");
}

TEST_F(PrjFiles, ParametersLine) {
  // The UTM file has nothing after "Parameters", so the result is empty and no values are
  // reported.
  EXPECT_EQ(ReadPrjParameters("P:\\utm-crlf.tdf"), "");
  EXPECT_FALSE(PrjHasParameterValues("P:\\utm-crlf.tdf"));
  // Only the values on the line itself, not the value lines after it.
  EXPECT_EQ(ReadPrjParameters("P:\\albers-lf.tdf"), "29 30 0.0   45 30 0.0");
  EXPECT_TRUE(PrjHasParameterValues("P:\\albers-lf.tdf"));
}

TEST(TemplateLines, DatumAndValues) {
  const std::vector<std::string> lines = {"Projection    UTM", "Zone 10", "DATUM     NAD27", "Units METERS /* datum"};
  // Keywords match regardless of case: "DATUM" and "zone" both resolve.
  EXPECT_EQ(GetTemplateDatum(lines), "NAD27");
  EXPECT_EQ(GetTemplateDatum(std::vector<std::string>{"Units METERS"}), "NONE");
  EXPECT_EQ(GetTemplateValue(lines, "zone"), "10");
  // A keyword missing from every line gives an empty value, unlike the datum's NONE.
  EXPECT_EQ(GetTemplateValue(lines, "SPHEROID"), "");
  // A comment holding the keyword is matched too.
  EXPECT_EQ(GetTemplateValue({"Units METERS /* datum NAD83"}, "datum"), "NAD83");
}

TEST_F(PrjFiles, DatasetKinds) {
  EXPECT_EQ(GetDatasetKind("W:\\ws1\\roads"), "COVERAGE");
  EXPECT_EQ(GetDatasetKind("W:\\ws1\\elev"), "GRID");
  EXPECT_EQ(GetDatasetKind("W:\\ws1\\surf"), "TIN");
  // A plain file and a path that does not exist are both classed INVALID.
  EXPECT_EQ(GetDatasetKind("W:\\ws1\\notes.txt"), "INVALID");
  EXPECT_EQ(GetDatasetKind("W:\\ws1\\nothing"), "INVALID");
}

}  // namespace
}  // namespace bkedit
