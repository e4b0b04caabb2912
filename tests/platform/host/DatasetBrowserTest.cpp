// The host's dataset browser: what it shows of a folder for the kinds asked
// for, the form a person uses, and the answers a session gives it.

#include "platform/host/DatasetBrowser.h"
#include "TestTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/host/Names.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;
using platform::host::BrowseEntry;
using platform::host::DatasetBrowseRequest;
using platform::host::frmDatasetBrowser;

// The catalog types of this test, by dataset type code alone.
bool TestTypes(const platform::com::Ptr<platform::com::IDispatch>& name, const std::string& type) {
  auto dataset = name.As<platform::host::IDatasetName>();
  if (!dataset) return type == "FOLDER" && name.As<platform::host::IFileName>();
  int t = dataset->get_Type();
  if (type == "COVERAGE") return t == platform::host::kDatasetFeatureDataset;
  if (type == "GRID") return t == platform::host::kDatasetRaster;
  if (type == "INFO") return t == platform::host::kDatasetTable;
  if (type == "ARCS") {
    auto fc = name.As<platform::host::ICoverageFeatureClassName>();
    return fc && fc->get_FeatureClassType() == platform::host::kCoverageArc;
  }
  return false;
}

// C:\ holds the workspace "ws" (coverage "roads" with two arcs, grid "elev",
// INFO table "rates", plain folder "More", file "notes.txt") and the empty
// folder "other".
class DatasetBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    auto workspace = ws::Workspace::Create(root_ / "ws");
    auto roads = NewCoverage(root_ / "ws" / "roads");
    ws::Arc a;
    a.id = 1;
    a.points = {{0, 0}, {10, 0}};
    ws::Arc b = a;
    b.id = 2;
    b.points = {{10, 0}, {10, 10}};
    roads.WriteArcs(InPlace(roads), {a, b});
    ws::Grid elev;
    elev.ncols = elev.nrows = 1;
    elev.cells = {1.0};
    NewGrid(root_ / "ws" / "elev", elev);
    ws::Table rates;
    rates.AddItem({"CLASS", 4, 5, 'B', 0});
    varnell::testing::WriteTable(workspace, "rates", rates);
    fs::create_directories(root_ / "ws" / "More");
    std::ofstream(root_ / "ws" / "notes.txt") << "x\n";
    fs::create_directories(root_ / "other");
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  static DatasetBrowseRequest Request(std::string types, bool multiple = false) {
    return {"Input coverage", std::move(types), multiple, "C:\\ws", TestTypes};
  }
  static std::vector<std::string> Shown(const std::vector<BrowseEntry>& entries) {
    std::vector<std::string> shown;
    for (const auto& e : entries) shown.push_back(e.name + "|" + e.kind + "|" + e.path + (e.chooseable ? "|c" : "") +
                                                  (e.opens ? "|o" : ""));
    return shown;
  }
  varnell::testing::TempFolder temp_{"browser"};
  fs::path root_ = temp_.Path();
};

