#include "CallerForms.h"
#include "ShellTestSupport.h"
#include "platform/interp/Engine.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/VaskCalls.h"
#include "shell/WorkDatasets.h"
#include "shell/WorkNames.h"

namespace tributa {
namespace {

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::ListControl;
using platform::ui::vbOK;
using testing::Entries;

using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The lists a caller's controls hold after the dialog: "form.control" ->
// entries.
Lists CallerLists(const std::string& tag) {
  std::vector<std::pair<std::string, std::string>> controls;
  if (tag == "flow") controls = {{"flow_frm", "Cover_List"}};
  if (tag == "SDR") controls = {{"SDRoads_frm", "Cover_list"}};
  if (tag == "SPRE") controls = {{"SPRE_frm", "Cover_List"}};
  if (tag == "SP") {
    controls = {{"SP_frm2", "Fire_combo"},  {"SP_frm2", "FireCFCover_List"}, {"SP_frm2", "TH_Combo"},
                {"SP_frm2", "THCFCover_List"}, {"SP_frm", "Cover_List3"},     {"SP_frm", "WS_Item_List"},
                {"SP_frm2", "Stream_Combo"}, {"SP_frm2", "Elev_Combo"},       {"SP_frm2", "Soil_Combo"}};
  }
  Lists lists;
  for (const auto& [form, control] : controls) {
    auto* list = dynamic_cast<ListControl*>(Forms::GetByName(form).FindControl(control));
    lists.push_back({form + "." + control, list ? Entries(*list) : std::vector<std::string>{"(missing)"}});
  }
  return lists;
}

Lists Expected(const std::string& tag, const std::vector<std::string>& polygons,
               const std::vector<std::string>& lines, const std::vector<std::string>& grids) {
  if (tag == "flow") return {{"flow_frm.Cover_List", polygons}};
  if (tag == "SDR") return {{"SDRoads_frm.Cover_list", lines}};
  if (tag == "SPRE") return {{"SPRE_frm.Cover_List", lines}};
  std::vector<std::string> withNone = {"None"};
  withNone.insert(withNone.end(), polygons.begin(), polygons.end());
  return {{"SP_frm2.Fire_combo", withNone}, {"SP_frm2.FireCFCover_List", withNone},
          {"SP_frm2.TH_Combo", withNone},   {"SP_frm2.THCFCover_List", withNone},
          {"SP_frm.Cover_List3", polygons}, {"SP_frm.WS_Item_List", {}},
          {"SP_frm2.Stream_Combo", lines},  {"SP_frm2.Elev_Combo", grids},
          {"SP_frm2.Soil_Combo", grids}};
}

class DataDirectoryTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    testing::RegisterCallerForms();
    folder_ = dir_ / "ws";
    std::filesystem::create_directories(folder_);
    ws_ = platform::files::ToWindows(folder_);
  }
  Nav_workspace_frm& Open(const std::string& tag, const std::string& folder) {
    Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
    dialog.Show();
    dialog.SetTag(tag);
    dialog.Dir1.SetPath(folder);
    return dialog;
  }
  void Answer(const std::string& cover, const std::string& type) {
    engine_->On("&r *\\vmacs\\GetFeatureType.vmac " + ws_ + " " + cover).Set(".junk", type);
  }

  std::filesystem::path folder_;
  std::string ws_;
};

TEST_F(DataDirectoryTest, FillsEachCallersListsByTheTag) {
  for (const std::string tag : {"flow", "SP", "SDR", "SPRE", "other"}) {
    SCOPED_TRACE(tag);
    TearDown();
    SetUp();
    engine_->On("&dv .junk").Unset(".junk");
    engine_->SetList(ListKind::Cover, ws_, {"wsheds", "roads", "wells", "streams"});
    engine_->SetList(ListKind::Grid, ws_, {"elev"});
    engine_->SetList(ListKind::File, ws_ + "\\* -INFO", {"calc.tmp"});
    Answer("wsheds", "POLYGONS");
    Answer("roads", "ARCS");
    Answer("wells", "POINTS");
    Answer("streams", "ARCS");
    Nav_workspace_frm& dialog = Open(tag, ws_);
    user_.Click(dialog.OK_cmd);

    EXPECT_EQ(DataDir, ws_);
    // In name order, whatever order the interpreter lists them in.
    EXPECT_EQ(ListItems(CoverList), (std::vector<std::string>{"roads", "streams", "wells", "wsheds"}));
    EXPECT_EQ(ListItems(GridList), (std::vector<std::string>{"elev"}));
    EXPECT_EQ(ListItems(InfoFileList), (std::vector<std::string>{"calc.tmp"}));
    EXPECT_FALSE(dialog.Visible());
    if (tag != "other") {
      EXPECT_EQ(CallerLists(tag), Expected(tag, {"wsheds"}, {"roads", "streams"}, {"elev"}));
    }
    // Each coverage tested once (twice for "SP"), each time after its
    // earlier answer was dropped.
    const auto commands = Commands();
    const long tests = tag == "other" ? 0 : tag == "SP" ? 8 : 4;
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "&dv .junk"), tests);
    EXPECT_EQ(commands.size(), static_cast<size_t>(2 * tests));
  }
}

