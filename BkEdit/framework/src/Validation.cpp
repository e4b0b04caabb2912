/*
 * Checks paths typed for tool inputs and outputs, either in a text box or in a range of grid
 * cells; ValidatedField hides which of the two holds the entry. The public Validate functions each
 * fill an OutputCheck or InputCheck and hand it to ValidateOutput or ValidateInput. These complete
 * a bare name against the remembered folder, run cheap text checks, then folder checks, then
 * checks for the chosen kind, and last the engine's own name and place rules. A refusal shows one
 * warning and puts the fallback back into the field. Success remembers the entry's parent folder,
 * which ResolveDefaultPath uses to complete the next bare name.
 */
#include "bkedit/framework/Validation.h"

#include <cctype>
#include <exception>

#include "ValidationField.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/files/Paths.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

using detail::ValidatedField;

namespace detail {

// Shows an OK-only exclamation box, brought to the foreground and titled with the warning text.
// Every refusal in this file goes through it.
void ShowWarning(const std::string& prompt) {
  platform::ui::MsgBox(prompt, platform::ui::vbOKOnly + platform::ui::vbExclamation + platform::ui::vbMsgBoxSetForeground,
                       GetString(texts::kBenchkitWarning));
}

}  // namespace detail

namespace {

// Takes the last item split on backslashes: "C:\data\roads" gives "roads".
std::string LeafOf(std::string_view entry) { return ListItem(entry, ListCount(entry, "\\"), "\\"); }

// The parent folder, or "" when the entry has none.
std::string ParentOf(std::string_view entry) {
  try {
    // Any platform Error from GetParentPath is caught here, not only an absence error.
    return GetParentPath(entry);
  } catch (const platform::rt::Error&) {  // default: no value
    return {};  // an entry that names no parent folder
  }
}

}  // namespace

// Codes not listed in the switch show nothing at all. The name is inserted only for the codes
// whose message quotes it, and the extension only for WrongExtension. Each message starts with the
// invalid-entry heading on its own line.
void ShowValidationError(ValidationRefusal code, std::string_view nameView, std::string_view extension) {
  std::string name(nameView);
  std::string detailText;
  switch (code) {
    case ValidationRefusal::NotFound:
      detailText = name + T(texts::kDoesNotExist);
      break;
    case ValidationRefusal::PathHoldsSpace:
      detailText = T(texts::kThePathContainsASpace);
      break;
    case ValidationRefusal::NoWriteAccess:
      detailText = T(texts::kYouDoNotHaveWRITEHead) + name + ".";
      break;
    case ValidationRefusal::FolderExists:
      detailText = T(texts::kAFolderNamedHead) + name + T(texts::kAlreadyExists);
      break;
    case ValidationRefusal::FileExists:
      detailText = T(texts::kAFileNamedHead) + name + T(texts::kAlreadyExists);
      break;
    case ValidationRefusal::PathNotFound:
      detailText = "Path " + name + T(texts::kDoesNotExist);
      break;
    case ValidationRefusal::NameTooLong:
      detailText = T(texts::kSpecifiedNameExceeds13Characters);
      break;
    case ValidationRefusal::NameBeginsWithDigit:
      detailText = T(texts::kSpecifiedNameMustNotBegin);
      break;
    case ValidationRefusal::WrongExtension:
      detailText = T(texts::kSpecifiedFileMustHaveA) + std::string(extension) + T(texts::kExtension);
      break;
    case ValidationRefusal::ReservedCharacters:
      detailText = T(texts::kSpecifiedFileContainsReservedCharacters);
      break;
    case ValidationRefusal::InfoTableExists:
      detailText = T(texts::kAnINFOTableNamedHead) + name + T(texts::kAlreadyExists);
      break;
    case ValidationRefusal::InfoTableNameTooLong:
      detailText = T(texts::kSpecifiedINFOTableNameExceeds);
      break;
    case ValidationRefusal::ItemExists:
      detailText = T(texts::kSpecifiedItemAlreadyExists);
      break;
    case ValidationRefusal::ItemNameHoldsSpace:
      detailText = T(texts::kSpacesAreNotPermittedInTheItemName);
      break;
    case ValidationRefusal::ItemNameTooLong:
      detailText = T(texts::kSpecifiedItemNameExceeds16);
      break;
    case ValidationRefusal::SubclassNameHoldsSpace:
      detailText = T(texts::kSpacesAreNotPermittedInTheSubclassName);
      break;
    case ValidationRefusal::SubclassExists:
      detailText = T(texts::kSpecifiedSubclassAlreadyExists);
      break;
    case ValidationRefusal::NotAWorkspace:
      detailText = T(texts::kSpecifiedPathIsNotA);
      break;
    case ValidationRefusal::InsideDataset:
      detailText = T(texts::kUnableToCreateDatasetWithin);
      break;
    case ValidationRefusal::CoverageExists:
      detailText = T(texts::kACoverageNamedHead) + name + T(texts::kAlreadyExists);
      break;
    case ValidationRefusal::GridExists:
      detailText = T(texts::kAGridNamedHead) + name + T(texts::kAlreadyExists);
      break;
    default: return;
  }
  detail::ShowWarning(T(texts::kInvalidEntry) + "\r\n" + detailText);
}