TEST_F(DatasetBrowserTest, ShowsOnlyTheKindsAskedForBesideTheFoldersToOpen) {
  struct Case {
    std::string types;
    std::vector<std::string> shown;
  } cases[] = {
      {"COVERAGE", {"More|folder|C:\\ws\\More|o", "roads|coverage|C:\\ws\\roads|c"}},
      {"grid;INFO",
       {"More|folder|C:\\ws\\More|o", "elev|grid|C:\\ws\\elev|c", "rates|INFO table|C:\\ws\\rates|c"}},
      // A coverage that is not asked for but holds a feature class that is opens.
      {"ARCS", {"More|folder|C:\\ws\\More|o", "roads|coverage|C:\\ws\\roads|o"}},
      // Folders, then coverages, grids, TINs, INFO tables, then files.
      {"",
       {"More|folder|C:\\ws\\More|c|o", "roads|coverage|C:\\ws\\roads|c", "elev|grid|C:\\ws\\elev|c",
        "rates|INFO table|C:\\ws\\rates|c", "notes.txt|file|C:\\ws\\notes.txt|c"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shown(platform::host::BrowseFolder("C:\\ws", Request(c.types))), c.shown) << c.types;
  // The drive's root: the workspace and the folder, nothing to choose.
  EXPECT_EQ(Shown(platform::host::BrowseFolder("C:\\", Request("COVERAGE"))),
            (std::vector<std::string>{"other|folder|C:\\other|o", "ws|workspace|C:\\ws|o"}));
  // A coverage opened shows its feature classes of the kinds asked for.
  EXPECT_EQ(Shown(platform::host::BrowseFolder("C:\\ws\\roads", Request("ARCS"))),
            (std::vector<std::string>{"arc|feature class|C:\\ws\\roads\\arc|c"}));
  EXPECT_TRUE(platform::host::BrowseFolder("C:\\nowhere", Request("COVERAGE")).empty());
}

TEST_F(DatasetBrowserTest, APersonOpensFoldersAndChoosesOnTheForm) {
  ui::ScriptedUser user;
  // From the root: double-click the workspace, choose the coverage, OK.
  auto request = Request("COVERAGE");
  request.folder = "C:\\";
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    EXPECT_EQ(form.txtFolder.Text(), "C:\\");
    EXPECT_EQ(form.lblKinds.Caption(), "Shows: coverages");
    user.ClickEntry(form.lstContents, 1);
    user.DoubleClick(form.lstContents);
    EXPECT_EQ(form.txtFolder.Text(), "C:\\ws");
    user.Choose(form.lstContents, "roads  (coverage)");
    EXPECT_EQ(form.txtName.Text(), "roads");
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(request, false), std::optional<std::string>("C:\\ws\\roads"));

  // A typed name in the workspace; Up leads back to the root.
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    user.Type(form.txtName, "ROADS");
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(Request("COVERAGE"), false),
            std::optional<std::string>("C:\\ws\\ROADS"));

  // Nothing chosen: OK says so and the browser stays; Cancel gives nothing.
  user.AnswerNextBox(ui::vbOK, "Choose a dataset (coverages)");
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    user.Click(form.cmdOK);
    EXPECT_TRUE(form.Visible());
    user.Click(form.cmdUp);
    EXPECT_EQ(form.txtFolder.Text(), "C:\\");
    user.Click(form.cmdCancel);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(Request("COVERAGE"), false), std::nullopt);

  // Save mode: a new name in the folder shown.
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    EXPECT_EQ(form.lblName.Caption(), "New name:");
    user.Type(form.txtName, "roads2");
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(Request("COVERAGE"), true),
            std::optional<std::string>("C:\\ws\\roads2"));
}

