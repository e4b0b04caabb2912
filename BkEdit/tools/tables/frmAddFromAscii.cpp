/*
 * Runs the table manager's "Add from" on INFO tables, with one grid row per table and text file.
 * AddFromSpec describes the two required columns to BatchToolForm. The dialog fields and grid
 * cells are checked through CheckField and CheckCells. Those checks validate the table, then test
 * the file against that table with ReportAsciiCheck. acceptedTable_ remembers which table the file
 * field was last checked for, so a different table clears the file. RunTables counts each table's
 * records before and after the run and, on a shortfall, points to the first record that did not
 * arrive.
 */
#include "frmAddFromAscii.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "TableScripts.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;

namespace {

// Describes the tool to BatchToolForm: caption, help context, the two required grid columns, the
// tables-job runner, and what may be browsed for or dropped as input (INFO tables, plus dropped
// files).
BatchToolSpec AddFromSpec() {
  BatchToolSpec s;
  s.captionText = texts::kAddFromASCII;
  s.helpContext = 1020000;
  s.toolname = "Add";
  s.verb = "Add from";
  // The records go into the table: the write lock is on the table's column.
  s.columns = ColumnRows<0>()
                  .Column<frmAddFromAscii::kInputColumn>({.captionText = texts::kINFOTable,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::Write,
                                                          .widthPercent = 50,
                                                          .word = ColumnWord::InfoTable,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<frmAddFromAscii::kFileColumn>({.captionText = texts::kASCIIFile,
                                                         .defaultValue = "",
                                                         .required = true,
                                                         .lock = ColumnLock::None,
                                                         .widthPercent = 50,
                                                         .word = ColumnWord::File,
                                                         .number = false,
                                                         .checkAlways = false});
  s.runner = RunnerKind::TablesJob;
  s.inputTypes = "INFO";
  s.dropTypes = "INFO";
  s.dropFiles = true;
  s.browseTitleText = texts::kChooseINFOTables;
  return s;
}

}  // namespace

// Lays out the table row and the file row, each with a label, field and browse button. Only the
// table's browse button is given the base browse; the file's button and drop handling are wired
// here by hand.
frmAddFromAscii::frmAddFromAscii() : BatchToolForm("frmAddFromAscii", AddFromSpec()) {
  PlaceFrame(5535, 1000, 1410, ButtonStack::Spaced);
  PlaceLabel(lblINFO, texts::kAddFromAsciiInputTableLabel, 120, 1215);
  PlaceBrowseField(txtINFO, cmdGetINFO, 1380, 120, 3660);
  PlaceLabel(lblAscii, texts::kASCIIFileLabel, 540, 1215);
  PlaceBrowseField(txtAscii, cmdGetAscii, 1380, 540, 3660);

  // Each text field is tied to its grid column together with its label and browse button.
  BindTextField(kInputColumn, txtINFO, {&lblINFO, &cmdGetINFO});
  BindTextField(kFileColumn, txtAscii, {&lblAscii, &cmdGetAscii});
  BindInputBrowse(cmdGetINFO, txtINFO);
  SetFirstField(txtINFO);
  // Focusing the file's browse button validates the dialog first, so the table is checked and
  // acceptedTable_ set before a file is chosen.
  cmdGetAscii.GotFocus = [this] { ValidateDialogFields(); };
  cmdGetAscii.Click = [this] { BrowseAscii(); };
  // The text file field takes files: from the file system, or text files
  // from the catalog.
  txtAscii.SetOLEDropMode(ui::vbOLEDropManual);
  // Drag-over shows no-drop for data carrying neither file names nor the catalog names format; for
  // accepted data the effect is left as offered.
  txtAscii.OLEDragOver = [](ui::DataObject& data, int& effect, int, int, double, double, int) {
    if (!data.GetFormat(ui::vbCFFiles) && !data.GetFormat(ui::RegisterClipboardFormat("Varnell Names")))
      effect = ui::vbDropEffectNone;
  };
  txtAscii.OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) {
    OnAsciiDrop(data, effect);
  };
  AddLayoutRun(1462, {&txtINFO, &txtAscii, &cmdGetINFO, &cmdGetAscii, &lblINFO, &lblAscii, &picParameters, &ctlBatch1,
                      &fraOKCancel});
  AddParameterControls({&lblINFO, &txtINFO, &cmdGetINFO, &lblAscii, &txtAscii, &cmdGetAscii});
}

VARNELL_REGISTER_FORM(frmAddFromAscii)

bool frmAddFromAscii::ReportAsciiCheck(const std::string& table, const std::string& file) {
  tables::AsciiCheck check = tables::CheckAsciiAgainstTable(table, file);
  // The line number is converted once and shared by every refusing message.
  const std::string line = std::to_string(check.line);
  std::string text;
  switch (check.code) {
    case 0:
      // Accepted; a value too wide for its item is said before the table
      // manager cuts it (at a character boundary, as it does).
      if (check.cut.line)
        Warn(Text(texts::kLineHead) + std::to_string(check.cut.line) + Text(texts::kOfTheFile) + ":\r\n" +
             Text(texts::kTheValueAtPositionHead) + std::to_string(check.cut.position) + Text(texts::kAddFromAsciiIn) +
             file + Text(texts::kIsWiderThanItsItem) + std::to_string(check.cut.width) +
             Text(texts::kBytesItIsStoredCut) + check.cut.kept + "\".");
      return false;
    case 8:
      text = Text(texts::kLineHead) + line + Text(texts::kOfTheFile) + Text(texts::kCannotBeAdded) + "\r\n" +
             Text(texts::kItHoldsBytesNotUtf8);
      break;
    case 9:
      text = Text(texts::kLineHead) + line + Text(texts::kOfTheFile) + Text(texts::kCannotBeAdded) + "\r\n" +
             Text(texts::kAQuotedValueIsNotClosed);
      break;
    case 2:
      text = Text(texts::kLineHead) + line + Text(texts::kOfTheFile) + Text(texts::kCannotBeAdded) + "\r\n" +
             Text(texts::kEachLineOfHead) + file + Text(texts::kMustHold) + std::to_string(check.position) +
             Text(texts::kValuesOneForEachItem);
      break;
    case 3:
      text = Text(texts::kLineHead) + line + Text(texts::kOfTheFile) + Text(texts::kCannotBeAdded) + "\r\n" +
             Text(texts::kTheValueAtPositionHead) + std::to_string(check.position) + Text(texts::kAddFromAsciiIn) +
             file + Text(texts::kIsNotANumberBut);
      break;
    case 7:
      text = Text(texts::kLineHead) + line + Text(texts::kOfTheFile) + Text(texts::kCannotBeAdded) + "\r\n" +
             Text(texts::kTheValueAtPositionHead) + std::to_string(check.position) + Text(texts::kAddFromAsciiIn) +
             file + Text(texts::kIsBeyondWhatItsItemLabel) + check.range + ".";
      break;
    case 6:
      text = Text(texts::kLineHead) + line + Text(texts::kOfTheFile) + Text(texts::kCannotBeAdded) + "\r\n" +
             Text(texts::kTheValueAtPositionHead) + std::to_string(check.position) + Text(texts::kAddFromAsciiIn) +
             file + Text(texts::kIsWiderThanItsInteger) + std::to_string(check.width) + Text(texts::kCharacters);
      break;
    // Any code not listed above, including unexpected ones, is reported as the table's items being
    // unreadable rather than as a line fault.
    default:
      text = Text(texts::kTheItemsOfTheTableHead) + table + Text(texts::kCannotBeRead);
      break;
  }
  Warn(text);
  return true;
}

// Only warns; a feature attribute table is still accepted.
void frmAddFromAscii::WarnIfAttributeTable(const std::string& table) {
  if (IsFeatureAttributeTable(table))
    Warn(Text(texts::kTheTableIsAFeature) + "\r\n" + Text(texts::kRecordsAddedToItHave));
}

// Empty fields pass, so a half-filled dialog is not blocked. The table is checked strictly and the
// file leniently. A file is checked against whatever table is in the table field at that moment.
bool frmAddFromAscii::CheckField(GridColumn column) {
  if (column == kInputColumn) {
    if (Trim(txtINFO.Text()).empty()) return true;
    if (!ValidateInputTableBox(txtINFO, "", CheckMode::Strict, hWnd())) return false;
    // Another table than the one the file was checked against: the file
    // must be chosen again.
    const std::string table = platform::rt::UCase(Trim(txtINFO.Text()));
    // Tables are compared trimmed and upper-cased. "C:\WS\A" followed by "c:\ws\a " keeps the
    // file, while "C:\WS\B" clears it. When no table was accepted yet, the file is kept.
    if (!acceptedTable_.empty() && acceptedTable_ != table) txtAscii.SetText("");
    acceptedTable_ = table;
    WarnIfAttributeTable(Trim(txtINFO.Text()));
    SetInputBrowseTip();
    return true;
  }
  if (column == kFileColumn) {
    if (Trim(txtAscii.Text()).empty()) return true;
    if (!ValidateInputFileBox(txtAscii, "", CheckMode::Lenient)) return false;
    // A refused file is cleared from both the field and its grid column so the refused path cannot
    // be run. Focus goes back to the field only when the form is visible and the field reachable.
    if (ReportAsciiCheck(Trim(txtINFO.Text()), Trim(txtAscii.Text()))) {
      txtAscii.SetText("");
      WriteField(kFileColumn, "");
      if (Visible() && txtAscii.IsReachable()) txtAscii.SetFocus();
      return false;
    }
    SetInputBrowseTip();
    return true;
  }
  return true;
}

// text is the value being put into rows firstRow to lastRow. For the file column, each row is
// checked against the table in that same row, not the dialog's table.
bool frmAddFromAscii::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  CellRange range{ctlBatch1.Object(), column, firstRow, lastRow};
  if (column == kInputColumn) {
    if (!ValidateInputTableCells(text, range, "", CheckMode::Strict, hWnd())) return false;
    WarnIfAttributeTable(text);
    SetInputBrowseTip();
    return true;
  }
  if (column == kFileColumn) {
    if (!ValidateInputFileCells(text, range, "", CheckMode::Lenient)) return false;
    bool refused = false;
    // The loop stops at the first refusal, so at most one refusal message is shown. That one
    // refusal then clears the file from every row in the range.
    for (int r = firstRow; r <= lastRow && !refused; ++r)
      refused = ReportAsciiCheck(Trim(ctlBatch1.GetCell(r, kInputColumn)), text);
    if (refused) {
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kFileColumn, "");
      return false;
    }
    SetInputBrowseTip();
    return true;
  }
  return true;
}

