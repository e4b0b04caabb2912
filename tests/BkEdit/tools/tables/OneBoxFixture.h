#pragma once
// The tools as the host starts them on the embedded engine, over three copies
// of the fixture workspace (good, bad: each table of a coverage, the INFO
// table and the grid's VAT damaged, ro: read-only), for the tests that run a
// check over every tool (EveryToolOneBoxTest, IntakeTest).

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "../ToolFormTest.h"
#include "NewDatasets.h"
#include "bkedit/framework/BatchToolForm.h"
#include "platform/workspace/Table.h"

namespace bkedit::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// What a tool takes as its input from the host.
enum class Input { Lines, Polygons, Regions, Table, Workspace };

struct Tool {
  const char* className;
  const char* formName;
  Input input;
  bool changesInput;  // it writes into its input: a read-only one is refused
};

const Tool kTools[] = {
    {"BkAddCogoItems", "FrmAddCogoItems", Input::Lines, true},
    {"BkAddFromAscii", "frmAddFromAscii", Input::Table, true},
    {"BkAddXY", "frmAddxy", Input::Polygons, false},
    {"BkAdjust", "frmAdjust", Input::Lines, false},
    {"BkBuild", "frmBuild", Input::Polygons, true},
    {"BkCalculateCogoAttributes", "FrmCreateCogoCovers", Input::Lines, false},
    {"BkCalculateLegalArea", "FrmCalculateLegal", Input::Polygons, false},
    {"BkCentroidLabels", "frmCentroidLabels", Input::Polygons, true},
    {"BkClean", "frmClean", Input::Lines, false},
    {"BkCleanRegions", "FrmRegionClean", Input::Regions, false},
    {"BkCopyItems", "frmExtractItems", Input::Table, false},
    {"BkCreateCenterlines", "frmCenterlines", Input::Lines, false},
    {"BkCreatePolygonLabels", "frmCreateLabels", Input::Polygons, false},
    {"BkDissolve", "frmDissolve", Input::Polygons, false},
    {"BkDissolveRegions", "frmRegionDissolve", Input::Regions, false},
    {"BkFindBuildingConflicts", "FrmFindConflicts", Input::Regions, false},
    {"BkGeneralizeLines", "frmGeneralize", Input::Lines, false},
    {"BkJoinTables", "frmJoinItems", Input::Table, false},
    {"BkLineCovToRegions", "FrmArcToRegion", Input::Lines, false},
    {"BkLineCovToRoutes", "FrmArcToRoute", Input::Lines, false},
    {"BkNewCogoCoverages", "FrmNewCogoCoverages", Input::Polygons, false},
    {"BkPolyCovToRegions", "FrmPolyToRegion", Input::Polygons, false},
    {"BkRegionToPolyCov", "FrmRegionToPoly", Input::Regions, false},
    {"BkRenumberNodes", "frmRenumberNodes", Input::Lines, true},
    {"BkSimplifyBuildings", "frmBuildingSimplify", Input::Polygons, false},
    {"BkTransform", "frmTransform", Input::Lines, false},
    {"BkUpdateIDs", "frmIDEdit", Input::Polygons, true},
    {"BkDefineTable", "frmDefineTable", Input::Workspace, false},
};

class OneBoxFixture : public ToolFormTest {
 protected:
  OneBoxFixture() : ToolFormTest("bkedit-onebox") {}

