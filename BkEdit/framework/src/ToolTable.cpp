/*
 * Holds the static tables of tools and help topics, along with each tool's interpreter command
 * words, and looks rows up by class name. ToolTable and HelpTopicTable expose the arrays as spans;
 * FindTool and FindHelpTopic scan them in order and return a pointer into the static array, or
 * null. EngineWords finds the kToolWords row with the same class name and splits its words at ";".
 * The three tables are tied together only by class-name text, so a tool added to kTools also needs
 * a kToolWords row, or EngineWords returns nothing for it.
 */
#include "bkedit/framework/ToolTable.h"

#include "TextUtil.h"

namespace bkedit {

namespace {

using K = ToolKind;
using S = SelectionTest;
// Short aliases for the two picture constants used in the rows below.
constexpr int32_t kT = kToolPicture;
constexpr int32_t kW = kWizardPicture;
// The texts of the rows, by catalog number (TextId{}: none).
consteval TextId RowText(int32_t number) { return texts::Numbered(number); }
// An empty TextId stands for "no text"; the placeholder form tests nameText with IsText before it
// uses it.
constexpr TextId kNoRowText{};

// Rows are in class-name order, so ToolTable().front() is BkAddCogoItems, the row the placeholder
// falls back to. The type-list text in each row is read through DatasetKindsOf. "COVERAGE;GRID"
// gives the kinds COVERAGE and GRID, "REGIONCOVERAGE" gives COVERAGE, and "" gives no kinds, so
// the BkExecuteVmac and BkRedefineItem forms take any item. The BkDeleteFeatureClass row has no
// texts, so its name comes from kDeleteFeatureClassCaption. The BkRedefineItem row has no texts
// and zero numbers, and is shown by its class name.
const ToolSpec kTools[] = {
    {"BkAddCogoItems", "{A9FAAB6A-2A63-11D3-9F50-00C04F6BC61D}", "FrmAddCogoItems", "BNK_AddCogoItems", K::Template,
     RowText(82), RowText(10345), RowText(90), RowText(10348), kNoRowText, RowText(10347), 1090000, kT, S::OnRequest,
     "LINECOVERAGE", false, true},
    {"BkAddFromAscii", "{A9FAAB6C-2A63-11D3-9F50-00C04F6BC61D}", "frmAddFromAscii", "BNK_AddFromAscii", K::Template,
     RowText(2902), RowText(10417), RowText(2912), RowText(10420), RowText(10418), RowText(10419), 1020000, kT,
     S::OnRequest, "INFO", false, true},
    {"BkAddXY", "{AF330AE9-3020-11D4-9FEF-00C04F6BC61D}", "frmAddxy", "BNK_ADDXY", K::Template, RowText(91),
     RowText(100), RowText(100), RowText(10486), RowText(10488), RowText(10487), 1360000, kT, S::EventDriven,
     "COVERAGE", false, true},
    {"BkAdjust", "{EE28AA59-229E-11D4-9FE2-00C04F6BC61D}", "frmAdjust", "BNK_Adjust", K::Template, RowText(5300),
     RowText(10413), RowText(10413), RowText(10416), RowText(10414), RowText(10415), 1340000, kT, S::OnRequest,
     "COVERAGE;GRID", false, true},
    {"BkAppendWizard", "{A9FAAB6E-2A63-11D3-9F50-00C04F6BC61D}", "frmMapJoinWiz", "BNK_AppendWizard", K::Template,
     RowText(2), RowText(10341), RowText(62), RowText(10344), RowText(10342), RowText(10343), 2320000, kW,
     S::EventDriven, "COVERAGE", false, true},
    {"BkBuild", "{A9FAAB70-2A63-11D3-9F50-00C04F6BC61D}", "frmBuild", "BNK_Build", K::Template, RowText(3902),
     RowText(10437), RowText(3912), RowText(10440), RowText(10438), RowText(10439), 1040000, kT, S::EventDriven,
     "COVERAGE", false, true},
    {"BkCalculateCogoAttributes", "{A9FAAB72-2A63-11D3-9F50-00C04F6BC61D}", "FrmCreateCogoCovers",
     "BNK_CalculateCogoAttributes", K::Template, RowText(102), RowText(10349), RowText(124), RowText(10352),
     RowText(10350), RowText(10351), 1050000, kT, S::OnRequest, "LINECOVERAGE", false, true},
    {"BkCalculateLegalArea", "{A9FAAB74-2A63-11D3-9F50-00C04F6BC61D}", "FrmCalculateLegal", "BNK_CalculateLegalArea",
     K::Template, RowText(202), RowText(10353), RowText(221), RowText(10356), kNoRowText, RowText(10355), 1060000, kT,
     S::OnRequest, "COVERAGE", false, true},
    {"BkCentroidLabels", "{A9FAAB76-2A63-11D3-9F50-00C04F6BC61D}", "frmCentroidLabels", "BNK_CentroidLabels",
     K::Template, RowText(4002), RowText(10441), RowText(4014), RowText(10444), RowText(10442), RowText(10443), 1070000,
     kT, S::OnRequest, "POLYGONCOVERAGE", false, true},
    {"BkClean", "{A9FAAB78-2A63-11D3-9F50-00C04F6BC61D}", "frmClean", "BNK_Clean", K::Template, RowText(4102),
     RowText(10445), RowText(4120), RowText(10448), RowText(10446), RowText(10447), 1080000, kT, S::EventDriven,
     "LINECOVERAGE;POLYGONCOVERAGE;NONTOPOLINECOVERAGE;NONTOPOPOLYGONCOVERAGE", false, true},
    {"BkCleanRegions", "{A9FAAB7A-2A63-11D3-9F50-00C04F6BC61D}", "FrmRegionClean", "BNK_CleanRegions", K::Template,
     RowText(4202), RowText(10449), RowText(4219), RowText(10452), RowText(10450), RowText(10451), 1230000, kT,
     S::OnRequest, "REGIONCOVERAGE", false, true},
    {"BkCopyItems", "{A9FAAB7C-2A63-11D3-9F50-00C04F6BC61D}", "frmExtractItems", "BNK_CopyItems", K::Template,
     RowText(3202), RowText(10421), RowText(3215), RowText(10424), RowText(10422), RowText(10423), 1100000, kT,
     S::OnRequest, "INFO", false, true},
    {"BkCreateCenterlines", "{A9FAAB7E-2A63-11D3-9F50-00C04F6BC61D}", "frmCenterlines", "BNK_CreateCenterLines",
     K::Template, RowText(402), RowText(10377), RowText(416), RowText(10380), RowText(10378), RowText(10379), 1280000,
     kT, S::OnRequest, "LINECOVERAGE", false, true},
    {"BkCreatePolygonLabels", "{A9FAAB80-2A63-11D3-9F50-00C04F6BC61D}", "frmCreateLabels", "BNK_CreatePolygonLayers",
     K::Template, RowText(4302), RowText(10453), RowText(4312), RowText(10456), RowText(10454), RowText(10455), 1110000,
     kT, S::OnRequest, "POLYGONCOVERAGE", false, true},
    {"BkDefineProjection", "{A9FAAB82-2A63-11D3-9F50-00C04F6BC61D}", "frmProjectDefine", "BNK_DefineProjection",
     K::DefineProjection, RowText(901), RowText(10401), RowText(2760), RowText(10404), RowText(10402), RowText(10403),
     1130000, kW, S::OnRequest, "COVERAGE;GRID;TIN", true, true},
    {"BkDefineTable", "{A9FAAB84-2A63-11D3-9F50-00C04F6BC61D}", "frmDefineTable", "BNK_DefineTable", K::Template,
     RowText(3302), RowText(10425), RowText(3327), RowText(10428), RowText(10426), RowText(10427), 1140000, kT,
     S::OnRequest, "FOLDER", false, true},
    {"BkDeleteFeatureClass", "{A9FAAB86-2A63-11D3-9F50-00C04F6BC61D}", "frmDropFeatures", "BNK_DeleteFeatureClass",
     K::DeleteFeatureClass, kNoRowText, kNoRowText, kNoRowText, kNoRowText, kNoRowText, kNoRowText, 1120000, kT,
     S::OnRequest, "COVERAGE", false, false},
    {"BkDissolve", "{A9FAAB88-2A63-11D3-9F50-00C04F6BC61D}", "frmDissolve", "BNK_Dissolve", K::Template, RowText(502),
     RowText(10381), RowText(519), RowText(10384), RowText(10382), RowText(10383), 2050000, kT, S::OnRequest,
     "LINECOVERAGE;POLYGONCOVERAGE", false, true},
    {"BkDissolveRegions", "{A9FAAB8A-2A63-11D3-9F50-00C04F6BC61D}", "frmRegionDissolve", "BNK_DissolveRegions",
     K::Template, RowText(602), RowText(10385), RowText(619), RowText(10388), RowText(10386), RowText(10387), 2170000,
     kT, S::OnRequest, "POLYGONCOVERAGE", false, true},
    {"BkExecuteVmac", "{A9FAABA4-2A63-11D3-9F50-00C04F6BC61D}", "frmVmac", nullptr, K::ExecuteVmac, RowText(4700),
     RowText(10465), kNoRowText, RowText(10468), RowText(10466), RowText(10467), 4130000, kT, S::None, "", false, true},
    {"BkFindBuildingConflicts", "{A9FAAB8C-2A63-11D3-9F50-00C04F6BC61D}", "FrmFindConflicts",
     "BNK_FindBuildingConflicts", K::Template, RowText(5000), RowText(10389), RowText(5008), RowText(10392),
     RowText(10390), RowText(10391), 1320000, kT, S::OnRequest, "REGIONCOVERAGE", false, true},
    {"BkGeneralizeLines", "{A9FAAB8E-2A63-11D3-9F50-00C04F6BC61D}", "frmGeneralize", "BNK_GeneralizeLines", K::Template,
     RowText(5100), RowText(10393), RowText(5109), RowText(10396), RowText(10394), RowText(10395), 1330000, kT,
     S::OnRequest, "LINECOVERAGE", false, true},
    {"BkJoinTables", "{A9FAABA6-2A63-11D3-9F50-00C04F6BC61D}", "frmJoinItems", "BNK_JoinTables", K::Template,
     RowText(3602), RowText(10429), RowText(3623), RowText(10432), RowText(10430), RowText(10431), 1180000, kT,
     S::EventDriven, "INFO", false, true},
    {"BkLineCovToRegions", "{A9FAAB90-2A63-11D3-9F50-00C04F6BC61D}", "FrmArcToRegion", "BNK_LineCovToRegions",
     K::Template, RowText(6552), RowText(10361), RowText(6575), RowText(10364), RowText(10362), RowText(10363), 3430000,
     kT, S::OnRequest, "LINECOVERAGE", false, true},
    {"BkLineCovToRoutes", "{A9FAAB92-2A63-11D3-9F50-00C04F6BC61D}", "FrmArcToRoute", "BNK_LineCovToRoutes", K::Template,
     RowText(4800), RowText(10365), RowText(4824), RowText(10368), RowText(10366), RowText(10367), 1300000, kT,
     S::OnRequest, "LINECOVERAGE", false, true},
    {"BkNewCogoCoverages", "{A9FAAB94-2A63-11D3-9F50-00C04F6BC61D}", "FrmNewCogoCoverages", "BNK_NewCogoCoverages",
     K::Template, RowText(302), RowText(10357), RowText(322), RowText(10360), kNoRowText, RowText(10359), 1190000, kT,
     S::OnRequest, "COVERAGE", false, true},
    {"BkPolyCovToRegions", "{A9FAAB96-2A63-11D3-9F50-00C04F6BC61D}", "FrmPolyToRegion", "BNK_PolyCovToRegions",
     K::Template, RowText(6652), RowText(10369), RowText(6664), RowText(10372), RowText(10370), RowText(10371), 3470000,
     kT, S::OnRequest, "POLYGONCOVERAGE", false, true},
    {"BkProjectWizard", "{A9FAAB98-2A63-11D3-9F50-00C04F6BC61D}", "frmProjectWizard", "BNK_ProjectWizard", K::Template,
     RowText(1401), RowText(10405), RowText(2568), RowText(10408), RowText(10406), RowText(10407), 1200000, kW,
     S::EventDriven, "COVERAGE;GRID", true, true},
    {"BkRedefineItem", "{A9FAABA8-2A63-11D3-9F50-00C04F6BC61D}", "frmRedefineItems", nullptr, K::RedefineItem,
     kNoRowText, kNoRowText, kNoRowText, kNoRowText, kNoRowText, kNoRowText, 0, 0, S::None, "", false, false},
    {"BkRegionToPolyCov", "{A9FAAB9A-2A63-11D3-9F50-00C04F6BC61D}", "FrmRegionToPoly", "BNK_RegionToPolygonCov",
     K::Template, RowText(4900), RowText(10373), RowText(4907), RowText(10376), RowText(10374), RowText(10375), 1310000,
     kT, S::OnRequest, "REGIONCOVERAGE", false, true},
    {"BkRenumberNodes", "{A9FAAB9C-2A63-11D3-9F50-00C04F6BC61D}", "frmRenumberNodes", "BNK_RenumberNodes", K::Template,
     RowText(4502), RowText(10457), RowText(4514), RowText(10460), RowText(10458), RowText(10459), 1240000, kT,
     S::EventDriven, "LINECOVERAGE", false, true},
    {"BkSimplifyBuildings", "{A9FAAB9E-2A63-11D3-9F50-00C04F6BC61D}", "frmBuildingSimplify", "BNK_SimplifyBuildings",
     K::Template, RowText(702), RowText(10397), RowText(720), RowText(10400), RowText(10398), RowText(10399), 1270000,
     kT, S::OnRequest, "POLYGONCOVERAGE", false, true},
    {"BkTransform", "{A9FAABA0-2A63-11D3-9F50-00C04F6BC61D}", "frmTransform", "BNK_Transform", K::Template,
     RowText(2802), RowText(10409), RowText(2817), RowText(10412), RowText(10410), RowText(10411), 1260000, kT,
     S::OnRequest, "COVERAGE", false, true},
    {"BkUpdateIDs", "{A9FAABA2-2A63-11D3-9F50-00C04F6BC61D}", "frmIDEdit", "BNK_UpdateIDs", K::Template, RowText(3802),
     RowText(10433), RowText(3812), RowText(10436), RowText(10434), RowText(10435), 1160000, kT, S::OnRequest,
     "COVERAGE", false, true},
};

// Found through FindHelpTopic by class name; the BkHelpGeodatabase row carries no texts and a zero
// number.
const HelpTopicSpec kHelpTopics[] = {
    {"BkHelpAggregate", "{EE28AA5D-229E-11D4-9FE2-00C04F6BC61D}", RowText(10481), RowText(10482), RowText(10344),
     4040001},
    {"BkHelpCOGO", "{EE28AA5F-229E-11D4-9FE2-00C04F6BC61D}", RowText(10469), RowText(10470), RowText(10348), 4060001},
    {"BkHelpCompositeFeatures", "{EE28AA6B-229E-11D4-9FE2-00C04F6BC61D}", RowText(10471), RowText(10472),
     RowText(10364), 4060008},
    {"BkHelpDataManagement", "{2E2AAE1F-24F8-11D4-9FE6-00C04F6BC61D}", RowText(10483), RowText(10484), RowText(10485),
     4060000},
    {"BkHelpGeneralization", "{EE28AA61-229E-11D4-9FE2-00C04F6BC61D}", RowText(10473), RowText(10474), RowText(10380),
     4060006},
    {"BkHelpGeodatabase", "{EE28AA63-229E-11D4-9FE2-00C04F6BC61D}", kNoRowText, kNoRowText, kNoRowText, 0},
    {"BkHelpLinearReferencing", "{5936761B-060B-11D6-82FD-00B0D0787ACA}", RowText(10491), RowText(10492),
     RowText(10493), 4060010},
    {"BkHelpMyTools", "{88749175-8CD3-11D4-80C8-00A0C97335BF}", RowText(10489), RowText(10490), RowText(10468),
     4070000},
    {"BkHelpProjections", "{EE28AA65-229E-11D4-9FE2-00C04F6BC61D}", RowText(10475), RowText(10476), RowText(10404),
     4060007},
    {"BkHelpTables", "{EE28AA67-229E-11D4-9FE2-00C04F6BC61D}", RowText(10477), RowText(10478), RowText(10420), 4060004},
    {"BkHelpTopology", "{EE28AA69-229E-11D4-9FE2-00C04F6BC61D}", RowText(10479), RowText(10480), RowText(10440),
     4060005},
};

// The interpreter's command words of each tool (EngineWords), separated by ";".
struct ToolWords {
  // Compared with ToolSpec::className using SameText.
  const char* className;
  // Words separated by ";"; empty text gives a tool no words.
  const char* words;
};
// Every class in kTools has a row here. Several tools share a word ("tables" serves
// BkAddFromAscii, BkDefineTable and BkRedefineItem), and BkAppendWizard has two.
const ToolWords kToolWords[] = {
    {"BkAddCogoItems", "addcogoatt"},      {"BkAddFromAscii", "tables"},        {"BkAddXY", "addxy"},
    {"BkAdjust", "adjust"},                {"BkAppendWizard", "append;mapjoin"}, {"BkBuild", "build"},
    {"BkCalculateCogoAttributes", "arccogo"}, {"BkCalculateLegalArea", "lotarea"},
    {"BkCentroidLabels", "centroidlabels"}, {"BkClean", "clean"},               {"BkCleanRegions", "regionclean"},
    {"BkCopyItems", "pullitems"},          {"BkCreateCenterlines", "centerline"}, {"BkCreatePolygonLabels", "createlabels"},
    {"BkDefineProjection", ""},            {"BkDefineTable", "tables"},         {"BkDeleteFeatureClass", "dropfeatures"},
    {"BkDissolve", "dissolve"},            {"BkDissolveRegions", "regiondissolve"}, {"BkExecuteVmac", ""},
    {"BkFindBuildingConflicts", "findconflicts"}, {"BkGeneralizeLines", "generalize"}, {"BkJoinTables", "joinitem"},
    {"BkLineCovToRegions", "regionclass"}, {"BkLineCovToRoutes", "arcroute"},   {"BkNewCogoCoverages", "createcogo"},
    {"BkPolyCovToRegions", "polyregion"},  {"BkProjectWizard", "project"},      {"BkRedefineItem", "tables"},
    {"BkRegionToPolyCov", "regionpoly"},   {"BkRenumberNodes", "renode"},       {"BkSimplifyBuildings", "buildingsimplify"},
    {"BkTransform", "transform"},          {"BkUpdateIDs", "idedit"},
};

}  // namespace

// The span views the static array itself, so it and any pointer taken from it stay valid for the
// program's life.
std::span<const ToolSpec> ToolTable() { return kTools; }
std::span<const HelpTopicSpec> HelpTopicTable() { return kHelpTopics; }

// Linear scan: the first row that matches wins, and null means no tool has that class name.
const ToolSpec* FindTool(std::string_view className) {
  for (const auto& tool : kTools)
    if (detail::SameText(tool.className, className)) return &tool;
  return nullptr;
}

// A row with empty words and a class with no row both give an empty vector.
std::vector<std::string> EngineWords(const ToolSpec& tool) {
  for (const auto& entry : kToolWords) {
    if (!detail::SameText(entry.className, tool.className)) continue;
    std::vector<std::string> words;
    std::string_view rest = entry.words;
    while (!rest.empty()) {
      // Trace for "append;mapjoin": the cut at 6 yields "append" and leaves "mapjoin"; find then
      // returns npos, substr takes the whole rest, and rest becomes empty, so the loop ends. A
      // trailing ";" adds no empty word.
      const size_t cut = rest.find(';');
      words.emplace_back(rest.substr(0, cut));
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return words;
  }
  return {};
}

// Same linear scan as FindTool, over the help topics.
const HelpTopicSpec* FindHelpTopic(std::string_view className) {
  for (const auto& topic : kHelpTopics)
    if (detail::SameText(topic.className, className)) return &topic;
  return nullptr;
}

}  // namespace bkedit
