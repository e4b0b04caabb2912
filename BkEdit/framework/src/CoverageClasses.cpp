/*
 * Reads a coverage's feature classes through the host GIS names, turns them into short entries,
 * and keeps those that a semicolon-separated filter asks for; it also reads stored coverage
 * tolerances. A coverage comes as a path or as a name object, and NameOf turns either into a name
 * or into nothing. A path is split into its parent folder, opened as a coverage workspace, and its
 * leaf, named as a feature dataset.
 */
#include "bkedit/framework/CoverageClasses.h"

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/GisData.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Lists.h"

namespace bkedit {

namespace host = platform::host;
using platform::com::IDispatch;
using platform::com::Ptr;

namespace {

Ptr<IDispatch> CoverageNameOfPath(std::string_view path) {
  return host::MakeDatasetName(GetLeafName(path), host::kDatasetFeatureDataset,
                               host::MakeWorkspaceName(GetParentPath(path), host::kCoverageWorkspaceFactory));
}

void RefuseReference() {
  platform::ui::MsgBox(
      GetString(texts::kInvalidInputToIdentifyCovFCs) + "\r\n" + GetString(texts::kYouMustSpecifyEitherA),
      platform::ui::vbExclamation + platform::ui::vbMsgBoxSetForeground, GetString(texts::kHelpButton));
}

// The coverage name of a reference; nothing (after the message for an object
// that is no dataset name) when there is none to open.
Ptr<IDispatch> NameOf(const CoverageRef& coverage) {
  // A blank path gives nothing without a message; only an object that is neither kind of name is
  // refused aloud.
  if (auto text = std::get_if<std::string>(&coverage)) {
    if (detail::IsEmptyOrSpaces(*text)) return {};
    return CoverageNameOfPath(*text);
  }
  auto object = std::get<Ptr<IDispatch>>(coverage);
  if (!object.As<host::IDatasetName>() && !object.As<host::IName>()) {
    RefuseReference();
    return {};
  }
  return object;
}

// From("region.abc", 8) gives "abc". A position of 0 wraps past the size through the unsigned
// subtraction and, like any position past the end, gives an empty string.
std::string From(const std::string& text, size_t position) {  // 1-based, as Mid
  return position - 1 < text.size() ? text.substr(position - 1) : std::string();
}

}  // namespace

// Answers 0 when the reference names nothing and raises a type mismatch when the name is no
// feature dataset; otherwise it returns the number of entries chosen. With firstOnly only
// firstEntry is written and the combo is left untouched.
int32_t IdentifyCovFCs(const CoverageRef& coverage, platform::ui::ComboBox* combo, std::string_view filterView,
                       bool firstOnly, std::string& firstEntry) {
  auto name = NameOf(coverage);
  if (!name) return 0;
  auto dataset = name.As<host::IFeatureDatasetName>();
  if (!dataset) platform::rt::Raise(platform::rt::kTypeMismatch, "IdentifyCovFCs");
  auto classes = dataset->get_FeatureClassNames().As<host::IEnumName>();
  const std::string filter(filterView);
  auto has = [&](std::string_view word) { return detail::IContains(filter, word); };

  std::vector<std::string> entries;
  // These flags note which kinds exist, for the Net and Geometry entries after the loop; arcTopo
  // and polyTopo come only from the plain line and poly branches with topology.
  bool point = false, arc = false, polygon = false, annotation = false, arcTopo = false, polyTopo = false;
  for (auto fc = classes->Next(); fc; fc = classes->Next()) {
    auto cov = fc.As<host::ICoverageFeatureClassName>();
    if (!cov) continue;
    std::string text = fc.As<host::IDatasetName>()->get_Name();
    switch (cov->get_FeatureClassType()) {
      case host::kCoveragePoint:
        point = true;
        if (has("preliminarypoint") || (has("point") && cov->get_Topology())) entries.push_back("Point");
        break;
      case host::kCoverageArc:
        arc = true;
        if (has("preliminaryline")) entries.push_back("Line");
        else if (has("line") && cov->get_Topology()) entries.push_back("Line"), arcTopo = true;
        break;
      case host::kCoveragePolygon:
        polygon = true;
        if (has("preliminarypoly")) entries.push_back("Poly");
        else if (has("poly") && cov->get_Topology()) entries.push_back("Poly"), polyTopo = true;
        break;
      case host::kCoverageNode:
        if (has("node")) entries.push_back("Node");
        break;
      case host::kCoverageLink:
        if (has("link")) entries.push_back("Link");
        break;
      case host::kCoverageRegion:
        // Prefixes are dropped by position: "region." has seven characters, so "region.soils"
        // becomes "Region.soils". Route and section drop their six and eight characters the same
        // way.
        if (has("region")) entries.push_back("Region." + From(text, 8));
        break;
      case host::kCoverageRoute:
        if (has("route")) entries.push_back("Route." + From(text, 7));
        break;
      case host::kCoverageAnnotation:
        if (has("Annotable")) {
          // From(text, 11) keeps the dot, so "annotation.xyz" gives "Annotation.xyz"; under
          // Annotable only a dotted class with topology counts.
          if (text.find('.') != std::string::npos && cov->get_Topology()) entries.push_back("Annotation" + From(text, 11));
        } else if (has("anno")) {
          entries.push_back(text.find('.') == std::string::npos ? std::string("Anno") : "Anno" + From(text, 11));
        }
        annotation = true;
        break;
      case host::kCoverageSection:
        if (has("section")) entries.push_back("Section." + From(text, 9));
        break;
      default: break;
    }
  }
  if (has("net") && arcTopo && polyTopo) entries.push_back(GetString(texts::kNet));
  if (has("geometry") && (point || arc || polygon || annotation)) entries.push_back("Geometry");

  std::vector<std::string> chosen;
  // Each filter word, in filter order, appends every entry it matches. The result therefore
  // follows the filter rather than the classes, and an entry matched by two words appears twice.
  for (int i = 1, n = ListCount(filter, ";"); i <= n; ++i) {
    std::string word = ListItem(filter, i, ";");
    // Drops the first eleven characters, the length of "preliminary", so "preliminarypoint" is
    // matched as "point".
    if (detail::IContains(word, "preliminary")) word = word.substr(11);
    if (detail::IContains(word, "Annotable")) word = "annotation.";
    for (const auto& entry : entries) {
      // An entry holding " & " is picked only where the word is followed by "(".
      bool pick = entry.find(" & ") != std::string::npos ? detail::IContains(entry, word + "(")
                                                          : detail::IContains(entry, word);
      if (pick) chosen.push_back(entry);
    }
  }
  if (firstOnly) {
    firstEntry = chosen.empty() ? std::string() : chosen.front();
  } else if (combo) {
    combo->Clear();
    for (const auto& entry : chosen) combo->AddItem(entry);
    if (combo->ListCount() > 0) combo->SetListIndex(0);
  }
  return static_cast<int32_t>(chosen.size());
}

// Returns nothing for a blank path and an empty list when no class matches. Outside "annotation" a
// name needs a dot; for "annotation", names holding "region." or "route." are left out. Each entry
// is the prefix plus the name from its (prefix size + 1)th character, so prefix "route" and
// "route.x" give "route.x".
std::optional<std::vector<std::string>> GetCoverageFeatureClasses(std::string_view path, std::string_view prefix) {
  if (detail::IsEmptyOrSpaces(path)) return std::nullopt;
  std::vector<std::string> result;
  auto classes = CoverageNameOfPath(path).As<host::IFeatureDatasetName>()->get_FeatureClassNames().As<host::IEnumName>();
  classes->Reset();
  for (auto fc = classes->Next(); fc; fc = classes->Next()) {
    std::string name = fc.As<host::IDatasetName>()->get_Name();
    size_t at = name.find(prefix);
    if (at == std::string::npos) continue;
    bool take = prefix != "annotation" ? name.find('.') != std::string::npos
                                       : name.find("region.") == std::string::npos && name.find("route.") == std::string::npos;
    if (take) result.push_back(std::string(prefix) + From(name, prefix.size() + 1));
  }
  return result;
}

double GetCoverageTolerance(const CoverageRef& coverage, StoredTolerance tolerance) {
  auto name = NameOf(coverage);
  if (!name) return 0;
  // The GIS library reads a tolerance by its number.
  return host::gis::OpenCoverageName(name).Tolerance(CodeOf(tolerance));
}

// Both empty gives 0, one empty gives the other's tolerance, and both set gives the smaller.
double GetSmallerFuzzyTolerance(std::string_view first, std::string_view second) {
  if (first.empty() && second.empty()) return 0;
  double a = first.empty() ? 0 : GetCoverageTolerance(std::string(first), StoredTolerance::Fuzzy);
  double b = second.empty() ? 0 : GetCoverageTolerance(std::string(second), StoredTolerance::Fuzzy);
  if (!first.empty() && !second.empty()) return a > b ? b : a;
  return first.empty() ? b : a;
}

// Appends to what the collection already holds; a blank text adds nothing.
void SplitToCollection(std::string_view text, std::vector<std::string>& collection) {
  if (detail::IsEmptyOrSpaces(text)) return;
  for (int i = 1, n = ListCount(text, ";"); i <= n; ++i) collection.push_back(ListItem(text, i, ";"));
}

}  // namespace bkedit
