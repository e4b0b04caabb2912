#include "hillslope/ParameterFiles.h"

#include "platform/files/FileSystemObject.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/WorkspaceError.h"
#include "platform/workspace/WriteDoor.h"
#include "hillslope/SP_frm2.h"
#include "hillslope/frmSplash_SP.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/VaskCalls.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

std::string Bool(bool value) { return value ? "True" : "False"; }
std::string Line(const char* key, const std::string& value) { return std::string(key) + " " + value; }

bool WriteParameterFile(const char* file, const std::vector<std::string>& lines) {
  if (auto why = vmacnames::CheckFolderPath("Data directory", DataDir)) {
    MsgBox("The parameter file " + std::string(file) + " cannot be written.\r" + *why, vbOKOnly, kProgramTitle);
    return false;
  }
  // A file of that name this session did not write is someone else's: it
  // is replaced only when the user says so.
  if (!MayReplaceFile(file)) return false;
  const std::string path = DataDir + "\\" + file;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // A text file of the data directory: never inside a dataset, never over a
  // read-only file, whole or not at all.
  try {
    platform::workspace::WriteDoor::TextFile(platform::files::ToNative(path), path, true).WriteText(text);
  } catch (const platform::workspace::WorkspaceError& e) {
    MsgBox("The parameter file " + path + " could not be written.\r" + e.what(), vbOKOnly, kProgramTitle);
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> HillslopeParameterLines() {
  return {Line("Pathname", DataDir),
          Line("WS_Cover", WsCover),
          Line("WS_Field", WsItem),
          Line("WS_Name", WsName),
          Line("Fire_Activity_Cover", FireActCover),
          Line("Fire_Act_Yr_field", FireYearItem),
          Line("Fire_Act_Type_field", FireTypeItem),
          Line("Fire_Control_Cover", FireCtrlCover),
          Line("Fire_Control_Field", FireCtrlItem),
          Line("TH_Activity_Cover", ThActCover),
          Line("TH_Act_Yr_field", ThYearItem),
          Line("TH_Act_Type_field", ThTypeItem),
          Line("TH_Control_Cover", ThCtrlCover),
          Line("TH_Control_Field", ThCtrlItem),
          Line("Flag_Fire", Bool(FlagFire)),
          Line("Flag_FireCF", Bool(FlagFireCF)),
          Line("Flag_TH", Bool(FlagTH)),
          Line("Flag_THCF", Bool(FlagTHCF)),
          Line("Elev_Grid", ElevGrid),
          Line("Stream_Cover", StreamCover),
          Line("Soil_Grid", SoilGrid),
          Line("Soil_Item", ""),
          Line("Climate", ClimateName)};
}

std::vector<std::string> DeliveryParameterLines(const std::string& caller) {
  const bool fromRun = caller == "SP_frm3";
  auto clipped = [fromRun](const std::string& layer, const char* clip) {
    return !fromRun ? layer : layer == "None" ? std::string("None") : WorkDatasetName(DatasetKind::Layer, clip);
  };
  return {Line("Pathname", DataDir),
          Line("WS_Field", WsItem),
          Line("WS_Name", WsName),
          Line("WS_Cover", fromRun ? WorkDatasetName(DatasetKind::Layer, work::kHillslopeWatersheds) : WsCover),
          Line("Fire_Activity_Cover", clipped(FireActCover, work::kFireActivities)),
          Line("TH_Activity_Cover", clipped(ThActCover, work::kHarvestActivities)),
          Line("Fire_Act_Yr_field", FireYearItem),
          Line("Fire_Act_Type_field", FireTypeItem),
          Line("Fire_Control_Cover", FireCtrlCover),
          Line("Fire_Control_Field", FireCtrlItem),
          Line("TH_Act_Yr_field", ThYearItem),
          Line("TH_Act_Type_field", ThTypeItem),
          Line("TH_Control_Cover", ThCtrlCover),
          Line("TH_Control_Field", ThCtrlItem),
          Line("Flag_Fire", Bool(FlagFire)),
          Line("Flag_FireCF", Bool(FlagFireCF)),
          Line("Flag_TH", Bool(FlagTH)),
          Line("Flag_THCF", Bool(FlagTHCF)),
          Line("Elev_Grid", ElevGrid),
          Line("Soil_Grid", SoilGrid),
          Line("Stream_Cover", StreamCover),
          Line("Climate", ClimateName),
          Line("SP_Fire_Grid", FireSpGrid),
          Line("SP_TH_Grid", ThSpGrid),
          Line("SP_Agg", "Hillsp"),
          Line("Yr_SimBegin", std::to_string(YearBegin)),
          Line("Yr_SimEnd", std::to_string(YearEnd)),
          Line("Cell_Size", std::to_string(CellSize))};
}

bool SaveHillslopeParameterFile() { return WriteParameterFile(kHillslopeParameterFile, HillslopeParameterLines()); }

bool SaveDeliveryParameterFile(const std::string& caller) {
  return WriteParameterFile(kDeliveryParameterFile, DeliveryParameterLines(caller));
}

// Loading ---------------------------------------------------------------------

namespace {

// How a key's value is checked, and which layer test it gets.
enum class Rule {
  Folder,      // the data directory
  Cover,       // a coverage name ("None" for none)
  Grid,        // a grid name ("None" for none)
  Item,        // an item name, or empty
  ControlItem, // an item name, or empty for "None"
  Watershed,   // a watershed value, sent in quotes ("All" for all)
  Flag,        // "True" or "False"
  Integer,     // a 16-bit whole number
  Name,        // a grid's name (soil, results), or empty
  Climate,     // a file of the climates folder by its bare name, or empty
};
enum class Test { None, Poly, Grid, Arc };

// One line taken from the file, converted.
struct Setting {
  std::string value;
  bool flag = false;
  int16_t number = 0;
};

// The page's list that shows a layer or item.
using ListOf = platform::ui::ComboBox* (*)(SP_frm2&);

template <platform::ui::ComboBox SP_frm2::*List>
platform::ui::ComboBox* ListAt(SP_frm2& page) {
  return &(page.*List);
}

// A key of the files: how its value is checked and tested, the global it
// sets (one of the three) and the list of page 2 that shows it.
struct Key {
  const char* key;
  Rule rule;
  Test test;
  std::string* text = nullptr;
  bool* flag = nullptr;
  int16_t* number = nullptr;
  ListOf list = nullptr;
};

const std::vector<Key>& Keys() {
  using P = SP_frm2;
  static const std::vector<Key> keys = {
      {"Pathname", Rule::Folder, Test::None, &DataDir},
      {"WS_Cover", Rule::Cover, Test::Poly, &WsCover},
      {"WS_Field", Rule::Item, Test::None, &WsItem},
      {"WS_Name", Rule::Watershed, Test::None, &WsName},
      {"Fire_Activity_Cover", Rule::Cover, Test::Poly, &FireActCover, nullptr, nullptr, ListAt<&P::Fire_combo>},
      {"Fire_Act_Yr_field", Rule::Item, Test::None, &FireYearItem, nullptr, nullptr, ListAt<&P::Fire_Yr_Item_Combo>},
      {"Fire_Act_Type_field", Rule::Item, Test::None, &FireTypeItem, nullptr, nullptr,
       ListAt<&P::Fire_Sev_Item_Combo>},
      {"Fire_Control_Cover", Rule::Cover, Test::Poly, &FireCtrlCover, nullptr, nullptr, ListAt<&P::FireCFCover_List>},
      {"Fire_Control_Field", Rule::ControlItem, Test::None, &FireCtrlItem, nullptr, nullptr,
       ListAt<&P::FireCF_Item_List>},
      {"TH_Activity_Cover", Rule::Cover, Test::Poly, &ThActCover, nullptr, nullptr, ListAt<&P::TH_Combo>},
      {"TH_Act_Yr_field", Rule::Item, Test::None, &ThYearItem, nullptr, nullptr, ListAt<&P::TH_Yr_Item_Combo>},
      {"TH_Act_Type_field", Rule::Item, Test::None, &ThTypeItem, nullptr, nullptr, ListAt<&P::TH_Act_Item_Combo>},
      {"TH_Control_Cover", Rule::Cover, Test::Poly, &ThCtrlCover, nullptr, nullptr, ListAt<&P::THCFCover_List>},
      {"TH_Control_Field", Rule::ControlItem, Test::None, &ThCtrlItem, nullptr, nullptr, ListAt<&P::THCF_Item_List>},
      {"Flag_Fire", Rule::Flag, Test::None, nullptr, &FlagFire},
      {"Flag_FireCF", Rule::Flag, Test::None, nullptr, &FlagFireCF},
      {"Flag_TH", Rule::Flag, Test::None, nullptr, &FlagTH},
      {"Flag_THCF", Rule::Flag, Test::None, nullptr, &FlagTHCF},
      {"Elev_Grid", Rule::Grid, Test::Grid, &ElevGrid, nullptr, nullptr, ListAt<&P::Elev_Combo>},
      {"Stream_Cover", Rule::Cover, Test::Arc, &StreamCover, nullptr, nullptr, ListAt<&P::Stream_Combo>},
      {"Soil_Grid", Rule::Name, Test::None, &SoilGrid, nullptr, nullptr, ListAt<&P::Soil_Combo>},
      {"Climate", Rule::Climate, Test::None, &ClimateName},
      {"Yr_SimBegin", Rule::Integer, Test::None, nullptr, nullptr, &YearBegin},
      {"Yr_SimEnd", Rule::Integer, Test::None, nullptr, nullptr, &YearEnd},
      {"Cell_Size", Rule::Integer, Test::None, nullptr, nullptr, &CellSize},
      {"SP_Agg", Rule::Name, Test::None, &AggSpName},
      {"SP_Fire_Grid", Rule::Name, Test::None, &FireSpGrid},
      {"SP_TH_Grid", Rule::Name, Test::None, &ThSpGrid},
  };
  return keys;
}

const Key* FindKey(const std::string& key) {
  for (const Key& k : Keys()) {
    if (key == k.key) return &k;  // keys are compared exactly, with case
  }
  return nullptr;
}

// The value by the interpreter's rules of its kind: the reason it is
// refused, or nothing.
vmacnames::Reason CheckValue(const Key& key, const std::string& value) {
  switch (key.rule) {
    case Rule::Folder:
      return vmacnames::CheckFolderPath(key.key, value);
    case Rule::Cover:
      return value.empty() ? std::nullopt : vmacnames::CheckCoverName(key.key, value);
    case Rule::Grid:
      return value.empty() ? std::nullopt : vmacnames::CheckGridName(key.key, value);
    case Rule::Item:
    case Rule::ControlItem:
      return value.empty() ? std::nullopt : vmacnames::CheckItemName(key.key, value);
    case Rule::Watershed:
      return vmacnames::CheckLiteralValue(key.key, value);
    case Rule::Name:
      return value.empty() ? std::nullopt : vmacnames::CheckGridName(key.key, value);
    case Rule::Climate:
      if (value.find_first_of("\\/:") != std::string::npos) {
        return std::string(key.key) + ": \"" + value + "\" names a folder; the file must be one of the climates folder.";
      }
      return value.empty() ? std::nullopt : vmacnames::CheckFileName(key.key, value);
    case Rule::Flag:
    case Rule::Integer:
      return std::nullopt;  // converted below
  }
  return std::nullopt;
}

const char* TestOption(Test test) {
  switch (test) {
    case Test::Poly: return "-poly";
    case Test::Grid: return "-grid";
    case Test::Arc: return "-arc";
    case Test::None: break;
  }
  return nullptr;
}

// The layer exists in the interpreter's workspace.
bool LayerExists(const std::string& layer, Test test) {
  if (layer.empty()) return false;
  RunVmacCommand("&if [exists " + layer + " " + TestOption(test) +
                 "] &then; &sv junk = true; &else &sv junk = false ");
  return GetVariable("junk") == "true";
}

std::string ObsoleteFileMessage(const std::string& value) {
  return "There was an error opening the parameter file: file may be obsolete or\r" + value +
         " is missing.Check data directory or \rresave parameters in hillslope sediment production module";
}

bool Fail(const std::string& message) {
  MsgBox(message, vbOKOnly, kProgramTitle);
  frmSplash_SP& menu = Forms::Get<frmSplash_SP>();
  menu.Show();
  if (platform::ui::Form* delivery = Forms::Find("frmSplash_sed")) delivery->SetEnabled(false);
  menu.ZOrder(platform::ui::vbBringToFront);
  return false;
}

struct Entry {
  const Key* key;
  Setting setting;
};

}  // namespace

bool LoadParameterFile(const std::string& caller) {
  // Layers the file does not name read "None": page 2's load sets them so.
  SP_frm2& page = Forms::Get<SP_frm2>();
  const std::string path =
      DataDir + "\\" + (caller == "SP_frm2" ? kHillslopeParameterFile : kDeliveryParameterFile);

  std::vector<std::string> lines;
  try {
    lines = platform::files::ReadLines(path);
  } catch (const platform::rt::RuntimeError&) {  // default: failure answer
    return Fail(ObsoleteFileMessage(""));
  }

  // Every line read, checked and converted before anything is sent.
  std::vector<Entry> entries;
  std::string dataDir = DataDir;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;  // no key
    const Key* key = FindKey(line.substr(0, blank));
    if (key == nullptr) continue;  // "Soil_Item" and keys of other files
    Entry entry{key, {line.substr(blank + 1)}};
    if (auto why = CheckValue(*key, entry.setting.value)) {
      return Fail("The parameter file " + path + " cannot be loaded: line " + std::to_string(n + 1) + " (" +
                  key->key + ") is refused. " + *why);
    }
    try {
      if (key->rule == Rule::Flag) entry.setting.flag = platform::rt::CBool(entry.setting.value);
      if (key->rule == Rule::Integer) entry.setting.number = platform::rt::CInt(entry.setting.value);
    } catch (const platform::rt::RuntimeError&) {  // default: failure answer
      return Fail(ObsoleteFileMessage(entry.setting.value));
    }
    if (key->rule == Rule::Folder) dataDir = entry.setting.value;
    entries.push_back(std::move(entry));
  }
  if (auto why = vmacnames::CheckFolderPath("Data directory", dataDir)) return Fail(*why);
  // A data directory that is not there is named itself, not by the first
  // layer that then cannot be found in it.
  if (!platform::files::FileSystemObject().FolderExists(dataDir)) return Fail(ObsoleteFileMessage(dataDir));

  // The layers are named without their folder: test them in the data
  // directory the file names.
  RunVmacCommand("workspace " + dataDir);
  for (const Entry& entry : entries) {
    if (entry.key->test == Test::None || entry.setting.value == "None") continue;
    if (!LayerExists(entry.setting.value, entry.key->test)) return Fail(ObsoleteFileMessage(entry.setting.value));
  }

  for (const Entry& entry : entries) {
    const Key& key = *entry.key;
    const Setting& setting = entry.setting;
    if (key.flag != nullptr) *key.flag = setting.flag;
    if (key.number != nullptr) *key.number = setting.number;
    if (key.text == nullptr) continue;
    *key.text = key.rule == Rule::ControlItem && setting.value.empty() ? "None" : setting.value;
    // An activity or control layer that is not used leaves its list as it is.
    if (key.list == nullptr || (key.test == Test::Poly && setting.value == "None")) continue;
    key.list(page)->SetText(*key.text);
  }
  page.ForgetClipSources();
  return true;
}

}  // namespace tributa