// Returns true when the name is refused; the warning has already been shown by then. The
// characters are tried in table order, not name order, so only the first listed character that
// occurs is reported: "a-b" reports '-'.
bool CheckNameCharacters(std::string_view name) {
  static const std::string_view forbidden[] = {":", ";", "'", ",", "|", "\"", "]", "[", "{", "}", "!", "@", "#",
                                               "$", "%", "^", "&", "*", "(", ")", "<", ">", "?", "+", "-", "="};
  for (auto c : forbidden) {
    if (name.find(c) == std::string_view::npos) continue;
    // A double quote is spelled out as words so that it stays readable inside the quoted message.
    std::string shown = c == "\"" ? "quotation mark" : std::string(c);
    detail::ShowWarning(T(texts::kTheSpecifiedNameIsInvalid) + "\r\n" + T(texts::kValidDatasetAndSubclassNamesHead) +
                        "'" + shown + "'.");
    return true;
  }
  return false;
}

// An empty remembered folder leaves the name as it is. Example: folder "c:\work" and name "roads"
// give "C:\work\roads".
std::string ResolveDefaultPath(std::string_view name, RememberedFolder folder) {
  std::string path = folder == RememberedFolder::Input ? GetInputPath() : GetOutputPath();
  if (path.empty()) return std::string(name);
  // The first letter is upper-cased, which matters for drive letters. A path that starts with a
  // backslash keeps its first character.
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
  // With no backslash, or only a leading one, the entry has no folder part to check. Otherwise
  // everything before the last backslash is checked.
  if (cut == std::string::npos || cut == 0) return true;
  if (auto why = vmacnames::CheckFolderPath("Folder", entry.substr(0, cut))) {
    detail::ShowWarning(T(texts::kInvalidEntry) + "\r\n" + *why);
    return false;
  }
  return true;
}

// Where the engine would refuse to make the output, in its words: the
// workspace's one rule of where a new dataset or table may go (inside no
// dataset and no info folder, in a workspace; CheckOutputPlace), or, where
// the tool makes the workspace itself, only the first part of it.
std::optional<std::string> OutputPlaceProblem(const std::string& entry, bool workspaceMayBeMade) {
  namespace ws = platform::workspace;
  // CheckOutputPlace reports a problem by throwing, and the catch below turns that into its
  // message. When the tool may make the workspace and the parent is not one yet, only the check
  // that the file lies inside no dataset is applied.
  try {
    const std::filesystem::path target = platform::files::ToNative(entry);
    if (!workspaceMayBeMade || ws::Workspace::IsWorkspace(target.parent_path())) {
      ws::CheckOutputPlace(target, entry);
    } else if (auto dataset = ws::DatasetOfFile(target)) {
      return "Cannot make " + entry + ": it would lie in " + *dataset;
    }
  } catch (const platform::rt::Error& e) {
    return e.what();
  }
  return std::nullopt;
}

// The same for a new text file (CheckOutputFile), or a new workspace, which
// goes where a text file may.
std::optional<std::string> OutputFileProblem(const std::string& entry) {
  try {
    // CheckOutputFile reports a problem by throwing, and its message becomes the returned problem.
    platform::workspace::CheckOutputFile(platform::files::ToNative(entry), entry, false);
  } catch (const platform::rt::Error& e) {
    return e.what();
  }
  return std::nullopt;
}

