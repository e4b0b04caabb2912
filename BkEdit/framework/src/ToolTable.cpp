#include "bkedit/framework/ToolTable.h"

#include "TextUtil.h"

namespace bkedit {

namespace {

using K = ToolKind;
using S = SelectionTest;
constexpr int32_t kT = kToolPicture;
constexpr int32_t kW = kWizardPicture;

const ToolSpec kTools[] = {
    {"BkAddCogoItems", "{A9FAAB6A-2A63-11D3-9F50-00C04F6BC61D}", "FrmAddCogoItems", "BNK_AddCogoItems",
     K::Template, 82, 10345, 90, 10348, 0, 10347, 1090000, kT, S::OnRequest, "LINECOVERAGE", false, true},
    {"BkAddFromAscii", "{A9FAAB6C-2A63-11D3-9F50-00C04F6BC61D}", "frmAddFromAscii", "BNK_AddFromAscii",
     K::Template, 2902, 10417, 2912, 10420, 10418, 10419, 1020000, kT, S::OnRequest, "INFO", false, true},
    {"BkAddXY", "{AF330AE9-3020-11D4-9FEF-00C04F6BC61D}", "frmAddxy", "BNK_ADDXY",
     K::Template, 91, 100, 100, 10486, 10488, 10487, 1360000, kT, S::EventDriven, "COVERAGE", false, true},
    {"BkAdjust", "{EE28AA59-229E-11D4-9FE2-00C04F6BC61D}", "frmAdjust", "BNK_Adjust",
     K::Template, 5300, 10413, 10413, 10416, 10414, 10415, 1340000, kT, S::OnRequest, "COVERAGE;GRID", false, true},
    {"BkAppendWizard", "{A9FAAB6E-2A63-11D3-9F50-00C04F6BC61D}", "frmMapJoinWiz", "BNK_AppendWizard",
     K::Template, 2, 10341, 62, 10344, 10342, 10343, 2320000, kW, S::EventDriven, "COVERAGE", false, true},
    {"BkBuild", "{A9FAAB70-2A63-11D3-9F50-00C04F6BC61D}", "frmBuild", "BNK_Build",
     K::Template, 3902, 10437, 3912, 10440, 10438, 10439, 1040000, kT, S::EventDriven, "COVERAGE", false, true},
    {"BkCalculateCogoAttributes", "{A9FAAB72-2A63-11D3-9F50-00C04F6BC61D}", "FrmCreateCogoCovers",
     "BNK_CalculateCogoAttributes", K::Template, 102, 10349, 124, 10352, 10350, 10351, 1050000, kT,
     S::OnRequest, "LINECOVERAGE", false, true},
    {"BkCalculateLegalArea", "{A9FAAB74-2A63-11D3-9F50-00C04F6BC61D}", "FrmCalculateLegal",
     "BNK_CalculateLegalArea", K::Template, 202, 10353, 221, 10356, 0, 10355, 1060000, kT, S::OnRequest,
     "COVERAGE", false, true},
    {"BkCentroidLabels", "{A9FAAB76-2A63-11D3-9F50-00C04F6BC61D}", "frmCentroidLabels", "BNK_CentroidLabels",
     K::Template, 4002, 10441, 4014, 10444, 10442, 10443, 1070000, kT, S::OnRequest, "POLYGONCOVERAGE", false,
     true},
    {"BkClean", "{A9FAAB78-2A63-11D3-9F50-00C04F6BC61D}", "frmClean", "BNK_Clean",
     K::Template, 4102, 10445, 4120, 10448, 10446, 10447, 1080000, kT, S::EventDriven,
     "LINECOVERAGE;POLYGONCOVERAGE;NONTOPOLINECOVERAGE;NONTOPOPOLYGONCOVERAGE", false, true},
    {"BkCleanRegions", "{A9FAAB7A-2A63-11D3-9F50-00C04F6BC61D}", "FrmRegionClean", "BNK_CleanRegions",
     K::Template, 4202, 10449, 4219, 10452, 10450, 10451, 1230000, kT, S::OnRequest, "REGIONCOVERAGE", false,
     true},
    {"BkCopyItems", "{A9FAAB7C-2A63-11D3-9F50-00C04F6BC61D}", "frmExtractItems", "BNK_CopyItems",
     K::Template, 3202, 10421, 3215, 10424, 10422, 10423, 1100000, kT, S::OnRequest, "INFO", false, true},
    {"BkCreateCenterlines", "{A9FAAB7E-2A63-11D3-9F50-00C04F6BC61D}", "frmCenterlines",
     "BNK_CreateCenterLines", K::Template, 402, 10377, 416, 10380, 10378, 10379, 1280000, kT, S::OnRequest,
     "LINECOVERAGE", false, true},
    {"BkCreatePolygonLabels", "{A9FAAB80-2A63-11D3-9F50-00C04F6BC61D}", "frmCreateLabels",
     "BNK_CreatePolygonLayers", K::Template, 4302, 10453, 4312, 10456, 10454, 10455, 1110000, kT,
     S::OnRequest, "POLYGONCOVERAGE", false, true},
    {"BkDefineProjection", "{A9FAAB82-2A63-11D3-9F50-00C04F6BC61D}", "frmProjectDefine",
     "BNK_DefineProjection", K::DefineProjection, 901, 10401, 2760, 10404, 10402, 10403, 1130000, kW,
     S::OnRequest, "COVERAGE;GRID;TIN", true, true},
    {"BkDefineTable", "{A9FAAB84-2A63-11D3-9F50-00C04F6BC61D}", "frmDefineTable", "BNK_DefineTable",
     K::Template, 3302, 10425, 3327, 10428, 10426, 10427, 1140000, kT, S::OnRequest, "FOLDER", false, true},
    {"BkDeleteFeatureClass", "{A9FAAB86-2A63-11D3-9F50-00C04F6BC61D}", "frmDropFeatures",
     "BNK_DeleteFeatureClass", K::DeleteFeatureClass, 0, 0, 0, 0, 0, 0, 1120000, kT, S::OnRequest, "COVERAGE",
     false, false},
    {"BkDissolve", "{A9FAAB88-2A63-11D3-9F50-00C04F6BC61D}", "frmDissolve", "BNK_Dissolve",
     K::Template, 502, 10381, 519, 10384, 10382, 10383, 2050000, kT, S::OnRequest,
     "LINECOVERAGE;POLYGONCOVERAGE", false, true},
    {"BkDissolveRegions", "{A9FAAB8A-2A63-11D3-9F50-00C04F6BC61D}", "frmRegionDissolve",
     "BNK_DissolveRegions", K::Template, 602, 10385, 619, 10388, 10386, 10387, 2170000, kT, S::OnRequest,
     "POLYGONCOVERAGE", false, true},
    {"BkExecuteVmac", "{A9FAABA4-2A63-11D3-9F50-00C04F6BC61D}", "frmVmac", nullptr,
     K::ExecuteVmac, 4700, 10465, 0, 10468, 10466, 10467, 4130000, kT, S::None, "", false, true},
    {"BkFindBuildingConflicts", "{A9FAAB8C-2A63-11D3-9F50-00C04F6BC61D}", "FrmFindConflicts",
     "BNK_FindBuildingConflicts", K::Template, 5000, 10389, 5008, 10392, 10390, 10391, 1320000, kT,
     S::OnRequest, "REGIONCOVERAGE", false, true},
    {"BkGeneralizeLines", "{A9FAAB8E-2A63-11D3-9F50-00C04F6BC61D}", "frmGeneralize", "BNK_GeneralizeLines",
     K::Template, 5100, 10393, 5109, 10396, 10394, 10395, 1330000, kT, S::OnRequest, "LINECOVERAGE", false,
     true},
    {"BkJoinTables", "{A9FAABA6-2A63-11D3-9F50-00C04F6BC61D}", "frmJoinItems", "BNK_JoinTables",
     K::Template, 3602, 10429, 3623, 10432, 10430, 10431, 1180000, kT, S::EventDriven, "INFO", false, true},
    {"BkLineCovToRegions", "{A9FAAB90-2A63-11D3-9F50-00C04F6BC61D}", "FrmArcToRegion",
     "BNK_LineCovToRegions", K::Template, 6552, 10361, 6575, 10364, 10362, 10363, 3430000, kT, S::OnRequest,
     "LINECOVERAGE", false, true},
    {"BkLineCovToRoutes", "{A9FAAB92-2A63-11D3-9F50-00C04F6BC61D}", "FrmArcToRoute", "BNK_LineCovToRoutes",
     K::Template, 4800, 10365, 4824, 10368, 10366, 10367, 1300000, kT, S::OnRequest, "LINECOVERAGE", false,
     true},
    {"BkNewCogoCoverages", "{A9FAAB94-2A63-11D3-9F50-00C04F6BC61D}", "FrmNewCogoCoverages",
     "BNK_NewCogoCoverages", K::Template, 302, 10357, 322, 10360, 0, 10359, 1190000, kT, S::OnRequest,
     "COVERAGE", false, true},
    {"BkPolyCovToRegions", "{A9FAAB96-2A63-11D3-9F50-00C04F6BC61D}", "FrmPolyToRegion",
     "BNK_PolyCovToRegions", K::Template, 6652, 10369, 6664, 10372, 10370, 10371, 3470000, kT, S::OnRequest,
     "POLYGONCOVERAGE", false, true},
    {"BkProjectWizard", "{A9FAAB98-2A63-11D3-9F50-00C04F6BC61D}", "frmProjectWizard", "BNK_ProjectWizard",
     K::Template, 1401, 10405, 2568, 10408, 10406, 10407, 1200000, kW, S::EventDriven, "COVERAGE;GRID", true,
     true},
    {"BkRedefineItem", "{A9FAABA8-2A63-11D3-9F50-00C04F6BC61D}", "frmRedefineItems", nullptr,
     K::RedefineItem, 0, 0, 0, 0, 0, 0, 0, 0, S::None, "", false, false},
    {"BkRegionToPolyCov", "{A9FAAB9A-2A63-11D3-9F50-00C04F6BC61D}", "FrmRegionToPoly",
     "BNK_RegionToPolygonCov", K::Template, 4900, 10373, 4907, 10376, 10374, 10375, 1310000, kT,
     S::OnRequest, "REGIONCOVERAGE", false, true},
    {"BkRenumberNodes", "{A9FAAB9C-2A63-11D3-9F50-00C04F6BC61D}", "frmRenumberNodes", "BNK_RenumberNodes",
     K::Template, 4502, 10457, 4514, 10460, 10458, 10459, 1240000, kT, S::EventDriven, "LINECOVERAGE", false,
     true},
    {"BkSimplifyBuildings", "{A9FAAB9E-2A63-11D3-9F50-00C04F6BC61D}", "frmBuildingSimplify",
     "BNK_SimplifyBuildings", K::Template, 702, 10397, 720, 10400, 10398, 10399, 1270000, kT, S::OnRequest,
     "POLYGONCOVERAGE", false, true},
    {"BkTransform", "{A9FAABA0-2A63-11D3-9F50-00C04F6BC61D}", "frmTransform", "BNK_Transform",
     K::Template, 2802, 10409, 2817, 10412, 10410, 10411, 1260000, kT, S::OnRequest, "COVERAGE", false, true},
    {"BkUpdateIDs", "{A9FAABA2-2A63-11D3-9F50-00C04F6BC61D}", "frmIDEdit", "BNK_UpdateIDs",
     K::Template, 3802, 10433, 3812, 10436, 10434, 10435, 1160000, kT, S::OnRequest, "COVERAGE", false, true},
};

const HelpTopicSpec kHelpTopics[] = {
    {"BkHelpAggregate", "{EE28AA5D-229E-11D4-9FE2-00C04F6BC61D}", 10481, 10482, 10344, 4040001},
    {"BkHelpCOGO", "{EE28AA5F-229E-11D4-9FE2-00C04F6BC61D}", 10469, 10470, 10348, 4060001},
    {"BkHelpCompositeFeatures", "{EE28AA6B-229E-11D4-9FE2-00C04F6BC61D}", 10471, 10472, 10364, 4060008},
    {"BkHelpDataManagement", "{2E2AAE1F-24F8-11D4-9FE6-00C04F6BC61D}", 10483, 10484, 10485, 4060000},
    {"BkHelpGeneralization", "{EE28AA61-229E-11D4-9FE2-00C04F6BC61D}", 10473, 10474, 10380, 4060006},
    {"BkHelpGeodatabase", "{EE28AA63-229E-11D4-9FE2-00C04F6BC61D}", 0, 0, 0, 0},
    {"BkHelpLinearReferencing", "{5936761B-060B-11D6-82FD-00B0D0787ACA}", 10491, 10492, 10493, 4060010},
    {"BkHelpMyTools", "{88749175-8CD3-11D4-80C8-00A0C97335BF}", 10489, 10490, 10468, 4070000},
    {"BkHelpProjections", "{EE28AA65-229E-11D4-9FE2-00C04F6BC61D}", 10475, 10476, 10404, 4060007},
    {"BkHelpTables", "{EE28AA67-229E-11D4-9FE2-00C04F6BC61D}", 10477, 10478, 10420, 4060004},
    {"BkHelpTopology", "{EE28AA69-229E-11D4-9FE2-00C04F6BC61D}", 10479, 10480, 10440, 4060005},
};

}  // namespace

std::span<const ToolSpec> ToolTable() { return kTools; }
std::span<const HelpTopicSpec> HelpTopicTable() { return kHelpTopics; }

const ToolSpec* FindTool(std::string_view className) {
  for (const auto& tool : kTools)
    if (detail::SameText(tool.className, className)) return &tool;
  return nullptr;
}

const HelpTopicSpec* FindHelpTopic(std::string_view className) {
  for (const auto& topic : kHelpTopics)
    if (detail::SameText(topic.className, className)) return &topic;
  return nullptr;
}

}  // namespace bkedit