// The work coverages this program's runs made in the data directory (the
// clip of the activities, the road delivery's buffers, the divided streams
// of the stream layer "strm"), by the run list, in whatever letter case the
// folder lists them, are offered by no chooser (Flowshift's activities, the
// road layers), nor tested: one list of what the choosers hide
// (IsWorkCoverage), which the watershed chooser hides too. A person's
// coverages named like work ones (TMP_WS, RdBuff40, which no run made) are
// the person's and are offered. The hillslope wizard offers the work
// coverages on purpose (docs/tributa.md).
TEST_F(DataDirectoryTest, WorkCoveragesAreLeftOutOfEveryChooser) {
  for (const std::string tag : {"flow", "SDR", "SPRE"}) {
    SCOPED_TRACE(tag);
    TearDown();
    std::filesystem::remove_all(folder_);
    SetUp();
    StreamCover = "strm";
    DataDir = ws_;
    const std::vector<std::string> made = {work::kClipActivities, work::StreamBuffer(30), work::BufferedRoads(30), "strm50"};
    for (const std::string& name : made) ASSERT_EQ(MakeWorkDataset(DatasetKind::Layer, name), std::optional<std::string>(name));
    engine_->On("&dv .junk").Unset(".junk");
    engine_->SetList(ListKind::Cover, ws_,
                     {"wsheds", "TMP_ACT", "roads", "RdBuff30", "STRBUFF30", "strm", "strm50", "TMP_WS", "rdbuffer",
                      "RdBuff40"});
    Answer("wsheds", "POLYGONS");
    Answer("roads", "ARCS");
    Answer("strm", "ARCS");
    Answer("rdbuffer", "ARCS");
    Answer("RdBuff40", "ARCS");
    for (const char* work : {"TMP_ACT", "TMP_WS"}) Answer(work, "POLYGONS");
    for (const char* work : {"RdBuff30", "STRBUFF30", "strm50"}) Answer(work, "ARCS");
    Nav_workspace_frm& dialog = Open(tag, ws_);
    user_.Click(dialog.OK_cmd);
    EXPECT_EQ(CallerLists(tag), Expected(tag, {"TMP_WS", "wsheds"}, {"RdBuff40", "rdbuffer", "roads", "strm"}, {}));
    const auto commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "&dv .junk"), 6);
  }
}

