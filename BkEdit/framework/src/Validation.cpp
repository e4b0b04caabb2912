#include "bkedit/framework/Validation.h"

#include <cctype>
#include <exception>

#include "ValidationField.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

using detail::ValidatedField;

namespace detail {

void ShowWarning(const std::string& prompt) {
  platform::ui::MsgBox(prompt, platform::ui::vbOKOnly + platform::ui::vbExclamation + platform::ui::vbMsgBoxSetForeground,
                       GetString(kTextBenchkitWarning));
}

}  // namespace detail

namespace {

std::string T(int32_t number) { return GetString(number); }

bool BeginsWithDigit(std::string_view text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()));
}

std::string LeafOf(std::string_view entry) { return ListItem(entry, ListCount(entry, "\\"), "\\"); }

// The parent folder, or "" when the entry has none.
std::string ParentOf(std::string_view entry) {
  try {
    return GetParentPath(entry);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

void ShowValidationError(int32_t code, std::string_view nameView, std::string_view extension) {
  std::string name(nameView);
  std::string detailText;
  switch (code) {
    case 1: detailText = name + T(23704); break;
    case 2: detailText = T(26019); break;
    case 3: detailText = T(26006) + name + "."; break;
    case 4: detailText = T(26020) + name + T(26039); break;
    case 5: detailText = T(26021) + name + T(26039); break;
    case 6: detailText = "Path " + name + T(23704); break;
    case 7: detailText = T(26022); break;
    case 8: detailText = T(26023); break;
    case 9: detailText = T(26024) + std::string(extension) + T(26025); break;
    case 10: detailText = T(26026); break;
    case 11: detailText = T(26027) + name + T(26039); break;
    case 12: detailText = T(26028); break;
    case 13: detailText = T(26029); break;
    case 14: detailText = T(26030); break;
    case 15: detailText = T(26031); break;
    case 16: detailText = T(26032); break;
    case 17: detailText = T(26033); break;
    case 18: detailText = T(26034); break;
    case 19: detailText = T(26036); break;
    case 20: detailText = T(26058) + name + T(26039); break;
    case 21: detailText = T(26059) + name + T(26039); break;
    default: return;
  }
  detail::ShowWarning(T(26035) + "\r\n" + detailText);
}

bool CheckNameCharacters(std::string_view name) {
  static const std::string_view forbidden[] = {":", ";", "'", ",", "|", "\"", "]", "[", "{", "}", "!", "@", "#",
                                               "$", "%", "^", "&", "*", "(", ")", "<", ">", "?", "+", "-", "="};
  for (auto c : forbidden) {
    if (name.find(c) == std::string_view::npos) continue;
    std::string shown = c == "\"" ? "quotation mark" : std::string(c);
    detail::ShowWarning(T(26013) + "\r\n" + T(26018) + "'" + shown + "'.");
    return true;
  }
  return false;
}

std::string ResolveDefaultPath(std::string_view name, int32_t which) {
  std::string path = which == 1 ? GetInputPath() : GetOutputPath();
  if (path.empty()) return std::string(name);
  if (path.front() != '\\') path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  if (path.back() != '\\') path += '\\';
  return path + std::string(name);
}

// --- Output validators.

namespace {

enum class OutputKind { Coverage, Table, File, Workspace };

// The folders of a path follow the interpreter's rules for folder names, as
// the run checks them: a folder "C:\böden" is refused where it is typed, in
// words that name the character, not first at OK. A message when not.
bool FolderNameChecked(const std::string& entry) {
  const std::size_t cut = entry.rfind('\\');
  if (cut == std::string::npos || cut == 0) return true;
  if (auto why = vmacnames::CheckFolderPath("Folder", entry.substr(0, cut))) {
    detail::ShowWarning(T(26035) + "\r\n" + *why);
    return false;
  }
  return true;
}

struct OutputCheck {
  OutputKind kind;
  int32_t mode = 2;
  std::string_view extension = {};
  long windowHandle = 0;
  bool allowNoInfo = false;
};

bool ValidateOutput(ValidatedField& field, std::string_view fallbackView, OutputCheck check) {
  const std::string fallback(fallbackView);
  const bool cells = field.IsCells();
  const bool dataset = check.kind == OutputKind::Coverage || check.kind == OutputKind::Table;
  if (dataset && check.mode == 0) check.mode = 2;
  std::optional<std::string> taken = field.Entry(fallback);
  if (!taken) return false;
  std::string entry = *taken;
  auto refuse = [&](int32_t code, const std::string& name) {
    ShowValidationError(code, name, check.extension);
    field.Restore(fallback);
    return false;
  };
  auto refuseNamed = [&] {  // after CheckNameCharacters has shown its message
    field.Restore(fallback);
    return false;
  };

  // A Linux path ("/home/me/roads") is no bare name to complete: refused for
  // what it is, not for the length its completed leaf would have.
  if (entry.front() == '/') {
    detail::ShowWarning(T(26035) + "\r\n" + vmacnames::CheckFolderPath("Path", entry).value_or(entry));
    field.Restore(fallback);
    return false;
  }
  if (entry.find('\\') == std::string::npos) {
    if (!dataset && entry.find_first_of("<>") != std::string::npos) return refuse(10, entry);
    entry = ResolveDefaultPath(entry, 2);
    field.Put(entry);
  }
  if (entry.find(' ') != std::string::npos) return refuse(2, entry);
  size_t doubled = entry.find("\\\\");
  if (doubled != std::string::npos && doubled > 0) return refuse(6, entry.substr(0, doubled + 2));
  if (!FolderNameChecked(entry)) return refuseNamed();
  std::string parent = ParentOf(entry);
  if (parent.empty() || !FolderExists(parent))
    return refuse(6, cells && check.kind == OutputKind::Coverage ? entry : parent);

  const std::string leaf = LeafOf(entry);
  switch (check.kind) {
    case OutputKind::Coverage:
      if (IsReadOnlyFile(parent)) return refuse(3, parent);
      if (check.mode == 2 && FolderExists(entry)) {
        if (IsCoverageDataset(entry)) return refuse(20, entry);
        if (IsGridDataset(entry)) return refuse(21, entry);
        return refuse(4, entry);
      }
      if (check.mode == 2 && FileExists(entry)) return refuse(5, entry);
      if (cells) {
        if (leaf.size() > 13) return refuse(7, entry);
        if (BeginsWithDigit(leaf)) return refuse(8, entry);
        if (CheckNameCharacters(leaf)) return refuseNamed();
      } else {
        if (leaf.size() > 13) return refuse(7, entry);
        if (CheckNameCharacters(leaf)) return refuseNamed();
        if (BeginsWithDigit(leaf)) return refuse(8, entry);
      }
      for (const char* file : {"tic.tdf", "dbltic.tdf", "tdenv.tdf", "bnd.tdf", "dblbnd.tdf"})
        if (FileExists(parent + "\\" + file)) return refuse(19, entry);
      break;
    case OutputKind::Table: {
      std::string info = parent + (parent.back() == '\\' ? "info" : "\\info");
      if (FolderExists(info)) {
        if (IsReadOnlyFile(info)) return refuse(3, parent);
      } else if (!check.allowNoInfo) {
        return refuse(18, parent);
      }
      // Both forms refuse an existing table in mode 2, so that a batch row
      // cannot overwrite what the box refuses.
      if (check.mode == 2 && InfoTableExists(entry, check.windowHandle)) return refuse(11, entry);
      // One limit for the box and the cells, the one the message names.
      if (leaf.size() > vmacnames::kMaxInfoTableName) return refuse(12, entry);
      if (BeginsWithDigit(leaf)) return refuse(8, entry);
      if (CheckNameCharacters(leaf)) return refuseNamed();
      break;
    }
    case OutputKind::File:
      if (IsReadOnlyFile(parent)) return refuse(3, parent);
      if (FolderExists(entry)) return refuse(4, entry);
      if (FileExists(entry)) return refuse(5, entry);
      if (!check.extension.empty() &&
          !detail::EndsWith(detail::UCase(entry), "." + detail::UCase(check.extension)))
        return refuse(9, entry);
      if (BeginsWithDigit(leaf)) return refuse(8, entry);
      if (CheckNameCharacters(leaf)) return refuseNamed();
      break;
    case OutputKind::Workspace:
      if (IsReadOnlyFile(parent)) return refuse(3, parent);
      if (FolderExists(entry)) return refuse(4, entry);
      if (BeginsWithDigit(leaf)) return refuse(8, entry);
      if (CheckNameCharacters(leaf)) return refuseNamed();
      break;
  }
  SaveOutputPath(parent);
  return true;
}

}  // namespace

bool ValidateOutputCoverageBox(platform::ui::TextBox& box, std::string_view fallback, int32_t mode) {
  ValidatedField field(box);
  return ValidateOutput(field, fallback, {OutputKind::Coverage, mode});
}
bool ValidateOutputCoverageCells(std::string& cellText, const CellRange& cells, std::string_view fallback,
                                 int32_t mode) {
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::Coverage, mode});
}
bool ValidateOutputTableBox(platform::ui::TextBox& box, std::string_view fallback, int32_t mode, long windowHandle,
                            bool allowNoInfo) {
  ValidatedField field(box);
  return ValidateOutput(field, fallback, {OutputKind::Table, mode, {}, windowHandle, allowNoInfo});
}
bool ValidateOutputTableCells(std::string& cellText, const CellRange& cells, std::string_view fallback, int32_t mode,
                              bool allowNoInfo) {
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::Table, mode, {}, 0, allowNoInfo});
}
bool ValidateOutputFileBox(platform::ui::TextBox& box, std::string_view fallback, std::string_view extension) {
  ValidatedField field(box);
  return ValidateOutput(field, fallback, {OutputKind::File, 0, extension});
}
bool ValidateOutputFileCells(std::string& cellText, const CellRange& cells, std::string_view fallback,
                             std::string_view extension) {
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::File, 0, extension});
}
bool ValidateOutputWorkspaceBox(platform::ui::TextBox& box, std::string_view fallback) {
  ValidatedField field(box);
  return ValidateOutput(field, fallback, {OutputKind::Workspace});
}
bool ValidateOutputWorkspaceCells(std::string& cellText, const CellRange& cells, std::string_view fallback) {
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::Workspace});
}