// Settings that pick the output checks. mode starts as Strict. extension is used only by file
// outputs, windowHandle only by the info-table lookup, and allowNoInfo lets a table go into a
// folder with no info folder.
struct OutputCheck {
  OutputKind kind;
  CheckMode mode = CheckMode::Strict;
  std::string_view extension = {};
  long windowHandle = 0;
  bool allowNoInfo = false;
  // A coverage output that is a grid (a grid projected): its name by the
  // grid name rule, said as a grid name.
  bool grid = false;
};

// The refusal helpers show a message and restore the fallback, so every return false after Entry
// leaves the field holding the fallback. refuse uses a coded message, refuseNamed follows a
// message already shown, and refuseWith shows free text.
bool ValidateOutput(ValidatedField& field, std::string_view fallbackView, OutputCheck check) {
  const std::string fallback(fallbackView);
  const bool cells = field.IsCells();
  const bool dataset = check.kind == OutputKind::Coverage || check.kind == OutputKind::Table;
  // Coverage and table outputs treat Default as Strict, so an existing dataset is refused. Files
  // and workspaces refuse an existing entry whatever the mode.
  if (dataset && check.mode == CheckMode::Default) check.mode = CheckMode::Strict;
  std::optional<std::string> taken = field.Entry(fallback);
  // When Entry gives nothing, no check runs and nothing is restored here.
  if (!taken) return false;
  std::string entry = *taken;
  auto refuse = [&](ValidationRefusal code, const std::string& name) {
    ShowValidationError(code, name, check.extension);
    field.Restore(fallback);
    return false;
  };
  auto refuseNamed = [&] {  // after CheckNameCharacters has shown its message
    field.Restore(fallback);
    return false;
  };
  auto refuseWith = [&](const std::string& why) {
    detail::ShowWarning(T(texts::kInvalidEntry) + "\r\n" + why);
    field.Restore(fallback);
    return false;
  };

  // A Linux path ("/home/me/roads") is no bare name to complete: refused for
  // what it is, not for the length its completed leaf would have.
  if (entry.front() == '/') {
    // The message is the folder-path rule's own reason when it has one, else the entry itself.
    detail::ShowWarning(T(texts::kInvalidEntry) + "\r\n" + vmacnames::CheckFolderPath("Path", entry).value_or(entry));
    field.Restore(fallback);
    return false;
  }
  // A bare name is completed against the remembered output folder and written back, so the field
  // shows the full path. Angle brackets are refused first, for non-dataset outputs only, because
  // completion does not remove them.
  if (entry.find('\\') == std::string::npos) {
    if (!dataset && entry.find_first_of("<>") != std::string::npos) return refuse(ValidationRefusal::ReservedCharacters, entry);
    entry = ResolveDefaultPath(entry, RememberedFolder::Output);
    field.Put(entry);
  }
  // This runs after completion, so a space in the remembered folder also refuses the entry.
  if (entry.find(' ') != std::string::npos) return refuse(ValidationRefusal::PathHoldsSpace, entry);
  size_t doubled = entry.find("\\\\");
  // A doubled backslash at position 0 is a network path and passes. Elsewhere the message names
  // the path up to and including the pair: "C:\a\\b" gives doubled = 4, so "C:\a\\".
  if (doubled != std::string::npos && doubled > 0) return refuse(ValidationRefusal::PathNotFound, entry.substr(0, doubled + 2));
  if (!FolderNameChecked(entry)) return refuseNamed();
  std::string parent = ParentOf(entry);
  // For a coverage typed in cells, the message names the whole entry; otherwise it names the
  // missing parent.
  if (parent.empty() || !FolderExists(parent))
    return refuse(ValidationRefusal::PathNotFound, cells && check.kind == OutputKind::Coverage ? entry : parent);

  const std::string leaf = LeafOf(entry);
  switch (check.kind) {
    case OutputKind::Coverage:
      if (IsReadOnlyFile(parent)) return refuse(ValidationRefusal::NoWriteAccess, parent);
      if (FolderExists(entry)) {
        // In Strict mode an existing folder is refused with the most specific message: a coverage
        // is tried first, then a grid, then a plain folder.
        if (check.mode == CheckMode::Strict) {
          if (IsCoverageDataset(entry)) return refuse(ValidationRefusal::CoverageExists, entry);
          if (IsGridDataset(entry)) return refuse(ValidationRefusal::GridExists, entry);
          return refuse(ValidationRefusal::FolderExists, entry);
        }
        // The input changed in place: it must be one the tool may write.
        if (IsReadOnlyFile(entry)) return refuse(ValidationRefusal::NoWriteAccess, entry);
      }
      // A plain file with the coverage's name blocks it only in Strict mode.
      if (check.mode == CheckMode::Strict && FileExists(entry)) return refuse(ValidationRefusal::FileExists, entry);
      // The name and the place by the engine's one rule, in its words.
      if (auto why = vmacnames::NewNameProblem(check.grid ? vmacnames::NameKind::Grid : vmacnames::NameKind::Coverage,
                                                leaf))
        return refuseWith(*why);
      if (auto why = OutputPlaceProblem(entry, false)) return refuseWith(*why);
      break;
    case OutputKind::Table: {
      // Where the table would go, by the engine's rule and in its words
      // (inside no dataset and no info folder, in a workspace, unless the
      // tool makes the workspace), before what the info folder holds.
      if (auto why = OutputPlaceProblem(entry, check.allowNoInfo)) return refuseWith(*why);
      // The info folder sits beside the new table; no backslash is added when the parent already
      // ends in one, as a drive root does.
      std::string info = parent + (parent.back() == '\\' ? "info" : "\\info");
      if (FolderExists(info)) {
        // A read-only info folder is reported against the parent folder, the workspace the user
        // typed.
        if (IsReadOnlyFile(info)) return refuse(ValidationRefusal::NoWriteAccess, parent);
      } else if (!check.allowNoInfo) {
        return refuse(ValidationRefusal::NotAWorkspace, parent);
      }
      // Both forms refuse an existing table in mode 2, so that a batch row
      // cannot overwrite what the box refuses.
      if (check.mode == CheckMode::Strict && InfoTableExists(entry, check.windowHandle)) return refuse(ValidationRefusal::InfoTableExists, entry);
      // The name by the engine's one rule, in its words (one rule for the
      // box and the cells).
      if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::InfoTable, leaf)) return refuseWith(*why);
      break;
    }
    case OutputKind::File:
      if (IsReadOnlyFile(parent)) return refuse(ValidationRefusal::NoWriteAccess, parent);
      if (FolderExists(entry)) return refuse(ValidationRefusal::FolderExists, entry);
      if (FileExists(entry)) return refuse(ValidationRefusal::FileExists, entry);
      // The extension is compared without regard to case: extension "txt" accepts "C:\out\a.TXT".
      if (!check.extension.empty() &&
          !detail::EndsWith(detail::UCase(entry), "." + detail::UCase(check.extension)))
        return refuse(ValidationRefusal::WrongExtension, entry);
      // A leading digit is refused before the character check, so only one warning is shown.
      if (detail::BeginsWithDigit(leaf)) return refuse(ValidationRefusal::NameBeginsWithDigit, entry);
      if (CheckNameCharacters(leaf)) return refuseNamed();
      if (auto why = OutputFileProblem(entry)) return refuseWith(*why);
      break;
    case OutputKind::Workspace:
      // A workspace gets the same checks as a file except the extension and existing-file checks;
      // OutputFileProblem then applies the text-file placement rule.
      if (IsReadOnlyFile(parent)) return refuse(ValidationRefusal::NoWriteAccess, parent);
      if (FolderExists(entry)) return refuse(ValidationRefusal::FolderExists, entry);
      if (detail::BeginsWithDigit(leaf)) return refuse(ValidationRefusal::NameBeginsWithDigit, entry);
      if (CheckNameCharacters(leaf)) return refuseNamed();
      if (auto why = OutputFileProblem(entry)) return refuseWith(*why);
      break;
  }
  // Only an accepted output updates the remembered folder, so a refused entry never moves the
  // default.
  SaveOutputPath(parent);
  return true;
}

}  // namespace

