#pragma once
// A data directory unlike the examples, built on the Vmac engine, and the
// program played on it as a person runs it: tributa --play over the Vmac
// engine, started from another folder, in the default environment.
//
// W:\mill (W: being the test's folder):
//   sheds  three watersheds side by side, y 0..100: x 0..100 "Mill, Upper"
//          (WS_ID 1, 10,000 m2), x 100..300 "Élan Creek" (2, 20,000 m2),
//          x 300..600 "Rd Fork" (3, 30,000 m2).
//   rds    road 1 along y = 50 from x 0 to 600 (CLASS "Rd.12Axy"), road 2
//          along x = 50 from y 10 to 90 (CLASS "Ruta B").
//   elev   cells of 50 m centred on multiples of 50 (x -25..675,
//          y -25..175), z = x / 10: an arc along x climbs 0.1 m/m, along y 0.
//   acts   activities: x 0..50, y 0..100 (5,000 m2 in "Mill, Upper"),
//          "clear cut" of 2000; x 100..200, y 0..60 (6,000 m2 in
//          "Élan Creek"), "fire" of 2001.

#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>
#include <sstream>
#include <string>

#include "NewDatasets.h"
#include "ShellTestSupport.h"
#include "TestTables.h"
#include "platform/files/Paths.h"
#include "platform/interp/Engine.h"
#include "platform/workspace/Workspace.h"