// The lists a person picks from keep one order, by name (letters compared
// by the engine's one case fold, names equal under it by their bytes),
// whatever order the interpreter lists the folder in: the road layers shown
// after a run that made a layer and replaced another stand as before, the
// new one in its place by name. The grids and INFO tables are in name order
// too.
TEST_F(DataDirectoryTest, ListsKeepTheOrderOfNamesFromRunToRun) {
  engine_->On("&dv .junk").Unset(".junk");
  for (const char* road : {"zeta", "Roads_B", "rds", "A1", "rdsn", "RDS2"}) Answer(road, "ARCS");
  engine_->SetList(ListKind::Cover, ws_, {"zeta", "Roads_B", "rds", "A1", "RDS2"});
  engine_->SetList(ListKind::Grid, ws_, {"elev", "Dem", "aspect"});
  engine_->SetList(ListKind::File, ws_ + "\\* -INFO", {"rates", "LUT", "rds.aat", "A1.AAT"});
  Nav_workspace_frm& dialog = Open("SPRE", ws_);
  user_.Click(dialog.OK_cmd);
  const std::vector<std::string> before = {"A1", "rds", "RDS2", "Roads_B", "zeta"};
  EXPECT_EQ(CallerLists("SPRE"), Expected("SPRE", {}, before, {}));
  EXPECT_EQ(ListItems(GridList), (std::vector<std::string>{"aspect", "Dem", "elev"}));
  EXPECT_EQ(ListItems(InfoFileList), (std::vector<std::string>{"A1.AAT", "LUT", "rates", "rds.aat"}));

  // A run made rdsn and replaced Roads_B: the interpreter now lists the
  // folder in another order. Page 1 opened again after the run reads it
  // anew and lists its road layers.
  engine_->SetList(ListKind::Cover, ws_, {"rdsn", "RDS2", "A1", "Roads_B", "zeta", "rds"});
  RereadDataDirectory();
  auto& roads = dynamic_cast<ListControl&>(*Forms::GetByName("SPRE_frm").FindControl("Cover_List"));
  roads.Clear();
  AddRoadLayers(roads);
  EXPECT_EQ(CallerLists("SPRE"), Expected("SPRE", {}, {"A1", "rds", "RDS2", "rdsn", "Roads_B", "zeta"}, {}));
}

// What is a work dataset is what the run list says this program's runs made
// in the data directory, compared by the engine's one fold (SameName, not an
// ASCII lower case): the names made, and the tables of a work layer, in any
// letter case; a person's data named like a work dataset, which no run
// made, is not one, nor is anything in a data directory where no run was
// made.
TEST_F(DataDirectoryTest, AWorkDatasetIsOneTheRunListNames) {
  DataDir = ws_;
  std::filesystem::create_directories(folder_ / "RdBuff20");
  ASSERT_EQ(MakeWorkDataset(DatasetKind::Layer, work::kClipActivities), std::optional<std::string>("tmp_ACT"));
  ASSERT_EQ(MakeWorkDataset(DatasetKind::Layer, work::BufferedRoads(20)), std::optional<std::string>("RdBuff20_1"));
  ASSERT_EQ(MakeWorkDataset(DatasetKind::Layer, "Ñandú50"), std::optional<std::string>("Ñandú50"));
  ASSERT_EQ(MakeWorkDataset(DatasetKind::Table, work::FlowYear(1995)), std::optional<std::string>("calc1995.tmp"));
  const std::pair<const char*, bool> coverages[] = {
      {"tmp_ACT", true},  {"TMP_act", true},   {"rdbuff20_1", true}, {"ñANDÚ50", true},  {"RdBuff20", false},
      {"tmp_WS", false},  {"StrBuff20", false}, {"sp_Ftmp_act", false}, {"roads", false},
  };
  for (const auto& [name, work] : coverages) EXPECT_EQ(IsWorkCoverage(name), work) << name;
  const std::pair<const char*, bool> tables[] = {
      {"CALC1995.TMP", true},   {"tmp_act.PAT", true}, {"ÑANDÚ50.aat", true}, {"calc1996.tmp", false},
      {"spf.tmp", false},       {"RdBuff20.aat", false}, {"roads.stat", false}, {"tmp_tbl", false},
      {"spre_join_file.txt", false},
  };
  for (const auto& [name, work] : tables) EXPECT_EQ(IsWorkTable(name), work) << name;
  // A name typed for the run's own data is refused as a work dataset's by
  // the same rule.
  EXPECT_EQ(NameOfRunDataset("Name", "CALC1995.TMP", {}, DatasetKind::Table),
            "Name: \"CALC1995.TMP\" is a work table of the program, which it writes over and deletes.");
  EXPECT_EQ(NameOfRunDataset("Name", "TMP_act", {}, DatasetKind::Layer),
            "Name: \"TMP_act\" is a work layer of the program, which it writes over.");
  EXPECT_EQ(NameOfRunDataset("Name", "RdBuff20", {}, DatasetKind::Layer), std::nullopt);
  // Another data directory holds none of this run's.
  DataDir = platform::files::ToWindows(dir_);
  EXPECT_FALSE(IsWorkCoverage("tmp_ACT"));
  EXPECT_FALSE(IsWorkTable("calc1995.tmp"));
}