bool ValidateOutputCoverageBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode) {
  ValidatedField field(box);
  return ValidateOutput(field, fallback, {OutputKind::Coverage, mode});
}
// Differs from the coverage box only in checking the name by the grid rule.
bool ValidateOutputGridBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode) {
  ValidatedField field(box);
  OutputCheck check{OutputKind::Coverage, mode};
  check.grid = true;
  return ValidateOutput(field, fallback, check);
}
// Grid flag stays false here, so a cell entry is always named by the coverage rule.
bool ValidateOutputCoverageCells(std::string& cellText, const CellRange& cells, std::string_view fallback,
                                 CheckMode mode) {
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::Coverage, mode});
}
bool ValidateOutputTableBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode, long windowHandle,
                            bool allowNoInfo) {
  ValidatedField field(box);
  return ValidateOutput(field, fallback, {OutputKind::Table, mode, {}, windowHandle, allowNoInfo});
}
bool ValidateOutputTableCells(std::string& cellText, const CellRange& cells, std::string_view fallback, CheckMode mode,
                              bool allowNoInfo) {
  // The window handle is 0, since cells have no dialog to pass to the table lookup.
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::Table, mode, {}, 0, allowNoInfo});
}
bool ValidateOutputFileBox(platform::ui::TextBox& box, std::string_view fallback, std::string_view extension) {
  ValidatedField field(box);
  // File outputs pass Default; the file checks do not read the mode.
  return ValidateOutput(field, fallback, {OutputKind::File, CheckMode::Default, extension});
}
bool ValidateOutputFileCells(std::string& cellText, const CellRange& cells, std::string_view fallback,
                             std::string_view extension) {
  ValidatedField field(cellText, cells);
  return ValidateOutput(field, fallback, {OutputKind::File, CheckMode::Default, extension});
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

std::string InputKindWord(RequiredKind kind, bool cells) {
  // The words follow the "is not a valid" text in a refusal. Stack and Cover-or-Grid differ in
  // case between box and cells. The four-kind choice gives no word in cells, where MatchesKind
  // always refuses it.
  switch (kind) {
    case RequiredKind::Coverage: return "coverage.";
    case RequiredKind::Polygon: return "polygon coverage.";
    case RequiredKind::Line: return "line coverage.";
    case RequiredKind::Point: return "point coverage.";
    case RequiredKind::Node: return "node coverage.";
    case RequiredKind::Region: return "region coverage.";
    case RequiredKind::Annotation: return "annotation coverage.";
    case RequiredKind::Route: return "route coverage.";
    case RequiredKind::Section: return "section coverage.";
    case RequiredKind::Link: return "link coverage.";
    case RequiredKind::Network: return "network coverage.";
    case RequiredKind::Cogo: return "COGO coverage.";
    case RequiredKind::Tic: return "tic coverage.";
    case RequiredKind::Grid: return "Grid.";
    case RequiredKind::Tin: return "tin.";
    case RequiredKind::Raster: return "image.";
    case RequiredKind::Stack: return cells ? "stack." : "Stack.";
    case RequiredKind::GridOrStack: return "Grid or Stack.";
    case RequiredKind::CoverageOrGrid: return cells ? "Cover or Grid." : "Cover or grid.";
    case RequiredKind::TinOrGrid: return "Grid or Tin.";
    case RequiredKind::TinGridOrCoverage: return "Cover, Grid, or Tin.";
    case RequiredKind::CoverageWithLines: return "coverage with lines.";
    case RequiredKind::TinGridCoverageOrStack: return cells ? "" : "Cover, Grid, Tin or Stack.";
    default: return "";
  }
}

namespace {

// hwnd is read only by the tin and raster tests. Tic accepts any coverage, and Network needs both
// polygon and line features.
bool MatchesKind(const std::string& entry, RequiredKind kind, bool cells, long hwnd) {
  switch (kind) {
    case RequiredKind::Coverage:
    case RequiredKind::Tic: return IsCoverageDataset(entry);
    case RequiredKind::Polygon: return CoverageMatchesType(entry, "POLYGONCOVERAGE");
    case RequiredKind::Line: return CoverageMatchesType(entry, "LINECOVERAGE");
    case RequiredKind::Point: return CoverageMatchesType(entry, "POINTCOVERAGE");
    case RequiredKind::Node: return CoverageMatchesType(entry, "NODECOVERAGE");
    case RequiredKind::Region: return CoverageMatchesType(entry, "REGIONCOVERAGE");
    case RequiredKind::Annotation: return CoverageMatchesType(entry, "ANNOTATIONCOVERAGE");
    case RequiredKind::Route: return CoverageMatchesType(entry, "ROUTECOVERAGE");
    case RequiredKind::Section: return CoverageMatchesType(entry, "SECTIONCOVERAGE");
    case RequiredKind::Link: return CoverageMatchesType(entry, "LINKCOVERAGE");
    case RequiredKind::Network: {
      CoverageTypes types(entry);
      return types.Matches("POLYGONCOVERAGE") && types.Matches("LINECOVERAGE");
    }
    case RequiredKind::Cogo: return IsCogoCoverage(entry);
    case RequiredKind::Grid: return IsGridDataset(entry);
    case RequiredKind::Tin: return IsTinDataset(entry, hwnd);
    case RequiredKind::Raster: return IsRasterDataset(entry, hwnd);
    case RequiredKind::Stack: return IsStackDataset(entry);
    case RequiredKind::GridOrStack: return IsStackDataset(entry) || IsGridDataset(entry);
    case RequiredKind::CoverageOrGrid: return IsCoverageDataset(entry) || IsGridDataset(entry);
    case RequiredKind::TinOrGrid: return IsTinDataset(entry, hwnd) || IsGridDataset(entry);
    case RequiredKind::TinGridOrCoverage:
      return IsTinDataset(entry, hwnd) || IsGridDataset(entry) || IsCoverageDataset(entry);
    case RequiredKind::CoverageWithLines: return CoverageMatchesType(entry, "NONTOPOLINECOVERAGE");
    case RequiredKind::TinGridCoverageOrStack:
      // In cells this kind never matches, whatever the entry is.
      return !cells && (IsTinDataset(entry, hwnd) || IsGridDataset(entry) || IsCoverageDataset(entry) ||
                        IsStackDataset(entry));
    default: return false;
  }
}

enum class InputKind { Dataset, Table, File };

// What an existing entry of another kind than the one asked for is, said
// after the refusal ("... is not a valid Cover or grid. It is a TIN."), so
// that the refusal reads as a wrong kind, not as a damaged dataset. Nothing
// for a coverage: the kind word says which features it lacks.
std::string WhatItIs(const std::string& entry, long windowHandle) {
  // The tests run in order and the first match wins, so a tin is reported as a tin even if a later
  // test would also match it.
  if (IsCoverageDataset(entry)) return "";
  if (IsTinDataset(entry, windowHandle)) return " It is a TIN.";
  if (IsGridDataset(entry)) return " It is a grid.";
  if (IsStackDataset(entry)) return " It is a stack.";
  if (InfoTableExists(entry, windowHandle)) return " It is an INFO table.";
  if (FolderExists(entry)) return " It is a folder, not a dataset.";
  if (FileExists(entry)) return " It is a file, not a dataset.";
  return "";
}

// datasetKind is read only for dataset inputs and extension only for file inputs; mode starts as
// Default, which asks for no write access.
struct InputCheck {
  InputKind kind;
  RequiredKind datasetKind{};
  CheckMode mode = CheckMode::Default;
  std::string_view extension;
  long windowHandle = 0;
};

// Unlike output checks, inputs have no slash or doubled-backslash check, and a bare name is
// completed against the remembered input folder.
bool ValidateInput(ValidatedField& field, std::string_view fallbackView, const InputCheck& check) {
  const std::string fallback(fallbackView);
  std::optional<std::string> taken = field.Entry(fallback);
  if (!taken) return false;
  std::string entry = *taken;
  auto refuse = [&](ValidationRefusal code, const std::string& name) {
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
    entry = ResolveDefaultPath(entry, RememberedFolder::Input);
    field.Put(entry);
  }
  if (entry.find(' ') != std::string::npos) return refuse(ValidationRefusal::PathHoldsSpace, entry);
  if (!FolderNameChecked(entry)) {
    field.Restore(fallback);
    return false;
  }

  switch (check.kind) {
    case InputKind::Dataset:
      if (!MatchesKind(entry, check.datasetKind, field.IsCells(), check.windowHandle)) {
        std::string word = InputKindWord(check.datasetKind, field.IsCells());
        // A cell entry, or a box entry that exists, is refused as the wrong kind, with what it is;
        // a box entry that names nothing is refused as missing.
        if (field.IsCells() || FolderExists(entry) || FileExists(entry))
          return refuseWith(entry + GetString(texts::kIsNotAValid) + word + WhatItIs(entry, check.windowHandle));
        return refuseWith(entry + GetString(texts::kDoesNotExist));
      }
      // A coverage or grid whose tables the engine cannot read is refused
      // here, with the reason, before any tool reads or carries them.
      if (auto why = InputIntakeProblem(entry)) return refuseWith(*why);
      // Strict mode means the tool will write to the input, so it must not be read-only.
      if (check.mode == CheckMode::Strict && IsReadOnlyFile(entry)) return refuse(ValidationRefusal::NoWriteAccess, entry);
      break;
    case InputKind::Table: {
      if (!InfoTableExists(entry, check.windowHandle)) return refuseWith(entry + GetString(texts::kIsNotAValidINFO));
      // A damaged table is refused here, with the table manager's reason.
      if (auto why = InputIntakeProblem(entry)) return refuseWith(*why);
      std::string parent = ParentOf(entry);
      // The empty-parent test guards back() when ParentOf found no folder.
      std::string info = parent + (!parent.empty() && parent.back() == '\\' ? "info" : "\\info");
      // Write access for a table lives in the workspace's info folder; the message still names the
      // table.
      if (check.mode == CheckMode::Strict && IsReadOnlyFile(info)) return refuse(ValidationRefusal::NoWriteAccess, entry);
      break;
    }
    case InputKind::File:
      // A folder exists, but is not the file asked for: say what it is.
      if (!FileExists(entry) && FolderExists(entry)) return refuseWith(entry + GetString(texts::kIsAFolderNotA));
      if (!FileExists(entry)) return refuse(ValidationRefusal::NotFound, entry);
      if (!check.extension.empty() &&
          !detail::EndsWith(detail::UCase(entry), "." + detail::UCase(check.extension)))
        return refuse(ValidationRefusal::WrongExtension, entry);
      if (check.mode == CheckMode::Strict && IsReadOnlyFile(entry)) return refuse(ValidationRefusal::NoWriteAccess, entry);
      break;
  }
  std::string parent = ParentOf(entry);
  SaveInputPath(parent);
  return true;
}

}  // namespace

bool ValidateInputDatasetBox(platform::ui::TextBox& box, RequiredKind kind, std::string_view fallback, CheckMode mode,
                             long windowHandle) {
  ValidatedField field(box);
  return ValidateInput(field, fallback, {InputKind::Dataset, kind, mode, {}, windowHandle});
}
bool ValidateInputDatasetCells(std::string& cellText, RequiredKind kind, const CellRange& cells,
                               std::string_view fallback, CheckMode mode, long windowHandle) {
  ValidatedField field(cellText, cells);
  return ValidateInput(field, fallback, {InputKind::Dataset, kind, mode, {}, windowHandle});
}
bool ValidateInputTableBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode, long windowHandle) {
  ValidatedField field(box);
  return ValidateInput(field, fallback, {InputKind::Table, {}, mode, {}, windowHandle});
}
bool ValidateInputTableCells(std::string& cellText, const CellRange& cells, std::string_view fallback, CheckMode mode,
                             long windowHandle) {
  ValidatedField field(cellText, cells);
  return ValidateInput(field, fallback, {InputKind::Table, {}, mode, {}, windowHandle});
}
bool ValidateInputFileBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode,
                          std::string_view extension) {
  ValidatedField field(box);
  return ValidateInput(field, fallback, {InputKind::File, {}, mode, extension});
}
bool ValidateInputFileCells(std::string& cellText, const CellRange& cells, std::string_view fallback, CheckMode mode,
                            std::string_view extension) {
  ValidatedField field(cellText, cells);
  return ValidateInput(field, fallback, {InputKind::File, {}, mode, extension});
}