  // Three copies of the fixture workspace: as it is (good), with each table
  // of a coverage and the INFO table damaged (bad: more records announced
  // than there are), and with the datasets read-only (ro).
  void MakeWorkspace() override {
    const fs::path fixture = fs::path(VARNELL_FIXTURES) / "workspace" / "ws1";
    for (const char* copy : {"good", "bad", "ro"}) {
      fs::copy(fixture, root_ / "data" / copy, fs::copy_options::recursive);
      // The grid has a VAT of two values.
      const fs::path elev = root_ / "data" / copy / "elev";
      platform::workspace::Table vat;
      vat.AddItem({"VALUE", 4, 10, 'B', 0});
      vat.AddItem({"COUNT", 4, 10, 'B', 0});
      for (int v = 1; v <= 2; ++v) vat.AddRecord({std::to_string(v), "3"});
      vat.Write(varnell::testing::InPlace(elev), elev / "vat.tdf");
    }
    for (const char* table : {"roads/aat.tdf", "soils/pat.tdf", "info/dflow.tmp.tdf", "elev/vat.tdf"})
      Damage(root_ / "data" / "bad" / table);
    for (const char* dataset : {"roads", "soils", "info"}) ReadOnly(root_ / "data" / "ro" / dataset);
    // A workspace no one may write into.
    fs::create_directories(root_ / "data" / "rows" / "info");
    ReadOnly(root_ / "data" / "rows");
  }
  void TearDown() override {
    for (const char* dataset : {"roads", "soils", "info"})
      fs::permissions(root_ / "data" / "ro" / dataset, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(root_ / "data" / "rows", fs::perms::owner_all, fs::perm_options::add);
    ToolFormTest::TearDown();
  }
  // The library's routines; the browser chooses browseChoice_, and a saved
  // script's block holds savedRows_ (when given).
  BatchToolRoutines Routines() override {
    BatchToolRoutines r = LibraryRoutines();
    auto library = r;
    r.BrowseDatasets = [this](const std::string&, const std::string&, bool, long) { return Names(browseChoice_); };
    r.BrowseForFile = [this, library](bool save, ScriptFileKind kind) {
      return savedRows_.empty() ? library.BrowseForFile(save, kind) : std::string("C:\\data\\saved.vmac");
    };
    r.LoadSavedScript = [this, library](const std::string& file, const std::string& title) {
      return savedRows_.empty() ? library.LoadSavedScript(file, title) : savedRows_;
    };
    return r;
  }
  std::vector<std::string> browseChoice_;
  TextList savedRows_;

  static void Damage(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find("RECORDS ");
    ASSERT_NE(at, std::string::npos);
    s.replace(at, s.find('\n', at) - at, "RECORDS 9");
    std::ofstream(file, std::ios::binary) << s;
  }
  static void ReadOnly(const fs::path& folder) {
    for (const auto& f : fs::directory_iterator(folder))
      fs::permissions(f.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  static std::string DatasetOf(Input input, const std::string& copy) {
    const std::string folder = "C:\\data\\" + copy + "\\";
    switch (input) {
      case Input::Lines: return folder + "roads";
      case Input::Table: return folder + "dflow.tmp";
      case Input::Workspace: return "C:\\data\\" + copy;
      case Input::Polygons:
      case Input::Regions: return folder + "soils";
    }
    return {};
  }

  struct Seen {
    std::vector<std::string> atStart;  // the boxes while the tool started
    int saidNotRun = 0;                // and its word that the interpreter does not run it
    std::vector<std::string> boxes;    // the boxes of what the user did then
    bool loaded = false;
    bool visible = false;
    std::string input;    // the input cell of row 1
    std::string focused;  // the control with the focus after the user's step
    bool unloadedByCancel = false;
  };

  // Starts the tool as the host does, on one dataset or none; act plays the
  // form; then the form is closed with Cancel.
  // openBoxes: the boxes answered OK as the tool opens.
  Seen Start(const Tool& tool, const std::vector<std::string>& inputs,
             std::function<void(BatchToolForm&, ui::ScriptedUser&)> act, int openBoxes = 5) {
    Seen seen;
    ui::ScriptedUser user;
    for (int k = 0; k < openBoxes; ++k) user.AnswerNextBox(ui::vbOK);
    user.OnModal(tool.formName, [&](ui::Form& f) {
      auto& form = dynamic_cast<BatchToolForm&>(f);
      // A tool whose command the interpreter does not perform says so as it
      // opens (docs/commands.md): a word of the tool, not a refusal of an input.
      for (const auto& box : user.Boxes())
        if (box.Prompt.rfind(GetString(texts::kInterpreterDoesNotRunTool), 0) != 0)
          seen.atStart.push_back(box.Prompt);
        else
          ++seen.saidNotRun;
      user.ClearBoxes();
      act(form, user);
      for (const auto& box : user.Boxes()) seen.boxes.push_back(box.Prompt);
      seen.loaded = form.IsLoaded();
      seen.visible = form.Visible();
      seen.input = form.ctlBatch1.GetCell(1, ColumnAt(1));
      seen.focused = form.ActiveControl() ? form.ActiveControl()->Name() : "";
      if (!form.IsLoaded()) return;
      user.Click(form.cmdCancel);
      seen.unloadedByCancel = !form.IsLoaded() && Running() == "0";
    });
    auto started = CreateToolLibraryClass(tool.className).As<platform::host::IBenchkitTool>();
    started->put_Modality(ui::vbModal);
    started->Execute(inputs.empty() ? platform::com::Variant::Missing() : platform::com::Variant(Names(inputs)));
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    return seen;
  }
};

}  // namespace
}  // namespace bkedit::testing