// --- Input validators.

std::string InputKindWord(int32_t kind, bool cells) {
  switch (kind) {
    case 1: return "coverage.";
    case 2: return "polygon coverage.";
    case 3: return "line coverage.";
    case 4: return "point coverage.";
    case 5: return "node coverage.";
    case 6: return "region coverage.";
    case 7: return "annotation coverage.";
    case 8: return "route coverage.";
    case 9: return "section coverage.";
    case 10: return "link coverage.";
    case 11: return "network coverage.";
    case 12: return "COGO coverage.";
    case 13: return "tic coverage.";
    case 14: return "Grid.";
    case 15: return "tin.";
    case 16: return "image.";
    case 17: return cells ? "stack." : "Stack.";
    case 18: return "Grid or Stack.";
    case 19: return cells ? "Cover or Grid." : "Cover or grid.";
    case 20: return "Grid or Tin.";
    case 21: return "Cover, Grid, or Tin.";
    case 22: return "coverage with lines.";
    case 23: return cells ? "" : "Cover, Grid, Tin or Stack.";
    default: return "";
  }
}

namespace {

bool MatchesKind(const std::string& entry, int32_t kind, bool cells, long hwnd) {
  switch (kind) {
    case 1:
    case 13: return IsCoverageDataset(entry);
    case 2: return CoverageMatchesType(entry, "POLYGONCOVERAGE");
    case 3: return CoverageMatchesType(entry, "LINECOVERAGE");
    case 4: return CoverageMatchesType(entry, "POINTCOVERAGE");
    case 5: return CoverageMatchesType(entry, "NODECOVERAGE");
    case 6: return CoverageMatchesType(entry, "REGIONCOVERAGE");
    case 7: return CoverageMatchesType(entry, "ANNOTATIONCOVERAGE");
    case 8: return CoverageMatchesType(entry, "ROUTECOVERAGE");
    case 9: return CoverageMatchesType(entry, "SECTIONCOVERAGE");
    case 10: return CoverageMatchesType(entry, "LINKCOVERAGE");
    case 11: return CoverageMatchesType(entry, "POLYGONCOVERAGE") && CoverageMatchesType(entry, "LINECOVERAGE");
    case 12: return IsCogoCoverage(entry);
    case 14: return IsGridDataset(entry);
    case 15: return IsTinDataset(entry, hwnd);
    case 16: return IsRasterDataset(entry, hwnd);
    case 17: return IsStackDataset(entry);
    case 18: return IsStackDataset(entry) || IsGridDataset(entry);
    case 19: return IsCoverageDataset(entry) || IsGridDataset(entry);
    case 20: return IsTinDataset(entry, hwnd) || IsGridDataset(entry);
    case 21: return IsTinDataset(entry, hwnd) || IsGridDataset(entry) || IsCoverageDataset(entry);
    case 22: return CoverageMatchesType(entry, "NONTOPOLINECOVERAGE");
    case 23:
      return !cells && (IsTinDataset(entry, hwnd) || IsGridDataset(entry) || IsCoverageDataset(entry) ||
                        IsStackDataset(entry));
    default: return false;
  }
}

enum class InputKind { Dataset, Table, File };

struct InputCheck {
  InputKind kind;
  int32_t datasetKind = 0;
  int32_t mode = 0;
  std::string_view extension;
  long windowHandle = 0;
};

bool ValidateInput(ValidatedField& field, std::string_view fallbackView, const InputCheck& check) {
  const std::string fallback(fallbackView);
  std::optional<std::string> taken = field.Entry(fallback);
  if (!taken) return false;
  std::string entry = *taken;
  auto refuse = [&](int32_t code, const std::string& name) {
    ShowValidationError(code, name, check.extension);
    field.Restore(fallback);
    return false;
  };
  auto refuseWith = [&](const std::string& prompt) {
    detail::ShowWarning(prompt);
    field.Restore(fallback);
    return false;
  };
  if (entry.find('\\') == std::string::npos) {
    entry = ResolveDefaultPath(entry, 1);
    field.Put(entry);
  }
  if (entry.find(' ') != std::string::npos) return refuse(2, entry);
  if (!FolderNameChecked(entry)) {
    field.Restore(fallback);
    return false;
  }

  switch (check.kind) {
    case InputKind::Dataset:
      if (!MatchesKind(entry, check.datasetKind, field.IsCells(), check.windowHandle)) {
        std::string word = InputKindWord(check.datasetKind, field.IsCells());
        if (field.IsCells() || FolderExists(entry) || FileExists(entry))
          return refuseWith(entry + GetString(26011) + word);
        return refuseWith(entry + GetString(23704));
      }
      if (check.mode == 2 && IsReadOnlyFile(entry)) return refuse(3, entry);
      break;
    case InputKind::Table: {
      if (!InfoTableExists(entry, check.windowHandle)) return refuseWith(entry + GetString(26012));
      std::string parent = ParentOf(entry);
      std::string info = parent + (!parent.empty() && parent.back() == '\\' ? "info" : "\\info");
      if (check.mode == 2 && IsReadOnlyFile(info)) return refuse(3, entry);
      break;
    }
    case InputKind::File:
      // A folder exists, but is not the file asked for: say what it is.
      if (!FileExists(entry) && FolderExists(entry)) return refuseWith(entry + GetString(20229));
      if (!FileExists(entry)) return refuse(1, entry);
      if (!check.extension.empty() &&
          !detail::EndsWith(detail::UCase(entry), "." + detail::UCase(check.extension)))
        return refuse(9, entry);
      if (check.mode == 2 && IsReadOnlyFile(entry)) return refuse(3, entry);
      break;
  }
  std::string parent = ParentOf(entry);
  SaveInputPath(parent);
  return true;
}

}  // namespace

