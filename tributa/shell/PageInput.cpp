#include "shell/PageInput.h"

#include <cmath>
#include <limits>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"
#include "platform/files/FileSystemObject.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"
#include "shell/WorkDatasets.h"

namespace tributa {

void FocusIfPossible(platform::ui::Control& control) {
  try {
    control.SetFocus();
  } catch (const platform::rt::RuntimeError&) {
    // A control that cannot take the focus now (hidden or disabled) is left without it.
  }
}

void SetPointer(int pointer) { platform::ui::Screen().SetMousePointer(pointer); }

std::optional<std::string> NotANumberProblem(const std::string& field, const std::string& text) {
  if (platform::rt::Trim(text).empty() || platform::rt::ReadTypedNumber(text)) return std::nullopt;
  return field + ": \"" + text + "\" is not a number. Type digits, with \"" +
         std::string(1, platform::rt::CurrentLocale().decimalSeparator) +
         "\" before the decimals and no group separators.";
}

std::optional<std::string> FourByteProblem(const std::string& field, const std::string& text) {
  const auto value = platform::rt::ReadTypedNumber(text);
  if (!value || std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return field + ": \"" + text + "\" is more than the table can hold (a 4-byte number, at most " + ShownNumber("3.4") +
         "E+38).";
}

std::string ShownNumber(std::string_view text) {
  std::string shown(text);
  const char separator = platform::rt::CurrentLocale().decimalSeparator;
  const std::size_t point = shown.find('.');
  if (separator == '.' || point == std::string::npos) return shown;
  // Blanks around, a sign, digits and one point: nothing else.
  std::size_t i = shown.find_first_not_of(' ');
  const std::size_t end = shown.find_last_not_of(' ') + 1;
  if (i < end && (shown[i] == '-' || shown[i] == '+')) ++i;
  bool digits = false;
  for (; i < end; ++i) {
    if (shown[i] >= '0' && shown[i] <= '9') {
      digits = true;
    } else if (i != point) {
      return shown;
    }
  }
  if (digits) shown[point] = separator;
  return shown;
}

std::optional<double> FourDigitYear(const std::string& text) {
  auto value = platform::rt::ReadTypedNumber(text);
  if (value && *value > 999 && *value < 10000) return value;
  return std::nullopt;
}

std::vector<RunDataset> OwnItems(const std::string& cover) {
  std::vector<RunDataset> items;
  const std::string role = "an item the layer " + cover + " holds for itself";
  for (const char* item : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "AREA", "PERIMETER"})
    items.push_back({item, role, DatasetKind::Item});
  if (!cover.empty()) {
    items.push_back({cover + "#", role, DatasetKind::Item});
    items.push_back({cover + "-ID", role, DatasetKind::Item});
  }
  return items;
}

namespace {

// Names as a person typed them: blanks around and the case of letters do not count.
bool SameTypedName(const std::string& a, const std::string& b) {
  return platform::rt::StrComp(platform::rt::Trim(a), platform::rt::Trim(b), true) == 0;
}

constexpr const char* kFeatureTables[] = {"aat", "pat", "nat", "bnd", "tic", "vat", "sta"};

}  // namespace

std::optional<std::string> NameOfRunDataset(const std::string& field, const std::string& name,
                                            const std::vector<RunDataset>& datasets, DatasetKind kind) {
  const std::string typed = platform::rt::Trim(name);
  if (typed.empty()) return std::nullopt;
  for (const RunDataset& dataset : datasets) {
    if (dataset.name.empty()) continue;
    if (dataset.kind == kind && SameTypedName(typed, dataset.name)) return field + ": \"" + name + "\" is " + dataset.role + ".";
    if (kind == DatasetKind::Table && dataset.kind == DatasetKind::Layer) {
      for (const char* table : kFeatureTables) {
        if (SameTypedName(typed, platform::rt::Trim(dataset.name) + "." + table))
          return field + ": \"" + name + "\" is the attribute table of " + dataset.role + ".";
      }
    }
  }
  if (kind == DatasetKind::Table && IsWorkTable(typed))
    return field + ": \"" + name + "\" is a work table of the program, which it writes over and deletes.";
  if (kind == DatasetKind::Layer && SameTypedName(typed, "info"))
    return field + ": \"" + name + "\" is the folder of the data directory's INFO tables; no layer can take its name.";
  if (kind == DatasetKind::Layer && IsWorkCoverage(typed))
    return field + ": \"" + name + "\" is a work layer of the program, which it writes over.";
  if (kind == DatasetKind::Table) {
    const std::string lower = platform::rt::LCase(typed);
    for (const char* table : kFeatureTables) {
      const std::string end = std::string(".") + table;
      if (lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0)
        return field + ": \"" + name + "\" names the attribute table of a layer, which a run would write over.";
    }
  }
  return std::nullopt;
}

bool MayReplaceFile(const std::string& file) {
  const std::string path = DataDir + "\\" + file;
  for (const std::string& written : WrittenFiles)
    if (SameTypedName(written, path)) return true;
  bool exists = false;
  try {
    exists = platform::files::FileSystemObject().FileExists(path);
  } catch (const platform::rt::RuntimeError&) {
    // A path the file system cannot look at: the run's own write will say so.
  }
  if (exists && platform::ui::MsgBox("The file " + path + " exists already. This run writes its results into it: "
                                         "replace it?",
                                     platform::ui::vbYesNo + platform::ui::vbQuestion,
                                     kProgramTitle) != platform::ui::vbYes)
    return false;
  WrittenFiles.push_back(path);
  return true;
}

}  // namespace tributa
