// The batch template's rows from outside the grid: the selection it starts
// with, the browsers and what is dropped on it.

#include "bkedit/framework/BatchToolForm.h"

#include <algorithm>
#include <set>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Creation.h"
#include "platform/host/LayoutMetrics.h"
#include "platform/host/ResourceImages.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

void BatchToolForm::RefuseInput(GridColumn column, int firstRow, int lastRow, const std::string& reason) {
  ui::Screen().SetMousePointer(ui::vbDefault);
  ui::MsgBox(reason, ui::vbOKOnly + ui::vbExclamation + ui::vbMsgBoxSetForeground, Text(texts::kBenchkitWarning));
  if (!IsLoaded()) return;
  if (batchView_ && firstRow > 0) {
    ctlBatch1.SelectRow(firstRow);
    ShowRow(ctlBatch1.GetRowValues(firstRow), false);
    if (!IsLoaded()) return;
    SelectColumns(column, column);
    ctlBatch1.HighLightCells(firstRow, column, lastRow, column);
    return;
  }
  if (Binding* b = BindingOf(column)) FocusField(*b->focus);
}

bool BatchToolForm::RequiredCellsGiven(int firstRow, int lastRow) {
  for (int row = std::max(firstRow, 1); row <= lastRow; ++row) {
    const TextList cells = ctlBatch1.GetRowValues(row);
    for (std::size_t k = 0; k < spec_.columns.size(); ++k) {
      const GridColumn column = ColumnAt(static_cast<int>(k) + 1);
      if (!spec_.columns[k].required || !platform::rt::Trim(RowCell(cells, column)).empty()) continue;
      const std::string what = Text(spec_.columns[k].captionText) + Text(texts::kMustBeGiven);
      RefuseInput(column, row, row, batchView_ ? "Row " + std::to_string(row) + ": " + what : what);
      return false;
    }
  }
  return true;
}

void BatchToolForm::PrePopulate(const Variant& inputData) {
  Ptr<platform::host::Collection> names;
  if (CollectInputItems(inputData, names) <= 0) {
    WarnNoUsableInput();
    return;
  }
  // The host enables a tool only for a selection of the kinds its type list
  // names, but input may come from elsewhere (a drop on the tree, a command
  // line): a dataset of another kind is refused before the form reads
  // anything of it (a folder has no tolerances to read).
  auto kept = platform::host::MakeCollection();
  for (int32_t i = 1; i <= names->Count(); ++i) {
    Ptr<IDispatch> item = names->Item(i).ToObject();
    std::string path = GetCatalogObjectPath(item);
    if (spec_.reportsInputKinds || TakesDatasetKind(item, path, spec_.inputTypes)) kept->Add(names->Item(i));
    else if (!IsLoaded()) return;
  }
  FillFromSelection(kept);
  if (IsLoaded()) names->Clear();
}

bool BatchToolForm::IntakeRefuses(const std::string& path) {
  std::optional<std::string> why = WordProblem(kInputColumn, path);
  if (!why) why = InputIntakeProblem(platform::rt::Trim(path));
  if (!why) return false;
  RefuseInput(kInputColumn, 0, 0, *why);
  return true;
}

bool BatchToolForm::PlaceLoadedRow(const TextList& cells) {
  if (IntakeRefuses(RowCell(cells, kInputColumn))) return IsLoaded();
  if (BatchGridHasEntries())
    ShowRow(cells, true);
  else
    ctlBatch1.AddRow(cells);
  return IsLoaded();
}

void BatchToolForm::FillFromSelection(const Ptr<platform::host::Collection>& names) {
  if (!names) return;
  const int32_t count = names->Count();
  TextList paths;
  for (int32_t i = 1; i <= count; ++i) {
    Ptr<IDispatch> item = names->Item(i).ToObject();
    paths.push_back(GetCatalogObjectPath(item));
  }
  FillFromPaths(paths, false);
  if (IsLoaded()) names->Clear();
}

void BatchToolForm::FillFromPaths(const TextList& given, bool files) {
  // A name the command line cannot take, or a dataset the engine cannot read
  // (a folder dropped from the file system too), is refused as it comes in,
  // as it is when typed, not first at OK; the first path taken fills the
  // dialog.
  TextList paths;
  for (std::string path : given) {
    // A dataset named with a trailing backslash (W:\aud\) is the
    // dataset itself; a drive's root keeps its own.
    while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':' && path[path.size() - 2] != '\\')
      path.pop_back();
    if (!IntakeRefuses(path)) paths.push_back(path);
    if (!IsLoaded()) return;
  }
  const int32_t count = static_cast<int32_t>(paths.size());
  for (int32_t i = 1; i <= count; ++i) {
    const std::string& path = paths[static_cast<std::size_t>(i - 1)];
    auto cells = files ? RowForFile(path, i == 1) : RowForDataset(path, i == 1);
    if (!IsLoaded()) return;
    if (!cells) continue;
    if (i == 1) {
      ShowRow(*cells, true);
      if (!IsLoaded()) return;
      RecordRowFilled(ctlBatch1.CurrentRow());
      std::string parent = GetParentPath(path);
      SaveInputPath(parent);
      SetInputBrowseTip();
    } else {
      ctlBatch1.AddRow(*cells);
      RecordRowFilled(ctlBatch1.RowCount() - 1);
    }
  }
  if (count > 1) {
    int last = ctlBatch1.RowCount() - 1;
    ctlBatch1.SelectRow(last);
    EnableParameterControls(true);
    ShowRow(ctlBatch1.GetRowValues(last), true);
    if (ctlBatch1.RowCount() > 2 && !batchView_) SwitchView();
  }
  OnSelectionDone();
  if (!IsLoaded()) return;
  if (firstField_ && !browsing_) FocusField(*firstField_);
  MarkFieldsChecked();
}