bool ValidateInputDatasetBox(platform::ui::TextBox& box, int32_t kind, std::string_view fallback, int32_t mode,
                             long windowHandle) {
  ValidatedField field(box);
  return ValidateInput(field, fallback, {InputKind::Dataset, kind, mode, {}, windowHandle});
}
bool ValidateInputDatasetCells(std::string& cellText, int32_t kind, const CellRange& cells, std::string_view fallback,
                               int32_t mode, long windowHandle) {
  ValidatedField field(cellText, cells);
  return ValidateInput(field, fallback, {InputKind::Dataset, kind, mode, {}, windowHandle});
}
bool ValidateInputTableBox(platform::ui::TextBox& box, std::string_view fallback, int32_t mode, long windowHandle) {
  ValidatedField field(box);
  return ValidateInput(field, fallback, {InputKind::Table, 0, mode, {}, windowHandle});
}
bool ValidateInputTableCells(std::string& cellText, const CellRange& cells, std::string_view fallback, int32_t mode,
                             long windowHandle) {
  ValidatedField field(cellText, cells);
  return ValidateInput(field, fallback, {InputKind::Table, 0, mode, {}, windowHandle});
}
bool ValidateInputFileBox(platform::ui::TextBox& box, std::string_view fallback, int32_t mode,
                          std::string_view extension) {
  ValidatedField field(box);
  return ValidateInput(field, fallback, {InputKind::File, 0, mode, extension});
}
bool ValidateInputFileCells(std::string& cellText, const CellRange& cells, std::string_view fallback, int32_t mode,
                            std::string_view extension) {
  ValidatedField field(cellText, cells);
  return ValidateInput(field, fallback, {InputKind::File, 0, mode, extension});
}

bool IsFeatureAttributeTable(std::string_view path) {
  try {
    std::string parent = GetParentPath(path);
    size_t start = parent.size() == 3 ? 3 : parent.size() + 1;
    if (start >= path.size()) return false;
    std::string name(path.substr(start));
    // Only the last element is split, so a period in a folder name does not count.
    size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::string tail = detail::LCase(name.substr(dot + 1));
    std::string head = std::string(path.substr(0, start)) + name.substr(0, dot);
    bool attributeTable = tail == "aat" || tail == "nat" || tail.find("pat") != std::string::npos ||
                          tail.find("rat") != std::string::npos || tail.find("tat") != std::string::npos;
    return attributeTable && IsCoverageDataset(head);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace bkedit