// Example: "C:\work\roads.pat" gives parent "C:\work" of size 7, start 8, name "roads.pat", tail
// "pat" and head "C:\work\roads"; the result is true when that head is a coverage.
bool IsFeatureAttributeTable(std::string_view path) {
  try {
    std::string parent = GetParentPath(path);
    // A parent of three characters is a drive root such as "C:\", which already ends in the
    // separator, so no character is skipped.
    size_t start = parent.size() == 3 ? 3 : parent.size() + 1;
    if (start >= path.size()) return false;
    std::string name(path.substr(start));
    // Only the last element is split, so a period in a folder name does not count.
    size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::string tail = detail::LCase(name.substr(dot + 1));
    std::string head = std::string(path.substr(0, start)) + name.substr(0, dot);
    // "aat" and "nat" must match exactly, while "pat", "rat" and "tat" match anywhere in the tail.
    bool attributeTable = tail == "aat" || tail == "nat" || tail.find("pat") != std::string::npos ||
                          tail.find("rat") != std::string::npos || tail.find("tat") != std::string::npos;
    return attributeTable && IsCoverageDataset(head);
  } catch (const platform::rt::Error& e) {
    // Only absence errors mean "not an attribute table"; any other error propagates to the caller.
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a table that cannot be opened is no attribute table
  }
}

}  // namespace bkedit
