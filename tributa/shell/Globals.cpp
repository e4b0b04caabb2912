/*
 * Defines the program-wide state record and the means to set and clear it. The plain fields are
 * listed once in an X-macro, which both defines each field with its start value and resets each to
 * that value, so a field added to the list is reset with no further change. The automation objects
 * are created on first use by AutoObject::Get and released by ResetGlobals in a fixed order.
 * InitModelDefaults writes two model defaults over zero starts, and ResetGlobals puts them back to
 * zero until it runs again.
 */
#include "shell/Globals.h"

#include "platform/com/Creation.h"
#include "shell/RunHold.h"

namespace tributa {

// Every plain field once, with its value at start: defines the fields and
// lets ResetGlobals put them back.
#define TRIBUTA_FIELDS(X)                                                   \
  X(std::string, DataDir, {}) X(std::string, FeatureType, {})                \
  X(std::string, CurCover, {}) X(std::string, UnclippedCover, {})            \
  X(std::string, WsCover, {}) X(std::string, WsItem, {})                     \
  X(std::string, WsName, {}) X(int16_t, WsItemWidth, 0)                      \
  X(int16_t, WsItemOutWidth, 0) X(std::string, WsItemType, {})               \
  X(int16_t, WsItemDecimals, 0) X(std::string, ClassItem, {})                \
  X(int16_t, YearBegin, 0) X(int16_t, YearEnd, 0)                            \
  X(std::string, ElevGrid, {}) X(std::string, StreamCover, {})               \
  X(std::string, ClimateName, {}) X(std::string, RoadCover, {})              \
  X(std::string, RoadSpPerMetreItem, {}) X(int16_t, MaxSegLen, 0)            \
  X(std::string, DensifyKind, {}) X(std::string, SoilGrid, {})               \
  X(std::string, FireActCover, {}) X(std::string, FireYearItem, {})          \
  X(std::string, FireTypeItem, {}) X(std::string, FireCtrlCover, {})         \
  X(std::string, FireCtrlItem, {}) X(std::string, ThActCover, {})            \
  X(std::string, ThYearItem, {}) X(std::string, ThTypeItem, {})              \
  X(std::string, ThCtrlCover, {}) X(std::string, ThCtrlItem, {})             \
  X(bool, FlagFire, false) X(bool, FlagFireCF, false) X(bool, FlagTH, false) \
  X(bool, FlagTHCF, false) X(bool, RecoveryEntered, false)                   \
  X(std::string, CtrlItem, {}) X(std::string, RatesTable, {})                \
  X(std::string, RecoveryTable, {}) X(std::string, FireSpGrid, {})           \
  X(std::string, FireSpTable, {}) X(std::string, ThSpGrid, {})               \
  X(std::string, ThSpTable, {}) X(std::string, AggSpName, {})                \
  X(int16_t, CellSize, 0) X(double, BackgroundRate, 0.0)                     \
  X(std::string, RoadModel, {}) X(std::string, RateItem, {})                 \
  X(std::string, SumItem, {}) X(std::string, SumTable, {})                   \
  X(std::string, PnwSpPerMetreItem, {}) X(std::string, GradItem, {})         \
  X(std::string, LenItem, {}) X(std::string, GradedItem, {})                 \
  X(double, RoadWidth, 0.0) X(std::string, StormEnergy, {})                  \
  X(std::string, LutTable, {}) X(std::string, LutTableItem, {})              \
  X(std::string, LutCoverItem, {}) X(double, AnnPrecip, 0.0)                 \
  X(int16_t, BufferWidth, 0) X(std::string, ActYearItem, {})                 \
  X(bool, ByPercent, false) X(int16_t, FlowPercentile, 0)                    \
  X(std::string, FlowResultsTbl, {}) X(std::string, FlowAccumTbl, {})        \
  X(bool, SkipYear, false) X(int32_t, ClipCount, 0)                         \
  X(std::string, BufferedRoadCover, {}) X(std::string, BufferedFromCover, {}) \
  X(std::vector<std::string>, EarlierDataDirs, {})                          \
  X(std::vector<std::string>, WrittenFiles, {})                             \
  X(std::vector<std::string>, MadeDatasets, {})                             \
  X(std::vector<std::string>, RunListFolders, {})                           \
  X(int32_t, RoadLayerCount, 0)                                             \
  X(bool, RoadRunEnded, false)

// Each entry expands to a namespace-scope definition such as int16_t CellSize = 0; with the start
// value from the list.
#define TRIBUTA_DEFINE(type, name, start) type name = start;
TRIBUTA_FIELDS(TRIBUTA_DEFINE)
#undef TRIBUTA_DEFINE

std::array<std::string, 21> LulcNames;
// These fields sit outside the macro, so ResetGlobals clears each of them by hand, and a field
// added here needs its own line there.
std::map<std::string, std::array<std::string, 2>> EffectsGiven;
std::string EffectsGivenItem;
bool EffectsGivenByPercent = false;
platform::com::Variant RoadSpItem;
platform::com::Variant PnwSpItem;
platform::com::Variant ConnectedRoadLength;
platform::com::Variant RoadSedDelivered;

// Constructing these only stores the class identifier; no object exists until Get is first called.
AutoObject MainVask(kVaskClassId);
AutoObject VaskMsgList(kVaskStringsClassId);
AutoObject CoverList(kVaskStringsClassId);
AutoObject GridList(kVaskStringsClassId);
AutoObject InfoFileList(kVaskStringsClassId);
platform::com::Ptr<platform::com::IDispatch> WordApp;
platform::com::Ptr<platform::com::IDispatch> XlApp;

const platform::com::Ptr<platform::com::IDispatch>& AutoObject::Get() {
  // An empty pointer triggers creation, so after Release the next Get creates a fresh object; a
  // creation that throws leaves object_ empty for the next try.
  if (!object_) object_ = platform::com::CreateObject(classId_);
  return object_;
}

void InitModelDefaults() {
  // Both values replace their zero starts; ResetGlobals returns them to 0.
  CellSize = 10;
  BackgroundRate = kDefaultBackgroundRate;
}

void ResetGlobals() {
// Each field is rebuilt from the same start its definition used, so CellSize goes back to
// int16_t(0), not to 10.
#define TRIBUTA_RESET(type, name, start) name = type(start);
  TRIBUTA_FIELDS(TRIBUTA_RESET)
#undef TRIBUTA_RESET
  LulcNames = {};
  EffectsGiven.clear();
  EffectsGivenItem.clear();
  EffectsGivenByPercent = false;
  RoadSpItem = {};
  PnwSpItem = {};
  ConnectedRoadLength = {};
  RoadSedDelivered = {};
  // This runs while the interpreter object is still held, before any object below is released.
  ReleaseDataDirectories();
  // The lists first: the interpreter object goes last, as at the program's end.
  VaskMsgList.Release();
  CoverList.Release();
  GridList.Release();
  InfoFileList.Release();
  // These are plain pointers rather than AutoObjects, so resetting them empties them and no Get
  // creates them again.
  WordApp.reset();
  XlApp.reset();
  MainVask.Release();
}

}  // namespace tributa
