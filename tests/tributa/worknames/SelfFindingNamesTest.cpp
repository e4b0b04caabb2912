// Every name a run makes, found by the run itself: each model is played
// through tributa --play on a clean copy of its data directory with the
// door log on (VARNELL_DOOR_LOG, docs/settings.md), which is every dataset,
// INFO table and file the run made, changed or deleted. No list of names is
// kept here: a name a model makes later is found the same way.
//
// Then the run is played again on copies that already hold a person's data
// under each name found that the session did not type, in another letter
// case and as each kind of dataset the name could be (a coverage, a grid,
// an INFO table, a plain file; all names at once, one run a kind). The
// person's data must come out byte for byte, and the run must give what
// the clean run gave: the same boxes and printed results, the same result
// files. A name that outlives the run (a result table, a result file, not a
// work dataset: Quit deletes those) may instead be asked for first, the box
// naming it; a work name never is. The same for items: each item the
// clean run's tables hold that the person's data did not is put on the
// person's layers the session chose, and the run must give the same results
// or stop with a box naming it, the layers byte for byte.
//
// The program runs from the build, whose model scripts are placeholders:
// a run goes as far as it goes without them (the scripts are not part of
// this system, nor are the names they make).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MillSessionSupport.h"
#include "TestTables.h"
#include "platform/interp/Engine.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

using Files = std::map<std::string, std::string>;

// A model's run: its name and its data directory, "mill" or "hillslope"
// (the session: SelfFindingNames::SessionOf).
struct Model {
  const char* name;
  const char* folder;
};

// The names a run made, by kind, as they were made.
struct Found {
  std::set<std::string> layers;
  std::set<std::string> tables;
  std::set<std::string> files;
};

std::string Lower(const std::string& name) { return platform::rt::LCase(name); }

// The name in another letter case: each ASCII letter turned.
std::string OtherCase(const std::string& name) {
  std::string turned = name;
  for (char& c : turned) {
    const auto u = static_cast<unsigned char>(c);
    if (std::islower(u)) c = static_cast<char>(std::toupper(u));
    else if (std::isupper(u)) c = static_cast<char>(std::tolower(u));
  }
  return turned;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file below `folder`, by its path from there, with its content.
Files FolderFiles(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  }
  return files;
}

// A table file's content as its items and records; else as it is.
std::string Shown(const std::string& content, const fs::path& scratch) {
  if (scratch.extension() != ".tdf") return content;
  std::ofstream(scratch, std::ios::binary) << content;
  try {
    const ws::Table table = ws::Table::Read(scratch);
    std::string text;
    for (const ws::Item& item : table.Items()) text += item.name + " ";
    for (std::size_t r = 0; r < table.Records().size(); ++r) {
      text += "\n";
      for (std::size_t i = 0; i < table.Items().size(); ++i) text += table.Value(r, i) + "|";
    }
    return text;
  } catch (const std::exception&) {
    return content;
  }
}

// The item names of every table below `folder`, in capitals.
std::set<std::string> ItemsOf(const fs::path& folder) {
  std::set<std::string> items;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".tdf") continue;
    try {
      for (const ws::Item& item : ws::Table::Read(entry.path()).Items()) items.insert(platform::rt::UCase(item.name));
    } catch (const std::exception&) {
      // not a table
    }
  }
  return items;
}

// The values the session's lines type (type, set, cell) and choose.
void SessionValues(const std::string& session, std::set<std::string>& typed, std::set<std::string>& chosen) {
  std::istringstream lines(session);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string verb, target;
    words >> verb >> target;
    std::string rest;
    std::getline(words, rest);
    rest = platform::rt::Trim(rest);
    if (verb == "cell") {
      std::istringstream cell(rest);
      std::string row, col;
      cell >> row >> col;
      std::getline(cell, rest);
      rest = platform::rt::Trim(rest);
    }
    if (verb == "type" || verb == "set" || verb == "cell") typed.insert(Lower(rest));
    if (verb == "choose") chosen.insert(Lower(rest));
  }
}