// Loading a row marks its table as accepted, so the next table check does not clear the file the
// row brought with it.
void frmAddFromAscii::ShowRowInDialog(const TextList& cells) {
  txtINFO.SetText(RowCell(cells, kInputColumn));
  txtAscii.SetText(RowCell(cells, kFileColumn));
  acceptedTable_ = platform::rt::UCase(Trim(txtINFO.Text()));
}

// Records cannot be added to a table whose workspace's INFO folder is read-only.
bool frmAddFromAscii::WarnIfReadOnly(const std::string& table) {
  // The INFO folder is taken as the parent path of the table plus "\info".
  if (!IsReadOnlyFile(GetParentPath(table) + "\\info")) return false;
  Warn("You do not have WRITE access to " + table + ".");
  return true;
}

// first is true for the row shown in the dialog fields, which keeps the file already in the file
// field; further rows get an empty file. An empty path or a path that is not an INFO table gives
// no row.
std::optional<TextList> frmAddFromAscii::RowForDataset(const std::string& path, bool first) {
  if (Trim(path).empty()) {
    Warn(Text(texts::kTheSelectionHoldsNoTable));
    return std::nullopt;
  }
  if (!InfoTableExists(path, hWnd())) {
    Warn(path + Text(texts::kIsNotAnINFOTable));
    return std::nullopt;
  }
  // The first table stays in the field all the same (its check refuses it
  // at OK); a further one is not taken.
  if (WarnIfReadOnly(path) && !first) return std::nullopt;
  WarnIfAttributeTable(path);
  if (first) acceptedTable_ = platform::rt::UCase(Trim(path));
  // For example, a first pick "W\T1" with "a.txt" in the file field gives {W\T1, a.txt}, and a
  // second pick "W\T2" gives {W\T2, ""}.
  return TextList{path, first ? Trim(txtAscii.Text()) : std::string()};
}