void BatchToolForm::AddGridRow(const TextList& cells) { ctlBatch1.AddRow(cells); }

void BatchToolForm::ShowAddedRows(int switchAbove) {
  if (!IsLoaded()) return;
  int last = ctlBatch1.RowCount() - 1;
  if (last < 1) return;
  ctlBatch1.SelectRow(last);
  EnableParameterControls(true);
  ShowRow(ctlBatch1.GetRowValues(last), true);
  if (IsLoaded() && ctlBatch1.RowCount() - 1 > switchAbove && !batchView_) SwitchView();
}

void BatchToolForm::OnBrowseInput() {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    auto chosen = Routines().BrowseDatasets(Text(spec_.browseTitleText), spec_.inputTypes, true, hWnd());
    // The focus stays on the browse button that opened the browser, as after
    // any dialog a button opens.
    {
      platform::rt::ScopedValue browsing(browsing_, true);
      FillFromSelection(chosen);
    }
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void BatchToolForm::OnBrowseOutput() {
  // The browser asks for what the output field holds: a field of INFO
  // tables names a new table, whatever the spec's coverage defaults say.
  TextId title = spec_.outputBrowseTitleText;
  std::string types = spec_.outputTypes;
  for (const Binding& b : bindings_) {
    const BatchColumn* row = ColumnRow(b.column);
    if (b.focus != outputField_ || !row) continue;
    if (row->word == ColumnWord::InfoTable) {
      title = texts::kOutputTable;
      types = "INFO";
    }
  }
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    std::string name = Routines().BrowseSaveDataset(Text(title), types, hWnd());
    ui::Screen().SetMousePointer(ui::vbDefault);
    if (platform::rt::Trim(name).empty() || !outputField_) return;
    outputField_->SetText(name);
    std::string parent = GetParentPath(name);
    SaveOutputPath(parent);
    SetOutputBrowseTip();
    OnOutputBrowsed();
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void BatchToolForm::OnDragOver(ui::DataObject& data, int& effect) {
  bool files = (spec_.dropFiles || spec_.acceptsFiles) && !data.Files().empty();
  if (!files && !data.GetFormat(ui::RegisterClipboardFormat("Varnell Names"))) effect = ui::vbDropEffectNone;
}

void BatchToolForm::OnDrop(ui::DataObject& data, int& effect) {
  if (!sync_) return;
  try {
    effect = ui::vbDropEffectCopy;
    ui::Screen().SetMousePointer(ui::vbHourglass);
    long format = ui::RegisterClipboardFormat("Varnell Names");
    if (data.GetFormat(format)) {
      Ptr<IDispatch> names = GetInputCatalogObject(data, format);
      auto kept = Routines().FilterNames(names, spec_.dropTypes);
      if (kept && kept->Count() > 0) FillFromSelection(kept);
    } else if (spec_.dropFiles && !data.Files().empty()) {
      OnDropFiles(data.Files());
    } else if (spec_.acceptsFiles && !data.Files().empty()) {
      FillFromPaths(data.Files(), true);
    }
    if (!IsLoaded()) return;
    MarkFieldsChecked();
    ui::Screen().SetMousePointer(ui::vbDefault);
    SetFocus();
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

// --- The one question before a tool replaces or deletes a person's data.

bool NamesOneDataset(const std::string& a, const std::string& b) {
  return platform::rt::StrComp(platform::rt::Trim(a), platform::rt::Trim(b), true) == 0;
}

bool BatchToolForm::AskBeforeChanging(const std::vector<ChangedData>& changed, TextId question) {
  std::string prompt;
  for (const ChangedData& data : changed) {
    if (data.names.empty()) continue;
    prompt += (prompt.empty() ? "" : "\r\n") + Text(data.label);
    for (const std::string& name : data.names) prompt += "\r\n" + name;
  }
  if (prompt.empty()) return true;
  ui::Screen().SetMousePointer(ui::vbDefault);
  return ui::MsgBox(prompt + "\r\n" + Text(question), ui::vbYesNo + ui::vbQuestion + ui::vbMsgBoxSetForeground,
                    Text(texts::kWarningTitle)) == ui::vbYes;
}

TextList BatchToolForm::InputsWrittenInPlace(const TextList& arguments, GridColumn output) {
  TextList inputs;
  for (const std::string& a : arguments) {
    TextList words;
    for (std::string& w : platform::rt::Split(a, " "))
      if (!w.empty()) words.push_back(std::move(w));
    const std::string input = RowCell(words, kInputColumn);
    if (input.empty() || !NamesOneDataset(input, RowCell(words, output))) continue;
    if (std::none_of(inputs.begin(), inputs.end(), [&](const std::string& i) { return NamesOneDataset(i, input); }))
      inputs.push_back(input);
  }
  return inputs;
}

}  // namespace bkedit