// The location box takes drive paths; a path of the machine is shown as the
// drive path that reaches it, and one that no drive reaches is refused with
// the reason, the folder shown kept. Up from a drive's root lists the
// drives, and a drive opens at its root.
TEST_F(DatasetBrowserTest, TheLocationIsADrivePathAndUpReachesTheDrives) {
  const varnell::testing::TempFolder elsewhere("browser-elsewhere");
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root_);
  map.SetDrive('W', elsewhere.Path());
  platform::files::SetDriveMap(map);
  fs::create_directories(elsewhere.Path() / "data");
  struct Case {
    std::string typed;
    std::string shown;  // the folder shown after Enter
    std::string box;    // the refusal's text; "" for none
  } cases[] = {
      {(root_ / "ws").string(), "C:\\ws", ""},
      {(root_ / "ws" / "More" / "..").string(), "C:\\ws", ""},
      {"W:", "W:\\", ""},
      {"More", "C:\\ws\\More", ""},
      {"/no/drive/reaches/this", "C:\\ws", "/no/drive/reaches/this is on no drive of this computer"},
      {"W:\\nothing", "C:\\ws", "There is no folder W:\\nothing."},
      // The steps up are taken: the location names the folder reached, and Up
      // goes on from there.
      {"..", "C:\\", ""},
      {"W:\\..\\..", "W:\\", ""},
      {"W:\\data\\.\\..\\data\\", "W:\\data", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui::ScriptedUser user;
    std::string shown;
    if (!c.box.empty()) user.AnswerNextBox(ui::vbOK, c.box);
    user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
      auto& form = static_cast<frmDatasetBrowser&>(f);
      user.SetText(form.txtFolder, c.typed);
      user.Press(form.txtFolder, ui::vbKeyReturn);
      shown = form.Folder();
      if (c.box.empty()) {
        EXPECT_EQ(form.txtFolder.Text(), shown);
      }
      for (const BrowseEntry& e : form.Entries()) EXPECT_EQ(e.path.find('/'), std::string::npos) << e.path;
      user.Click(form.cmdCancel);
    });
    platform::host::ShowDatasetBrowser(Request("COVERAGE"), false);
    EXPECT_EQ(shown, c.shown);
  }

  ui::ScriptedUser user;
  auto request = Request("COVERAGE");
  request.folder = "W:\\data";
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    user.Click(form.cmdUp);
    EXPECT_EQ(form.Folder(), "W:\\");
    ASSERT_TRUE(form.cmdUp.Enabled());
    user.Click(form.cmdUp);
    EXPECT_EQ(Shown(form.Entries()), (std::vector<std::string>{"C:|drive|C:\\|o", "W:|drive|W:\\|o"}));
    EXPECT_FALSE(form.cmdUp.Enabled());
    user.ClickEntry(form.lstContents, 0);
    user.DoubleClick(form.lstContents);
    EXPECT_EQ(form.Folder(), "C:\\");
    user.Choose(form.lstContents, "ws  (workspace)");
    user.DoubleClick(form.lstContents);
    user.Choose(form.lstContents, "roads  (coverage)");
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(request, false), std::optional<std::string>("C:\\ws\\roads"));
}

// The kinds shown are said in words a person reads, not as type codes.
TEST_F(DatasetBrowserTest, TheKindsShownAreSaidInWords) {
  struct Case {
    std::string types, shown;
  } cases[] = {
      {"NONTOPOLINECOVERAGE;NONTOPOPOLYGONCOVERAGE", "Shows: coverages with arcs, coverages with polygons"},
      {"grid;INFO", "Shows: grids, INFO tables"},
      {"INFO;INFOTABLE", "Shows: INFO tables"},
      {"POLYGONCOVERAGE;REGIONCOVERAGE;TIN", "Shows: polygon coverages, coverages with regions, TINs"},
      {"", "Shows: any dataset"},
  };
  for (const Case& c : cases) {
    auto& form = ui::Forms::Get<frmDatasetBrowser>();
    form.Prepare(Request(c.types), false);
    EXPECT_EQ(form.lblKinds.Caption(), c.shown) << c.types;
    ui::Unload(form);
  }
}