// The names the door log says a run made, changed or deleted in `root`.
Found FoundNames(const std::string& log, const fs::path& root) {
  Found found;
  std::set<std::string> datasetTables;  // "<folder>.<ext>" of files in a dataset's folder
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = platform::rt::Split(line, "\t");
    if (fields.size() != 3) continue;
    const fs::path rel = fs::path(fields[2]).lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    std::vector<std::string> parts;
    for (const fs::path& part : rel) parts.push_back(part.string());
    const std::string& what = fields[1];
    const auto tdf = [](const std::string& file) {
      return file.size() > 4 && Lower(file.substr(file.size() - 4)) == ".tdf" ? file.substr(0, file.size() - 4) : std::string();
    };
    if (Lower(parts[0]) == "info") {
      if (parts.size() == 2 && !tdf(parts[1]).empty()) found.tables.insert(tdf(parts[1]));
    } else if (parts.size() == 1) {
      if (what == "table") found.tables.insert(parts[0]);
      else if (what == "file") found.files.insert(parts[0]);
      else found.layers.insert(parts[0]);
    } else if (parts.size() == 2 && !tdf(parts[1]).empty()) {
      datasetTables.insert(parts[0] + "." + tdf(parts[1]));
    }
  }
  // A table in the folder of a layer the run made is that layer's.
  for (const std::string& table : datasetTables) {
    const std::string layer = table.substr(0, table.find('.'));
    bool ofMade = false;
    for (const std::string& made : found.layers) ofMade = ofMade || Lower(made) == Lower(layer);
    if (!ofMade) found.tables.insert(table);
  }
  return found;
}

// The work layers a rerun made under names of its own ("tmp_WS_1"), each
// with the name the clean run made it under ("tmp_WS"): the rerun's name
// less its "_<n>", shortened as the run shortens it.
std::map<std::string, std::string> UsedNames(const Found& clean, const Found& rerun) {
  std::map<std::string, std::string> used;
  for (const std::string& name : rerun.layers) {
    bool same = false;
    for (const std::string& made : clean.layers) same = same || Lower(made) == Lower(name);
    const auto cut = name.rfind('_');
    if (same || cut == std::string::npos) continue;
    const std::string stem = Lower(name.substr(0, cut));
    for (const std::string& made : clean.layers)
      if (Lower(made) == stem || (Lower(made).rfind(stem, 0) == 0 && !used.count(name)))
        used[name] = made;
  }
  return used;
}