TEST_F(DataDirectoryTest, SecondChoiceReplacesTheListsAndNothingIsDoubled) {
  engine_->SetList(ListKind::Cover, ws_, {"wsheds"});
  Answer("wsheds", "POLYGONS");
  Nav_workspace_frm& dialog = Open("SP", ws_);
  user_.Click(dialog.OK_cmd);
  dialog.Show();  // hidden, not unloaded: it opens on the same folder
  user_.Click(dialog.OK_cmd);
  EXPECT_EQ(CallerLists("SP"), Expected("SP", {"wsheds"}, {}, {}));

  std::filesystem::create_directories(dir_ / "ws2");
  const std::string ws2 = platform::files::ToWindows(dir_ / "ws2");
  dialog.Show();
  dialog.Dir1.SetPath(ws2);
  // The empty list says why.
  user_.AnswerNextBox(vbOK, "The folder " + ws2 + " holds no polygon coverages, so the list shows none.");
  user_.Click(dialog.OK_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(DataDir, ws2);
  EXPECT_TRUE(ListItems(CoverList).empty());
  EXPECT_EQ(CallerLists("SP"), Expected("SP", {}, {}, {}));
}

// A folder without a coverage of the kind a page lists says so: the list
// is never left empty without a word.
TEST_F(DataDirectoryTest, AFolderWithoutCoveragesOfTheKindSaysSo) {
  engine_->SetList(ListKind::Cover, ws_, {"wsheds"});
  Answer("wsheds", "POLYGONS");
  const struct {
    const char* tag;
    const char* box;  // "" when the list is filled
  } cases[] = {{"flow", ""}, {"SP", ""}, {"SPRE", "holds no line coverages, so the list shows none."},
               {"SDR", "holds no line coverages, so the list shows none."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    Nav_workspace_frm& dialog = Open(c.tag, ws_);
    if (*c.box) user_.AnswerNextBox(vbOK, "The folder " + ws_ + " " + c.box);
    user_.Click(dialog.OK_cmd);
    EXPECT_TRUE(user_.Pending().empty());  // a box not expected fails the click
  }
}

TEST_F(DataDirectoryTest, FailedFeatureTestLeavesNoStaleAnswer) {
  engine_->On("&dv .junk").Unset(".junk");
  // The failing coverage is tested after the good one (the lists go by name).
  engine_->SetList(ListKind::Cover, ws_, {"wsheds", "xbroken"});
  Answer("wsheds", "POLYGONS");
  engine_->On("&r *\\vmacs\\GetFeatureType.vmac " + ws_ + " xbroken").Fail("cannot describe xbroken");
  user_.AnswerNextBox(vbOK, "Severity = 2:  ");
  user_.AnswerNextBox(vbOK, "cannot describe xbroken");
  Nav_workspace_frm& dialog = Open("flow", ws_);
  user_.Click(dialog.OK_cmd);
  EXPECT_EQ(CallerLists("flow"), Expected("flow", {"wsheds"}, {}, {}));
  EXPECT_EQ(FeatureType, "undefined variable");
}

TEST_F(DataDirectoryTest, RefusesAFolderWithABlankAndCoverageNamesTheInterpreterRejects) {
  std::filesystem::create_directories(dir_ / "my data");
  const std::string blank = platform::files::ToWindows(dir_ / "my data");
  DataDir = "C:\\before";
  Nav_workspace_frm& dialog = Open("flow", blank);
  user_.AnswerNextBox(vbOK, "Data directory: \"" + blank + "\" holds a blank");
  user_.Click(dialog.OK_cmd);
  EXPECT_EQ(DataDir, "C:\\before");
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(engine_->Log().empty());

  // A coverage folder whose name no command may carry is left out, once told.
  engine_->SetList(ListKind::Cover, ws_, {"wsheds", "old roads"});
  Answer("wsheds", "POLYGONS");
  dialog.Dir1.SetPath(ws_);
  user_.AnswerNextBox(vbOK, "Coverage: \"old roads\" holds a blank");
  user_.Click(dialog.OK_cmd);
  EXPECT_EQ(CallerLists("flow"), Expected("flow", {"wsheds"}, {}, {}));
  for (const std::string& command : Commands()) EXPECT_EQ(command.find("old roads"), std::string::npos);
}

TEST_F(DataDirectoryTest, CancelChangesNothing) {
  DataDir = "C:\\before";
  Nav_workspace_frm& dialog = Open("flow", ws_);
  user_.Click(dialog.Cancel_cmd);
  EXPECT_EQ(DataDir, "C:\\before");
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(engine_->Log().empty());
}

// The dialog, hidden by Cancel, reads the disk again when it is shown: a
// folder made meanwhile is listed and one removed is gone, the highlighted
// folder stays highlighted; an open folder that is gone gives way to the
// drive's root.
TEST_F(DataDirectoryTest, TheFolderListShowsTheDiskAsItIsWhenTheDialogIsShown) {
  std::filesystem::create_directories(dir_ / "first");
  std::filesystem::create_directories(dir_ / "gone");
  const std::string top = platform::files::ToWindows(dir_);
  Nav_workspace_frm& dialog = Open("flow", top);
  auto folders = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < dialog.Dir1.ListCount(); ++i) names.push_back(platform::files::GetFileName(dialog.Dir1.List(i)));
    return names;
  };
  EXPECT_EQ(folders(), (std::vector<std::string>{"first", "gone", "ws"}));
  user_.ClickEntry(dialog.Dir1, 2);  // ws
  user_.Click(dialog.Cancel_cmd);
  std::filesystem::create_directories(dir_ / "later");
  std::filesystem::remove(dir_ / "gone");
  dialog.Show();
  EXPECT_EQ(folders(), (std::vector<std::string>{"first", "later", "ws"}));
  EXPECT_EQ(dialog.Dir1.List(dialog.Dir1.ListIndex()), ws_);

  // The open folder itself removed while the dialog was hidden.
  user_.Choose(dialog.Dir1, "first");
  user_.Click(dialog.Cancel_cmd);
  std::filesystem::remove(dir_ / "first");
  dialog.Show();
  EXPECT_EQ(dialog.Dir1.AncestorCount(), 1) << dialog.Dir1.Path() << " is not the drive's root";
  EXPECT_TRUE(engine_->Log().empty());
}