namespace tributa::testing {

class MillSessionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "mill" / "info");
    fs::create_directories(dir_ / "start" / "info");
    std::ofstream(dir_ / "mill" / "sheds.gen") << "1\n0 0\n600 0\n600 100\n0 100\n0 0\nEND\n"
                                                  "2\n100 0\n100 100\nEND\n3\n300 0\n300 100\nEND\nEND\n";
    std::ofstream(dir_ / "mill" / "rds.gen") << "1\n0 50\n600 50\nEND\n2\n50 10\n50 90\nEND\nEND\n";
    std::ofstream(dir_ / "mill" / "acts.gen") << "1\n0 0\n50 0\n50 100\n0 100\n0 0\nEND\n"
                                                 "2\n100 0\n200 0\n200 60\n100 60\n100 0\nEND\nEND\n";
    platform::files::DriveMap drives;
    drives.SetDrive('W', dir_);
    platform::files::SetDriveMap(drives);
    {
      auto vmac = platform::interp::MakeEngine("vmac");
      for (const char* line : {
               "w W:\\mill",
               "generate shedlines; input W:\\mill\\sheds.gen; lines; quit",
               "clean shedlines sheds # # poly",
               "createlabels sheds 100",
               "additem sheds.pat sheds.pat WS_NAME 16 16 c",
               "additem sheds.pat sheds.pat WS_ID 4 5 b",
               "tables; sel sheds.pat; resel area > 9000 and area < 11000; calc WS_ID = 1; "
               "calc WS_NAME = 'Mill, Upper'; asel; resel area > 19000 and area < 21000; calc WS_ID = 2; "
               "calc WS_NAME = 'Élan Creek'; asel; resel area > 29000; calc WS_ID = 3; "
               "calc WS_NAME = 'Rd Fork'; q",
               "generate rds; input W:\\mill\\rds.gen; lines; quit",
               "build rds lines",
               "additem rds.aat rds.aat CLASS 10 10 c",
               "tables; sel rds.aat; resel rds-id = 1; calc CLASS = 'Rd.12Axy'; asel; resel rds-id = 2; "
               "calc CLASS = 'Ruta B'; q",
               "generate actlines; input W:\\mill\\acts.gen; lines; quit",
               "clean actlines acts # # poly",
               "createlabels acts 10",
               "additem acts.pat acts.pat YEAR 4 5 b",
               "additem acts.pat acts.pat TYPE 12 12 c",
               "tables; sel acts.pat; resel area > 4000 and area < 5500; calc YEAR = 2000; "
               "calc TYPE = 'clear cut'; asel; resel area > 5500; calc YEAR = 2001; calc TYPE = 'fire'; q",
               "kill shedlines all",
               "kill actlines all",
           }) {
        auto result = vmac->Execute(line);
        ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
      }
    }
    platform::workspace::Grid elev;
    elev.cellSize = 50;
    elev.xmin = -25;
    elev.ymin = -25;
    elev.ncols = 14;
    elev.nrows = 4;
    for (int r = 0; r < elev.nrows; ++r) {
      for (int c = 0; c < elev.ncols; ++c) elev.cells.push_back(5.0 * c);
    }
    varnell::testing::NewGrid(dir_ / "mill" / "elev", elev);
  }

  void TearDown() override {
    ShellTest::TearDown();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  // Plays the session from the folder "start" (neither the data directory
  // nor the program's); `environment` comes before the command.
  int Play(const std::string& session, const std::string& environment = "") {
    namespace fs = std::filesystem;
    std::ofstream(dir_ / "session.txt") << session;
    const std::string command = "cd '" + (dir_ / "start").string() + "' && DISPLAY= WAYLAND_DISPLAY= " + environment +
                                " VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() +
                                "' VARNELL_ENGINE=vmac VARNELL_DRIVES='W=" + dir_.string() + "' '" +
                                (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
                                (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream out;
    out << in.rdbuf();
    out_ = out.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path Mill() const { return dir_ / "mill"; }

  // The look-up table "rates": CLASS "Rd.12Axy" 2.5 kg, "Ruta B" 0.5 kg.
  void WriteRates() const {
    namespace ws = platform::workspace;
    ws::Table rates;
    rates.AddItem(ws::Item{"CLASS", 10, 10, 'C', 0});
    rates.AddItem(ws::Item{"SED", 4, 10, 'F', 2});
    for (auto [cls, sed] : std::vector<std::pair<const char*, double>>{{"Rd.12Axy", 2.5}, {"Ruta B", 0.5}}) {
      const std::size_t r = rates.AddRecord();
      rates.SetValue(r, 0, cls);
      rates.SetNumber(r, 1, sed);
    }
    varnell::testing::WriteTable(ws::Workspace(Mill()), "rates", rates);
  }

  // Runs the lines on an engine of the test's own, each to succeed.
  void Run(const std::vector<std::string>& lines) {
    auto vmac = platform::interp::MakeEngine("vmac");
    for (const std::string& line : lines) {
      auto result = vmac->Execute(line);
      ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
    }
  }

  // Every file of the data directory's datasets named (folders of mill, and
  // files such as "info/rates.tdf" for INFO tables) with its content.
  std::map<std::string, std::string> Snapshot(const std::vector<std::string>& datasets) const {
    std::map<std::string, std::string> files;
    for (const std::string& dataset : datasets) {
      if (std::filesystem::is_regular_file(Mill() / dataset)) {
        std::ifstream in(Mill() / dataset, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        files[dataset] = content.str();
        continue;
      }
      for (const auto& entry : std::filesystem::recursive_directory_iterator(Mill() / dataset)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        files[std::filesystem::relative(entry.path(), Mill()).string()] = content.str();
      }
    }
    return files;
  }

  // The data-directory dialog from the folder button of `page` to W:\<folder>.
  static std::string ChooseFolder(const std::string& page, const std::string& folder = "mill") {
    return "click " + page +
           ".Nav_cmd\nchoose Nav_workspace_frm.Drive1 w:\nchoose Nav_workspace_frm.Dir1 ..\n"
           "choose Nav_workspace_frm.Dir1 " +
           folder + "\nclick Nav_workspace_frm.OK_cmd\n";
  }

  // The watershed chooser from the watershed button of `page`: the
  // watershed `name` of sheds by WS_NAME, every one when empty.
  static std::string Watershed(const std::string& page, const std::string& name = "") {
    return "click " + page +
           ".WS_cmd\nchoose Choose_WS_frm.Cover_list sheds\nchoose Choose_WS_frm.Item_List WS_NAME\n" +
           (name.empty() ? std::string() : "choose Choose_WS_frm.WS_List " + name + "\n") +
           "click Choose_WS_frm.OK_cmd\n";
  }

  // The road wizard's page 1 from the main menu, on W:\mill with the road
  // layer rds.
  static std::string RoadPage1() {
    return "click frmSplash.Label7\nclick Tributa_frm.SP_Cmd\nclick frmSplash_SP.SPRE_Cmd\n" +
           ChooseFolder("SPRE_frm") + "choose SPRE_frm.Cover_List rds\n";
  }

  // The watershed step of page 1: every watershed of sheds by WS_NAME.
  static std::string AllSheds() { return Watershed("SPRE_frm"); }

  // Page 1 of the road wizard on rds after the `watershed` steps, copied to
  // `layer` for the model of the option `model` ("PNW_Option"): the model's
  // pages follow.
  static std::string RoadModelPage(const std::string& watershed, const std::string& layer, const std::string& model) {
    return RoadPage1() + watershed + "type SPRE_frm.NewCov_txt " + layer + "\nclick SPRE_frm." + model +
           "\nanswer OK\nclick SPRE_frm.Calc_Cmd\n";
  }

  // Flowshift to page 2 on W:\<folder>: acts by YEAR, every watershed of
  // sheds, the effects by TYPE: clear cut 20 % over 4 years, fire 40 % over
  // 2 (the types in that order), the first year 2000.
  static std::string FlowPage2(const std::string& folder = "mill") {
    return "click frmSplash.Label7\nclick Tributa_frm.Flow_Cmd\nclick frmSplash_flow.Continue_Cmd\n" +
           ChooseFolder("flow_frm", folder) + "choose flow_frm.Cover_List acts\nchoose flow_frm.Item_List YEAR\n" +
           Watershed("flow_frm") +
           "click flow_frm.By_Activity\nchoose Choose_Activity_Field_frm.Act_Item_List TYPE\n"
           "click Choose_Activity_Field_frm.OK_cmd\ncell Activity_frm.MSFlexGrid1 1 1 20\n"
           "key Activity_frm.In_TextBox Enter\ntype Activity_frm.In_TextBox 40\nkey Activity_frm.In_TextBox Enter\n"
           "type Activity_frm.In_TextBox 4\nkey Activity_frm.In_TextBox Enter\n"
           "type Activity_frm.In_TextBox 2\nkey Activity_frm.In_TextBox Enter\n"
           "click Activity_frm.OK_cmd\nclick flow_frm.Continue_cmd\ntype Flow_frm2.Yr_SimBegin_txt 2000\n";
  }

  std::string out_;
};

}  // namespace tributa::testing