// Whether a result file of a rerun is the clean run's: byte for byte, or,
// for a table, the same records under the same items, an item named by a
// work layer ("TMP_WS_1#", "TMP_WS_1-ID") by the name the clean run used.
bool SameResult(const std::string& clean, const std::string& rerun, const std::map<std::string, std::string>& used,
                const fs::path& scratch) {
  if (clean == rerun) return true;
  // A text (the delivery's parameter file) names the work layers used.
  std::string text = rerun;
  for (const auto& [as, was] : used) {
    std::size_t at = 0;
    while ((at = Lower(text).find(Lower(as), at)) != std::string::npos) {
      const std::size_t end = at + as.size();
      if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
        at = end;
        continue;
      }
      text.replace(at, as.size(), was);
      at += was.size();
    }
  }
  if (text == clean) return true;
  try {
    std::ofstream(scratch / "clean.tdf", std::ios::binary) << clean;
    std::ofstream(scratch / "rerun.tdf", std::ios::binary) << rerun;
    const ws::Table a = ws::Table::Read(scratch / "clean.tdf"), b = ws::Table::Read(scratch / "rerun.tdf");
    if (a.Items().size() != b.Items().size() || a.Records().size() != b.Records().size()) return false;
    for (std::size_t i = 0; i < a.Items().size(); ++i) {
      std::string name = platform::rt::UCase(b.Items()[i].name);
      for (const auto& [as, was] : used)
        for (const char* end : {"#", "-ID"})
          if (name == platform::rt::UCase(as) + end) name = platform::rt::UCase(was) + end;
      if (name != platform::rt::UCase(a.Items()[i].name)) return false;
    }
    for (std::size_t r = 0; r < a.Records().size(); ++r)
      for (std::size_t i = 0; i < a.Items().size(); ++i)
        if (a.Value(r, i) != b.Value(r, i)) return false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

class SelfFindingNames : public testing::MillSessionTest, public ::testing::WithParamInterface<Model> {
 protected:
  void SetUp() override {
    MillSessionTest::SetUp();
    WriteRates();  // the look-up table of the road models
    fs::copy(fs::path(VARNELL_EXAMPLES) / "hillslope", dir_ / "hillslope", fs::copy_options::recursive);
    fs::create_directories(dir_ / "clean");
    for (const char* folder : {"mill", "hillslope"})
      fs::copy(dir_ / folder, dir_ / "clean" / folder, fs::copy_options::recursive);
  }

  // Plays the session on a fresh copy of the data directory `folder` after
  // `prepare` changed it; the door log of the run in log_.
  int PlayOnCopy(const std::string& folder, const std::string& session, const std::function<void()>& prepare = {}) {
    fs::remove_all(dir_ / folder);
    fs::copy(dir_ / "clean" / folder, dir_ / folder, fs::copy_options::recursive);
    if (prepare) prepare();
    return Play(session);
  }

  // Plays the session on the data directories as they are.
  int Play(const std::string& session) {
    fs::remove(dir_ / "doors.log");
    std::ofstream(dir_ / "session.txt") << session;
    const std::string command = "cd '" + (dir_ / "start").string() + "' && DISPLAY= WAYLAND_DISPLAY= VARNELL_DOOR_LOG='" +
                                (dir_ / "doors.log").string() + "' VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() +
                                "' VARNELL_ENGINE=vmac VARNELL_DRIVES='W=" + dir_.string() + "' '" +
                                (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
                                (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    out_ = ReadAll(dir_ / "out.txt");
    log_ = ReadAll(dir_ / "doors.log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What Quit leaves of a run that ended without it: the data-directory
  // dialog takes the folder (and so works off its run list), then Quit.
  static std::string ThenQuit(const std::string& folder) {
    return "click frmSplash.Label7\nclick Tributa_frm.Flow_Cmd\nclick frmSplash_flow.Continue_Cmd\n" +
           ChooseFolder("flow_frm", folder) + "click flow_frm.Cancel_cmd\nclick Tributa_frm.Quit_Cmd\n";
  }

  // The model's session, the program's Quit left off (the test adds it).
  static std::string SessionOf(const std::string& model) {
    const std::string gradients =
        "choose SPRE_frm2.Grid_List elev\nclick SPRE_frm2.Calc_Grad_Cmd\nclick SPRE_frm2.Calc_Cmd\n";
    const std::string display = "print SPRE_Display_frm.MSFlexGrid1\nclick SPRE_Display_frm.Close_cmd\n";
    // The road models: page 1 on every watershed (Fixed: one, its lines
    // taken from those of every one) copied to the layer, then the model's
    // own page.
    struct Road {
      const char* layer;
      const char* option;
      std::string steps;
    };
    const std::map<std::string, Road> roads = {
        {"PNW",
         {"rdsp", "PNW_Option",
          "type SPRE_frm2.Length_txt 50\nclick SPRE_frm2.Densifyarc_Cmd\n" + gradients +
              "choose SPRE_PNW_frm.Sum_item_List WS_NAME\nclick SPRE_PNW_frm.Calc_cmd\n" + display}},
        {"Fixed",
         {"rdsf", "Fixed_Option",
          "type SPRE_Fixed_frm.Text2 1\nchoose SPRE_Fixed_frm.Item_list WS_NAME\nclick SPRE_Fixed_frm.Calc_Cmd\n" +
              display}},
        {"Variable",
         {"rdsv", "Var_Option",
          "choose SPRE_Var_frm.Item_List CLASS\nclick SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
          "cell SPRE_Assign_VarRates_frm.MSFlexGrid1 1 1 1.5\nkey SPRE_Assign_VarRates_frm.In_Textbox Enter\n"
          "click SPRE_Assign_VarRates_frm.OK_cmd\nchoose SPRE_Var_frm.Sum_Item_List WS_NAME\n"
          "click SPRE_Var_frm.Calculate_cmd\n" + display}},
        {"LookUp",
         {"rdsl", "Var_LUT_Option",
          "choose SPRE_Var_LUT_frm.Table_list rates\nchoose SPRE_Var_LUT_frm.Table_item_list CLASS\n"
          "choose SPRE_Var_LUT_frm.Table_SPRate_List SED\nchoose SPRE_Var_LUT_frm.Cover_item_list CLASS\n"
          "choose SPRE_Var_LUT_frm.Sum_Item_List WS_NAME\ntype SPRE_Var_LUT_frm.SPfixed_txt SPlut\n"
          "answer OK\nclick SPRE_Var_LUT_frm.Calc_Cmd\n" + display}},
        {"Eldorado",
         {"rdse", "SPRE_ENF_Option",
          gradients + "type SPRE_ENF_frm.SE_Txt 1000\nanswer OK\nclick SPRE_ENF_frm.Calc_Cmd\n"
                      "print SPRE_Display_SN_Results.MSFlexGrid1\nclick SPRE_Display_SN_Results.Close_cmd\n"}},
    };
    if (const auto road = roads.find(model); road != roads.end())
      return RoadModelPage(model == "Fixed" ? Watershed("SPRE_frm", "Mill, Upper") : AllSheds(), road->second.layer,
                           road->second.option) +
             road->second.steps;
    const std::string results = "type Flow_frm2.Yr_SimEnd_txt 2001\nclick Flow_frm2.Calc_cmd\n"
                                "click Flow_frm2.Display_Results_Cmd\nprint Display_Results_frm.MSFlexGrid1\n";
    if (model == "FlowPercent")
      return FlowPage2() + results +
             "click Display_Results_frm.Accumulate_Cmd\nprint Acc_frm.MSFlexGrid1\nclick Acc_frm.Cancel_Cmd\n"
             "click Display_Results_frm.Cancel_Cmd\nclick Flow_frm2.Cancel_cmd\n";
    if (model == "FlowAbsolute") {
      std::string session = FlowPage2() + results + "click Display_Results_frm.Cancel_Cmd\nclick Flow_frm2.Cancel_cmd\n";
      for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
               {"flow_frm.By_Activity", "flow_frm.By_Abs_Activity"}, {" Activity_frm.", " Abs_Activity_frm."}})
        for (std::size_t at = session.find(from); at != std::string::npos; at = session.find(from, at + to.size()))
          session.replace(at, from.size(), to);
      return session;
    }
    if (model == "Hillslope") {
      // Pages 1 to 4 of the example, the stream division, the hillslope
      // delivery and the road delivery (the streams standing in for roads).
      std::ifstream example(fs::path(VARNELL_EXAMPLES) / "hillslope.session");
      std::string session, line;
      while (std::getline(example, line) && line.rfind("click SP_frm3.Back_Cmd", 0) != 0) session += line + "\n";
      return session +
             "click SP_frm3.Enter_Fire_SPAmounts_Cmd\nclick Enter_SP_frm.OK_Cmd\n"
             "click SP_frm3.Enter_Fire_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
             "click SP_frm3.Enter_TH_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
             "type SP_frm3.Yr_SimBegin_txt 2003\ntype SP_frm3.Yr_SimEnd_Txt 2005\n"
             "answer OK\nclick SP_frm3.Calc_Cmd\nclick SP_frm3.Cancel_cmd\n"
             "click frmSplash_SP.SD_cmd\nclick Nav_workspace_frm.OK_cmd\n"
             "answer OK\nclick frmSplash_sed.DivideStreams_Cmd\n"
             "answer OK\nclick frmSplash_sed.SDHillslope_cmd\n"
             "click frmSplash_sed.SDRoads_cmd\nchoose SDRoads_frm.Cover_list streams\n"
             "choose SDRoads_frm.Item_list LENGTH\nclick SDRoads_frm.CalcBuffer_opt\n"
             "type SDRoads_frm.AnnPrecip_txt 1000\nanswer OK\nanswer OK\nclick SDRoads_frm.CreateBuffer_cmd\n"
             "click SDRoads_frm.Cancel_cmd\n";
    }
    // Quit after a Cancel, no model run.
    return RoadPage1() + "click SPRE_frm.Cancel_cmd\n";
  }

  std::string log_;
};

constexpr const char* kQuit = "click Tributa_frm.Quit_Cmd\n";

// A person's dataset of each kind, under a name.
enum class Kind { Coverage, Grid, Table, File, LayerTable };

const char* KindWord(Kind kind) {
  switch (kind) {
    case Kind::Coverage: return "coverage";
    case Kind::Grid: return "grid";
    case Kind::Table: return "INFO table";
    case Kind::File: return "plain file";
    case Kind::LayerTable: return "INFO table of the layer's name";
  }
  return "";
}

// Puts a person's dataset of the kind named `name` in `folder` (copies of
// the folder's own: the coverage and grid of the mill data); false when no
// such dataset can take the name.
bool PutPersons(const fs::path& folder, const fs::path& clean, Kind kind, const std::string& name) {
  using vmacnames::NameKind;
  switch (kind) {
    case Kind::Coverage:
      if (vmacnames::NewNameProblem(NameKind::Coverage, name)) return false;
      fs::copy(clean / "mill" / "sheds", folder / name, fs::copy_options::recursive);
      return true;
    case Kind::Grid:
      if (vmacnames::NewNameProblem(NameKind::Grid, name)) return false;
      fs::copy(clean / "mill" / "elev", folder / name, fs::copy_options::recursive);
      return true;
    case Kind::Table:
    case Kind::LayerTable: {
      const std::string table = kind == Kind::Table ? name : name + ".pat";
      if (vmacnames::NewNameProblem(NameKind::InfoTable, table)) return false;
      ws::Table mine;
      mine.AddItem({"MINE", 4, 5, 'B', 0});
      mine.AddRecord({"7"});
      varnell::testing::WriteTable(ws::Workspace(folder), table, mine);
      return true;
    }
    case Kind::File:
      if (name.find_first_of("/\\") != std::string::npos) return false;
      std::ofstream(folder / name, std::ios::binary) << "a person's file\r\n";
      return true;
  }
  return false;
}

TEST_P(SelfFindingNames, APersonsDataUnderEveryNameTheRunMakesIsKept) {
  const Model& model = GetParam();
  const std::string session = SessionOf(model.name);
  const fs::path folder = dir_ / model.folder;
  const fs::path clean = dir_ / "clean";
  std::set<std::string> typed, chosen;
  SessionValues(session, typed, chosen);

  // The clean run, and what Quit leaves of it: a second start takes the
  // folder the run left and quits, working off the run's list.
  ASSERT_EQ(PlayOnCopy(model.folder, session), 0) << out_;
  const std::string cleanOut = out_;
  Found found = FoundNames(log_, folder);
  // The items the run's tables hold that the person's data did not: the
  // items the model adds or joins, less those named by a layer the session
  // typed ("RDSP#").
  std::set<std::string> items;
  {
    const std::set<std::string> persons = ItemsOf(clean / model.folder);
    for (const std::string& item : ItemsOf(folder)) {
      bool ofTyped = false;
      for (const std::string& name : typed)
        for (const char* end : {"#", "-ID"}) ofTyped = ofTyped || item == platform::rt::UCase(name) + end;
      if (!persons.count(item) && !ofTyped) items.insert(item);
    }
  }
  const Files before = FolderFiles(clean / model.folder);
  ASSERT_EQ(Play(ThenQuit(model.folder)), 0) << out_;
  const Files after = FolderFiles(folder);
  // The person's data the session chose is kept byte for byte.
  for (const auto& [file, content] : before) {
    const auto now = after.find(file);
    EXPECT_TRUE(now != after.end() && now->second == content) << file << " changed by the clean run";
  }
  // What outlives the run: its results, the INFO tables and the entries of
  // the folder (result files, layers).
  std::set<std::string> resultTables, resultEntries;
  for (const auto& [file, content] : after) {
    if (before.count(file)) continue;
    if (file.rfind("info/", 0) == 0 && file.size() > 9)
      resultTables.insert(Lower(file.substr(5, file.size() - 9)));
    else
      resultEntries.insert(Lower(file.substr(0, file.find('/'))));
  }
  const auto isTyped = [&](const std::string& name) {
    const std::string n = Lower(name);
    return typed.count(n) > 0 || chosen.count(n) > 0 || typed.count(n.substr(0, n.find('.'))) > 0 ||
           n == Lower(kRunListFile);
  };
  std::string list;
  for (const auto* set : {&found.layers, &found.tables, &found.files})
    for (const std::string& name : *set)
      if (!isTyped(name)) list += " " + name;
  std::cout << "[ names    ] " << model.name << ":" << list << "\n";

  // One rerun a kind: each name found put as a person's dataset of that
  // kind, in another letter case.
  // (A layer's name as a plain file; a table's and a file's each as the
  // other, both as themselves.)
  struct Rerun {
    Kind layers;
    std::optional<Kind> tables, files;
    bool layerTables;
  };
  const Rerun reruns[] = {{Kind::Coverage, Kind::Table, Kind::File, false},
                          {Kind::Grid, Kind::File, Kind::Table, true},
                          {Kind::File, std::nullopt, std::nullopt, false}};
  // A name of the person's of a kind asked for in one rerun (a result file
  // found as a layer and as a file) is not put again in the next: it would
  // be asked for again.
  std::set<std::pair<std::string, Kind>> askedFor;
  for (const Rerun& rerun : reruns) {
    std::vector<std::pair<std::string, Kind>> put;
    const auto add = [&](const std::string& name, Kind kind) {
      if (!askedFor.count({OtherCase(name), kind})) put.push_back({OtherCase(name), kind});
    };
    for (const std::string& name : found.layers)
      if (!isTyped(name)) {
        add(name, rerun.layers);
        if (rerun.layerTables) add(name, Kind::LayerTable);
      }
    for (const std::string& name : found.tables)
      if (!isTyped(name) && rerun.tables) add(name, *rerun.tables);
    for (const std::string& name : found.files)
      if (!isTyped(name) && rerun.files) add(name, *rerun.files);
    // A name asked for is taken out and the run played again without it.
    for (int round = 0; round < 8 && !put.empty(); ++round) {
      std::vector<std::pair<std::string, Kind>> placed;
      Files persons;
      const int status = PlayOnCopy(model.folder, session + kQuit, [&] {
        for (const auto& [name, kind] : put)
          if (PutPersons(folder, clean, kind, name)) placed.push_back({name, kind});
        persons = FolderFiles(folder);
      });
      std::string trace;
      for (const auto& [name, kind] : placed) trace += " " + name + " (" + KindWord(kind) + ")";
      SCOPED_TRACE(std::string(model.name) + ", a person's" + trace);
      const Files now = FolderFiles(folder);
      for (const auto& [file, content] : persons) {
        const auto kept = now.find(file);
        EXPECT_TRUE(kept != now.end() && kept->second == content) << file << " of the person's changed or gone";
      }
      if (status == 0 && out_ == cleanOut) {
        // The results are the clean run's, file by file; a table's items
        // named by a work layer (TMP_WS#) by the name the run used for it.
        const auto used = UsedNames(found, FoundNames(log_, folder));
        for (const auto& [file, content] : after) {
          if (before.count(file)) continue;
          const auto same = now.find(file);
          EXPECT_TRUE(same != now.end() && SameResult(content, same->second, used, dir_))
              << file << " differs from the clean run's:\n" << Shown(content, dir_ / "t.tdf") << "\n"
              << (same == now.end() ? "(gone)" : Shown(same->second, dir_ / "t.tdf"));
        }
        // And Quit left no more than after the clean run: no work data under
        // names of the rerun's own.
        for (const auto& [file, content] : now)
          EXPECT_TRUE(persons.count(file) || after.count(file)) << file << " is left after Quit";
        break;
      }
      // Else the run must have stopped at a box naming a name put that is
      // a result of the clean run (never a work name): it was asked for.
      std::vector<std::pair<std::string, Kind>> left;
      bool asked = false;
      for (const auto& [name, kind] : placed) {
        const bool table = kind == Kind::Table || kind == Kind::LayerTable;
        const std::string shown = kind == Kind::LayerTable ? name + ".pat" : name;
        const bool named = Lower(out_).find(Lower(shown)) != std::string::npos;
        if (named && (table ? resultTables : resultEntries).count(Lower(shown))) {
          asked = true;
          askedFor.insert({name, kind});
          std::cout << "[ asked    ] " << model.name << ": " << shown << " (" << KindWord(kind) << ")\n";
        } else {
          left.push_back({name, kind});
        }
      }
      ASSERT_TRUE(asked) << "the run differs from the clean run:\n--- clean\n" << cleanOut << "\n--- now\n" << out_;
      put = left;
    }
  }

  // Quit after a Cancel, no model run, in a data directory holding the
  // person's data under every name found: nothing of it is deleted.
  {
    Files persons;
    ASSERT_EQ(PlayOnCopy(model.folder, ThenQuit(model.folder),
                         [&] {
                           for (const auto* set : {&found.layers, &found.tables, &found.files})
                             for (const std::string& name : *set)
                               if (!isTyped(name))
                                 PutPersons(folder, clean, set == &found.layers ? Kind::Coverage : set == &found.tables ? Kind::Table : Kind::File,
                                            OtherCase(name));
                           persons = FolderFiles(folder);
                         }),
              0)
        << out_;
    EXPECT_EQ(FolderFiles(folder), persons) << "Quit after a Cancel changed the person's data";
  }

  // The items: each item the model adds or joins put on every layer of the
  // person's the session chose (its feature tables), all at once. The run
  // gives the clean run's boxes and results, or stops at a box naming an
  // item put (refused or asked); that item is taken out and the run played
  // again. The person's layers stay byte for byte.
  std::vector<std::pair<std::string, std::string>> tables;  // a chosen layer's feature table: layer, extension
  for (const std::string& name : chosen)
    if (ws::Coverage::IsCoverage(clean / model.folder / name))
      for (const char* ext : {"pat", "aat"})
        if (fs::exists(clean / model.folder / name / (std::string(ext) + ".tdf"))) tables.push_back({name, ext});
  std::string itemList;
  for (const std::string& item : items) itemList += " " + item;
  std::cout << "[ items    ] " << model.name << ":" << itemList << "\n";
  std::set<std::string> left = items;
  for (int round = 0; round < 16 && !left.empty() && !tables.empty(); ++round) {
    std::set<std::string> placed;
    Files persons;
    const int status = PlayOnCopy(model.folder, session + kQuit, [&] {
      auto vmac = platform::interp::MakeEngine("vmac");
      vmac->Execute("w " + std::string("W:\\") + model.folder);
      for (const std::string& item : left) {
        bool all = true;
        for (const auto& [layer, ext] : tables) {
          const std::string t = layer + "." + ext;
          all = all && vmac->Execute("additem " + t + " " + t + " " + OtherCase(item) + " 4 5 b").severity == 0;
        }
        if (all) placed.insert(item);
      }
      persons = FolderFiles(folder);
    });
    std::string trace;
    for (const std::string& item : placed) trace += " " + OtherCase(item);
    SCOPED_TRACE(std::string(model.name) + ", the person's layers holding the items" + trace);
    if (placed.empty()) break;
    const Files now = FolderFiles(folder);
    for (const auto& [file, content] : persons) {
      const auto kept = now.find(file);
      EXPECT_TRUE(kept != now.end() && kept->second == content) << file << " of the person's changed or gone";
    }
    if (status == 0 && out_ == cleanOut) break;
    bool named = false;
    for (const std::string& item : placed) {
      if (Lower(out_).find(Lower(item)) == std::string::npos) continue;
      named = true;
      left.erase(item);
      std::cout << "[ refused  ] " << model.name << ": item " << OtherCase(item) << "\n";
    }
    ASSERT_TRUE(named) << "the run differs from the clean run:\n--- clean\n" << cleanOut << "\n--- now\n" << out_;
    // An item no layer can take (additem refuses its name) is not tried again.
    for (auto it = left.begin(); it != left.end();) {
      if (placed.count(*it)) {
        ++it;
        continue;
      }
      std::cout << "[ no item  ] " << model.name << ": " << *it << "\n";
      it = left.erase(it);
    }
  }
}

// In this order: each is a part of its own, whose COST is in CMakeLists.txt.
const Model kModels[] = {
    {"PNW", "mill"},         {"Fixed", "mill"},        {"Variable", "mill"},      {"LookUp", "mill"},
    {"Eldorado", "mill"},    {"FlowPercent", "mill"},  {"FlowAbsolute", "mill"},  {"Hillslope", "hillslope"},
    {"Quit", "mill"},
};

std::string ModelName(const ::testing::TestParamInfo<Model>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Models, SelfFindingNames, ::testing::ValuesIn(kModels), ModelName);

}  // namespace
}  // namespace tributa
