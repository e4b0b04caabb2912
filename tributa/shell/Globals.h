#pragma once
// The program-wide state record of tributa: everything more than one form
// needs. Wizard pages pass their results to one another only through these
// fields, and the shared dialogs answer through them. The record lives for
// the whole run; nothing of it is kept between runs.
//
// The fields are reached directly by every form and module; there are no
// accessors. A layer that is not used holds "None"; an omitted script
// argument is "#".

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"
#include "platform/com/VaskIds.h"
#include "platform/strings/VaskStrings.h"

namespace tributa {

// Messages, captions and message-box titles use the program's title.
inline constexpr const char* kProgramTitle = "Tributa";

// Class identifiers of the interpreter object and of its string lists.
inline constexpr const char* kVaskClassId = platform::com::kVaskClassIdText;
inline constexpr const char* kVaskStringsClassId = platform::strings::kVaskStringsClassIdText;

// An automation object of the record that the first statement touching it
// creates, by its class identifier, and that lives until the program ends.
// A class that cannot be created raises RuntimeError 429 at that statement.
class AutoObject {
 public:
  explicit AutoObject(const char* classId) : classId_(classId) {}
  AutoObject(const AutoObject&) = delete;
  AutoObject& operator=(const AutoObject&) = delete;

  // The object, created on first use.
  const platform::com::Ptr<platform::com::IDispatch>& Get();
  operator const platform::com::Ptr<platform::com::IDispatch>&() { return Get(); }
  bool Created() const { return static_cast<bool>(object_); }
  // Lets the object go (at the program's end, or between tests).
  void Release() { object_.reset(); }

 private:
  const char* classId_;
  platform::com::Ptr<platform::com::IDispatch> object_;
};

// Objects of the record.
extern AutoObject MainVask;      // the one interpreter object of the program
extern AutoObject VaskMsgList;   // messages of the last command sent through the gateway
extern AutoObject CoverList;     // coverages of the data directory
extern AutoObject GridList;      // grids of the data directory
extern AutoObject InfoFileList;  // INFO tables of the data directory
extern platform::com::Ptr<platform::com::IDispatch> WordApp;  // the last Help's word processor
extern platform::com::Ptr<platform::com::IDispatch> XlApp;    // the road-delivery report's spreadsheet

// Shared by the shell and several models.
extern std::string DataDir;         // the data directory (workspace), full path
// The data directories chosen before DataDir in this session, each once:
// Quit cleans the program's work tables and layers out of them too.
extern std::vector<std::string> EarlierDataDirs;
// The text files the program wrote for the user in this session (full
// paths), which it replaces again without asking (MayReplaceFile).
extern std::vector<std::string> WrittenFiles;
// The layers and INFO tables the program made in this session ("<kind>
// <DataDir>\<name>"), which it replaces again without asking
// (MayReplaceDataset).
extern std::vector<std::string> MadeDatasets;
// The data directories whose run list (shell/WorkNames.h) this program
// keeps: the work datasets its runs made there.
extern std::vector<std::string> RunListFolders;
// New road layers page 1 of the road wizard has made so far in this run: a
// model page filled for an earlier one fills itself again.
extern int32_t RoadLayerCount;
extern std::string FeatureType;     // ".junk" of the last feature-type test
extern std::string CurCover;        // current working coverage; "tmp_ACT" after the clip
extern std::string UnclippedCover;  // the layer as chosen, before the clip
extern int32_t ClipCount;           // watershed clips made so far in this run
extern std::string WsCover;         // watershed coverage
extern std::string WsItem;          // identifying item of the watershed coverage
extern std::string WsName;          // the chosen value of WsItem; "All" for all
extern int16_t WsItemWidth;         // fields of WsItem's INFO definition
extern int16_t WsItemOutWidth;
extern std::string WsItemType;
extern int16_t WsItemDecimals;
extern std::string ClassItem;
extern int16_t YearBegin;
extern int16_t YearEnd;
extern std::string ElevGrid;
extern std::string StreamCover;
extern std::string ClimateName;
extern std::string RoadCover;
extern platform::com::Variant RoadSpItem;  // a text; "#" when there is no road layer
extern std::string RoadSpPerMetreItem;
extern int16_t MaxSegLen;
extern std::string DensifyKind;  // "Roads" or "Streams"

// Hillslope model.
extern std::string SoilGrid;
extern std::string FireActCover;
extern std::string FireYearItem;
extern std::string FireTypeItem;
extern std::string FireCtrlCover;
extern std::string FireCtrlItem;
extern std::string ThActCover;
extern std::string ThYearItem;
extern std::string ThTypeItem;
extern std::string ThCtrlCover;
extern std::string ThCtrlItem;
extern bool FlagFire;
extern bool FlagFireCF;
extern bool FlagTH;
extern bool FlagTHCF;
extern bool RecoveryEntered;
extern std::string CtrlItem;
extern std::string RatesTable;
extern std::string RecoveryTable;
extern std::string FireSpGrid;
extern std::string FireSpTable;
extern std::string ThSpGrid;
extern std::string ThSpTable;
extern std::string AggSpName;
extern int16_t CellSize;        // 10 from the main menu's load
extern double BackgroundRate;   // 0.1 from the main menu's load
extern std::array<std::string, 21> LulcNames;
// Flowshift: the effects given in the activity-effect editors, as typed, by
// activity type ([0] the change in flow, [1] the years to recovery), and the
// activity field and kind of change (percent or absolute) they were given
// for.
extern std::map<std::string, std::array<std::string, 2>> EffectsGiven;
extern std::string EffectsGivenItem;
extern bool EffectsGivenByPercent;

// Road model.
// A road run ended (EndRoadWizard): page 1 opened again lists the road
// layers of the data directory chosen before.
extern bool RoadRunEnded;
extern std::string RoadModel;  // "Fixed", "PNW", "SPRE_ENF", "Var_LUT" or "Variable"
extern std::string RateItem;
extern std::string SumItem;
extern std::string SumTable;
extern platform::com::Variant PnwSpItem;  // a text
extern std::string PnwSpPerMetreItem;
extern std::string GradItem;
extern std::string LenItem;
extern std::string GradedItem;
extern double RoadWidth;
extern std::string StormEnergy;
extern std::string LutTable;
extern std::string LutTableItem;
extern std::string LutCoverItem;

// Sediment delivery.
extern double AnnPrecip;
extern platform::com::Variant ConnectedRoadLength;  // a number
extern int16_t BufferWidth;
extern platform::com::Variant RoadSedDelivered;  // a number
// The buffered roads of the last delivery run ("RdBuff<w>", which RoadCover
// then names) and the user's road layer they were cut from, so that a later
// run finds the user's layer again.
extern std::string BufferedRoadCover;
extern std::string BufferedFromCover;

// Flow-change model.
extern std::string ActYearItem;
extern bool ByPercent;
extern int16_t FlowPercentile;
extern std::string FlowResultsTbl;
extern std::string FlowAccumTbl;
extern bool SkipYear;

// The undisturbed erosion rate a run starts with (Mg/ha yr).
inline constexpr double kDefaultBackgroundRate = 0.1;

// Sets the model defaults: CellSize 10 metres, BackgroundRate 0.1. The main
// menu calls it when it loads, before any model page opens.
void InitModelDefaults();

// Puts every field back to its value at start and drops the objects, so that
// each test starts from a fresh program.
void ResetGlobals();

}  // namespace tributa