// Opening a folder clears the selection; a click selects one entry (in a
// browser for several: one alone, Ctrl or Shift to add); the name box names
// exactly what is selected, and OK gives that.
TEST_F(DatasetBrowserTest, TheNameBoxNamesExactlyTheSelection) {
  NewCoverage(root_ / "ws" / "rivers");
  ui::ScriptedUser user;
  auto request = Request("COVERAGE", true);
  request.folder = "C:\\";
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    user.ClickEntry(form.lstContents, 1);  // ws
    user.DoubleClick(form.lstContents);
    ASSERT_EQ(form.txtFolder.Text(), "C:\\ws");
    EXPECT_EQ(form.lstContents.SelCount(), 0);
    EXPECT_EQ(form.txtName.Text(), "");
    // More, rivers, roads
    user.ClickEntry(form.lstContents, 1);
    EXPECT_EQ(form.txtName.Text(), "rivers");
    user.ClickEntry(form.lstContents, 2);
    EXPECT_EQ(form.txtName.Text(), "roads");
    EXPECT_EQ(form.lstContents.SelCount(), 1);
    user.ClickEntry(form.lstContents, 1, ui::vbCtrlMask);
    EXPECT_EQ(form.txtName.Text(), "\"rivers\" \"roads\"");
    user.ClickEntry(form.lstContents, 0);  // a folder: nothing to name
    EXPECT_EQ(form.txtName.Text(), "");
    user.ClickEntry(form.lstContents, 2);
    user.ClickEntry(form.lstContents, 0, ui::vbShiftMask);  // More to roads: the folder is no dataset
    EXPECT_EQ(form.lstContents.SelCount(), 3);
    EXPECT_EQ(form.txtName.Text(), "\"rivers\" \"roads\"");
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(request, false),
            std::optional<std::string>("C:\\ws\\rivers|C:\\ws\\roads"));
  // Several typed in quotes, as the name box shows them.
  request.folder = "C:\\ws";
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    user.Type(form.txtName, "\"roads\" \"rivers\"");
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(request, false),
            std::optional<std::string>("C:\\ws\\roads|C:\\ws\\rivers"));
}

TEST_F(DatasetBrowserTest, SeveralEntriesWhereTheToolTakesSeveral) {
  ui::ScriptedUser user;
  user.OnModal("frmDatasetBrowser", [&](ui::Form& f) {
    auto& form = static_cast<frmDatasetBrowser&>(f);
    // grid;INFO: More, elev, rates
    form.lstContents.SetSelected(1, true);
    form.lstContents.SetSelected(2, true);
    user.Click(form.cmdOK);
  });
  EXPECT_EQ(platform::host::ShowDatasetBrowser(Request("grid;INFO", true), false),
            std::optional<std::string>("C:\\ws\\elev|C:\\ws\\rates"));
}

TEST_F(DatasetBrowserTest, ASessionAnswersWithPaths) {
  ui::ScriptedUser user;
  user.ChooseNextFile("C:\\ws\\elev | C:\\ws\\rates");
  auto names = platform::host::BrowseForDatasets(Request("GRID;INFO", true));
  ASSERT_EQ(names->Count(), 2);
  EXPECT_EQ(platform::host::NamePath(names->Item(1).ObjectValue()), "C:\\ws\\elev");
  EXPECT_EQ(platform::host::NamePath(names->Item(2).ObjectValue()), "C:\\ws\\rates");

  user.CancelNextFile();
  EXPECT_EQ(platform::host::BrowseForDatasets(Request("GRID")) ->Count(), 0);
  user.ChooseNextFile("C:\\ws\\new");
  EXPECT_EQ(platform::host::BrowseForNewDataset(Request("COVERAGE")), "C:\\ws\\new");
  user.CancelNextFile();
  EXPECT_EQ(platform::host::BrowseForNewDataset(Request("COVERAGE")), "");

  // What the browser would not show, a person could not choose.
  struct Refusal {
    bool save;
    std::string types, answer, fragment;
  } refusals[] = {
      {false, "COVERAGE", "C:\\ws\\elev", "shows only datasets of the kinds COVERAGE"},
      {false, "COVERAGE", "C:\\ws\\gone", "nothing of that name exists"},
      {false, "COVERAGE", "C:\\ws\\roads|C:\\ws\\roads", "takes one dataset"},
      {true, "COVERAGE", "C:\\nowhere\\new", "there is no folder C:\\nowhere"},
  };
  for (const Refusal& r : refusals) {
    user.ChooseNextFile(r.answer);
    try {
      if (r.save) platform::host::BrowseForNewDataset(Request(r.types));
      else platform::host::BrowseForDatasets(Request(r.types));
      ADD_FAILURE() << r.answer << " was taken";
    } catch (const ui::UserActionError& e) {
      EXPECT_NE(std::string(e.what()).find(r.fragment), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"Input coverage\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