// The first valid INFO table goes into the dialog field and sets the saved input folder. Each
// later table becomes a grid row with an empty file, and non-tables are warned about and skipped.
// After each step the handler stops if the form has been unloaded.
void frmAddFromAscii::OnDropFiles(const TextList& files) {
  bool first = true;
  for (const std::string& file : files) {
    if (!InfoTableExists(file, hWnd())) {
      Warn(file + Text(texts::kIsNotAnINFOTable));
      if (!IsLoaded()) return;
      continue;
    }
    if (first) {
      txtINFO.SetText(file);
      acceptedTable_ = platform::rt::UCase(Trim(file));
      std::string folder = GetParentPath(file);
      SaveInputPath(folder);
      WarnIfAttributeTable(file);
      SetInputBrowseTip();
      first = false;
    } else {
      AddGridRow({file, ""});
    }
    if (!IsLoaded()) return;
  }
  // Added rows are shown only when at least one table was accepted.
  if (!first) ShowAddedRows();
}

// Acts only while Synchronising() is true. From catalog names, only the first entry of the
// text-file type is used and checked against the table here. For a plain file drop, only the first
// file is used and it is checked through ValidateDialogFields. A runtime error is reported as a
// drag-drop error and the form stays open.
void frmAddFromAscii::OnAsciiDrop(ui::DataObject& data, int& effect) {
  if (!Synchronising()) return;
  try {
    // The effect is set to copy before the data is read, and the early returns keep it.
    effect = ui::vbDropEffectCopy;
    long format = ui::RegisterClipboardFormat("Varnell Names");
    if (data.GetFormat(format)) {
      auto kept = Routines().FilterNames(GetInputCatalogObject(data, format), "TXT");
      // When no text file is among the names, the field is left unchanged.
      if (!kept || kept->Count() == 0) return;
      Ptr<IDispatch> first = kept->Item(1).ToObject();
      std::string file = GetCatalogObjectPath(first);
      txtAscii.SetText(file);
      if (ReportAsciiCheck(Trim(txtINFO.Text()), file)) {
        txtAscii.SetText("");
        WriteField(kFileColumn, "");
        return;
      }
      SetInputBrowseTip();
      ValidateDialogFields();  // the field now holds what was checked
      return;
    }
    if (data.GetFormat(ui::vbCFFiles) && !data.Files().empty()) {
      txtAscii.SetText(data.Files().front());
      ValidateDialogFields();
    }
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

// Opens the file dialog with an all-files filter in the saved input folder. The chosen file is
// checked through ValidateDialogFields, and the folder is saved only when that check passes.
void frmAddFromAscii::BrowseAscii() {
  // A file chosen for a table that is not checked yet would be checked against nothing.
  ValidateDialogFields();
  if (!IsLoaded()) return;
  try {
    CommonDialog1.Filter = Text(texts::kAllFiles) + "|*.*|";
    CommonDialog1.InitDir = GetInputPath();
    CommonDialog1.Flags = 4;
    CommonDialog1.SetFileName("");
    CommonDialog1.ShowOpen();
    // A cancelled dialog leaves an empty file name and the field unchanged.
    if (CommonDialog1.FileName().empty()) return;
    txtAscii.SetText(CommonDialog1.FileName());
    if (ValidateDialogFields()) {
      std::string folder = GetParentPath(Trim(txtAscii.Text()));
      SaveInputPath(folder);
      SetInputBrowseTip();
    }
    // Writes whatever the field holds after the check, which is empty when the file was refused.
    WriteField(kFileColumn, txtAscii.Text());
  } catch (const platform::rt::RuntimeError&) {  // default: told later
    // Errors in this handler are ignored: the fields keep what they had.
  }
}

// Splits the table path into workspace and table name. The row's script is AddFromScript for that
// name and file, run in that workspace. A ";" in either path refuses the row.
std::optional<BatchToolForm::TableRow> frmAddFromAscii::TableRowScript(const TextList& cells) {
  const std::string table = RowCell(cells, kInputColumn),
                    file = RowCell(cells, kFileColumn);
  // The path goes into a ";"-separated script: a ";" would start a statement of its own.
  if (file.find(';') != std::string::npos || table.find(';') != std::string::npos) {
    Warn(file + Text(texts::kCannotBeAddedAPath));
    return std::nullopt;
  }
  tables::TablePath path = tables::SplitTablePath(table);
  return TableRow{path.workspace, tables::AddFromScript(path.name, file)};
}

// Rebuilds the two cells from a saved workspace line and script; the parsing is done by
// tables::AddFromCellsFromSaved.
std::optional<TextList> frmAddFromAscii::CellsFromSavedRow(const std::string& workspaceLine,
                                                           const std::string& script) {
  return tables::AddFromCellsFromSaved(workspaceLine, script);
}

namespace {

// Where the first record a table does not hold stands in the files it was
// added from (the file and its line), when it holds fewer than were added
// and the files are as they were; nothing otherwise.
std::optional<std::pair<std::string, std::size_t>> FirstRecordMissing(
    const std::string& table, int64_t added, const std::vector<std::pair<std::string, int64_t>>& files) {
  // Walks the files in row order, subtracting each file's record count until the remaining index
  // falls inside one file. For added 7 and files {(a,5),(b,4)}: 7≥5 leaves 2, and 2<4 picks record
  // index 2 of b, which AsciiRecordLine maps to a line. A negative count or one at or past the
  // total gives nothing.
  if (added < 0) return std::nullopt;
  for (const auto& [file, records] : files) {
    if (added < records) {
      const auto line = tables::AsciiRecordLine(table, file, static_cast<std::size_t>(added));
      if (!line) return std::nullopt;
      return std::make_pair(file, *line);
    }
    added -= records;
  }
  return std::nullopt;
}

}  // namespace

// Before the run, each distinct table is counted once. The expected count is that number plus the
// records of every file added to the table. For example, a table holding 10 records with files of
// 3 and 4 expects 17; if it holds 15 afterwards, 5 were added, and the first missing record is
// index 2 of the second file.
int32_t frmAddFromAscii::RunTables(TablesJob& job, const std::vector<TextList>& rows) {
  // What each table should hold afterwards: its records and the files' lines.
  // The records held before and the files added from, in the order of the
  // rows, find the line of the first record that did not come.
  std::map<std::string, int64_t> expected, before;
  std::map<std::string, std::vector<std::pair<std::string, int64_t>>> files;  // file, records
  for (const TextList& cells : rows) {
    const std::string tablePath = RowCell(cells, kInputColumn);
    const std::string table = platform::rt::UCase(tablePath);
    // The key is upper-cased, so paths differing only in case share one count, taken at the
    // table's first row.
    if (!expected.count(table)) {
      try {
        expected[table] = before[table] = GetFeatureCount(tablePath, "INFO", hWnd());
      } catch (const platform::rt::RuntimeError&) {  // default: told later
        // A table whose count fails gets -1 and takes no file totals.
        expected[table] = -1;  // unknown: not read back
      }
    }
    if (expected[table] >= 0) {
      const std::string file = RowCell(cells, kFileColumn);
      const int64_t records = tables::AsciiRecordCount(tablePath, file);
      expected[table] += records;
      files[table].emplace_back(file, records);
    }
  }
  int32_t status = BatchToolForm::RunTables(job, rows);
  // No read-back when the run's status is 2 or more, or when processing is remote.
  if (status >= 2 || GetProcessRemotely() != 0) return status;
  // The table manager's word is read back from the tables themselves.
  for (const TextList& cells : rows) {
    const std::string tablePath = RowCell(cells, kInputColumn);
    const std::string table = platform::rt::UCase(tablePath);
    auto it = expected.find(table);
    if (it == expected.end() || it->second < 0) continue;
    int64_t now = -1;
    try {
      now = GetFeatureCount(tablePath, "INFO", hWnd());
    } catch (const platform::rt::RuntimeError&) {  // default: told later
      // A table whose records cannot be counted is not checked.
    }
    // The first table off its expected count stops the loop with a warning naming counts and,
    // where found, the file and line of the first missing record, and returns 2.
    if (now != it->second) {
      std::string where;
      if (const auto missing = FirstRecordMissing(tablePath, now - before[table], files[table]))
        where = Text(texts::kFirstRecordMissingLine) + std::to_string(missing->second) + Text(texts::kAddFromAsciiOf) +
                missing->first + ".";
      Warn(tablePath + Text(texts::kDoesNotHoldTheRecords) + std::to_string(now) + Text(texts::kRecordsWhere) +
           std::to_string(it->second) + Text(texts::kWereExpected) + where);
      return 2;
    }
    // Erasing the entry makes later rows for the same table skip the check.
    expected.erase(it);
  }
  return status;
}

}  // namespace bkedit