TEST_F(DataDirectoryTest, DriveThatCannotBeReadKeepsThePreviousDrive) {
  platform::files::DriveMap map;  // C: is "/"
  map.SetDrive('D', dir_ / "no-such-root");
  platform::files::SetDriveMap(map);
  Nav_workspace_frm& dialog = Open("flow", ws_);
  user_.AnswerNextBox(vbOK, "Drive d: cannot be read.");
  user_.Choose(dialog.Drive1, "d:");
  EXPECT_EQ(dialog.Drive1.Drive(), "c:");
  EXPECT_EQ(dialog.Dir1.Path(), ws_);
  platform::files::SetDriveMap(platform::files::DriveMap());
}

// The dialog over the embedded interpreter and a small workspace: the
// program's own feature-type script sorts the coverages.
class DataDirectoryOnVmacTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    testing::RegisterCallerForms();
    vmacHook_ = std::make_unique<platform::interp::ScopedEngine>(
        std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac")));
  }
  void TearDown() override {
    ResetGlobals();
    vmacHook_.reset();
    ShellTest::TearDown();
  }
  std::unique_ptr<platform::interp::ScopedEngine> vmacHook_;
};

TEST_F(DataDirectoryOnVmacTest, FillsTheListsOfEachCaller) {
  const std::string ws = platform::files::ToWindows(std::filesystem::path(VARNELL_FIXTURES) / "tributa" / "ws");
  for (const std::string tag : {"flow", "SP", "SDR", "SPRE"}) {
    SCOPED_TRACE(tag);
    Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
    dialog.Show();
    dialog.SetTag(tag);
    dialog.Dir1.SetPath(ws);
    user_.Click(dialog.OK_cmd);
    EXPECT_TRUE(user_.Boxes().empty()) << (user_.Boxes().empty() ? "" : user_.Boxes()[0].Prompt);
    EXPECT_EQ(ListItems(CoverList), (std::vector<std::string>{"roads", "wells", "wsheds"}));
    EXPECT_EQ(ListItems(GridList), (std::vector<std::string>{"elev"}));
    const auto tables = ListItems(InfoFileList);
    for (const char* table : {"calc.tmp", "calc1995.tmp", "calcium", "tmpsum1"}) {
      EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
    }
    EXPECT_EQ(CallerLists(tag), Expected(tag, {"wsheds"}, {"roads"}, {"elev"}));
    EXPECT_EQ(FeatureType, "POLYGONS");  // the answer for wsheds, the last coverage tested
  }
}

}  // namespace
}  // namespace tributa
