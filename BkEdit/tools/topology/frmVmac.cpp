/*
 * Builds the batch form that runs Vmac scripts through "&RUN", one script path per grid row. Its
 * dialog holds a path field and a browse button that opens a file dialog. The field and cell
 * checks add ".vmac" where it is missing and run the lenient file check. ScriptProblem then reads
 * the file and refuses any text that is not UTF-8, and dataset and file rows go through that same
 * read. A refused script is cleared from the field or cells and reported through RefuseInput.
 * LoadScriptRows takes saved rows only up to the first one that does not split into two words.
 */
#include "frmVmac.h"

#include <algorithm>
#include <cstddef>

#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/rt/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/TextFile.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

constexpr int32_t kFlagHideReadOnly = 4;

// The form has one column of file paths at full width with no lock, and dropTypes limits dropped
// items to VMAC.
BatchToolSpec VmacSpec() {
  BatchToolSpec s;
  s.captionText = texts::kRunMacroScript;
  s.helpContext = 4130000;
  s.toolname = "&run";
  s.verb = "&RUN";
  s.columns = ColumnRows<0>().Column<frmVmac::kInputColumn>({.captionText = texts::kInputVmac,
                                                             .defaultValue = "",
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 100,
                                                             .word = ColumnWord::File,
                                                             .number = false,
                                                             .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.showLogOnSuccess = true;
  s.dropTypes = "VMAC";
  s.acceptsFiles = true;
  s.formWidthMetric = 1530;
  return s;
}

// The words of a saved row, split at single blanks as the template splits them.
std::size_t WordCount(const std::string& line) {
  // This counts the blanks and adds one. So "&RUN a.vmac" gives 2, "&RUN my script.vmac" gives 3,
  // and a double blank counts as an extra word.
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
}

}  // namespace

std::string WithVmacExtension(const std::string& path) {
  // The path is trimmed first, so the result has no surrounding blanks even when the suffix is
  // already there.
  std::string text = platform::rt::Trim(path);
  if (text.empty()) return text;
  // The whole suffix counts: a folder named "x.vmac" is no script.
  const std::string suffix = ".VMAC";
  // Case is folded only on a copy. "A.Vmac" comes back as typed, while "a.txt" becomes
  // "a.txt.vmac".
  std::string upper = platform::rt::UCase(text);
  if (upper.size() >= suffix.size() && upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) == 0) return text;
  return text + ".vmac";
}

frmVmac::frmVmac() : BatchToolForm("frmVmac", VmacSpec()) {
  PlaceFrame(5535, 675, 1620, ButtonStack::Close);

  PlaceLabel(lblInVmac, texts::kVmacScriptLabel, 120);
  PlaceBrowseField(txtInVmac, cmdGetInVmac, 1620, 120, 3420);

  BindTextField(kInputColumn, txtInVmac, {&lblInVmac, &cmdGetInVmac});
  BindInputBrowse(cmdGetInVmac, txtInVmac);
  cmdGetInVmac.Click = [this] { OnBrowseScript(); };  // a file dialog, not the dataset browser
  SetFirstField(txtInVmac);

  AddLayoutRun(1531, {&fraOKCancel, &cmdHelp, &cmdCancel, &cmdOK, &picArrow, &cmdBatch, &picParameters, &lblInVmac,
                      &txtInVmac, &cmdGetInVmac, &ctlBatch1});
  AddParameterControls({&lblInVmac, &txtInVmac, &cmdGetInVmac});
}

VARNELL_REGISTER_FORM(frmVmac)

void frmVmac::PrePopulateTool(const TextList& scripts) {
  if (scripts.empty()) return;
  FillFromPaths(scripts, false);
}

bool frmVmac::CheckField(GridColumn column) {
  // A blank field passes unchecked, so the dialog may be left empty.
  if (column != kInputColumn || platform::rt::Trim(txtInVmac.Text()).empty()) return true;
  std::string script = WithVmacExtension(txtInVmac.Text());
  // The extended path goes back into the box before the file check, so the check and the row see
  // the same path as the box shows.
  if (script != txtInVmac.Text()) txtInVmac.SetText(script);
  bool ok = ValidateInputFileBox(txtInVmac, "", CheckMode::Lenient, "VMAC");
  if (ok) {
    if (auto why = ScriptProblem(txtInVmac.Text())) {
      // The box and the row's field are both cleared before the refusal, so the rejected path does
      // not stay in the row.
      txtInVmac.SetText("");
      WriteField(kInputColumn, "");
      RefuseInput(kInputColumn, 0, 0, Text(texts::kInvalidEntry) + "\r\n" + *why);
      return false;
    }
  }
  SetInputBrowseTip();
  return ok;
}

std::optional<std::string> frmVmac::ScriptProblem(const std::string& script) {
  try {
    const auto text = platform::workspace::ReadTextFile(platform::files::ToNative(platform::rt::Trim(script)));
    // A nonzero line number names the first line that does not decode; zero means the whole text
    // is UTF-8.
    if (const std::size_t line = platform::rt::FirstLineNotUtf8(text.Text()))
      return platform::rt::NotUtf8Reason("Script " + platform::rt::Trim(script), line);
  } catch (const platform::rt::Error&) {  // default: told later
    // A file that cannot be read: its check says what is wrong with it.
  }
  return std::nullopt;
}

bool frmVmac::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column != kInputColumn) return true;
  std::string script = WithVmacExtension(text);
  // The extended path is written into firstRow's cell and handed back through text, so the caller
  // sees it too.
  if (script != text) {
    text = script;
    ctlBatch1.SetCell(firstRow, kInputColumn, script);
  }
  CellRange range{ctlBatch1.Object(), kInputColumn, firstRow, lastRow};
  bool ok = ValidateInputFileCells(text, range, "", CheckMode::Lenient, "VMAC");
  if (ok) {
    if (auto why = ScriptProblem(text)) {
      // A bad script clears every cell of the range before the refusal.
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kInputColumn, "");
      RefuseInput(kInputColumn, firstRow, lastRow, Text(texts::kInvalidEntry) + "\r\n" + *why);
      return false;
    }
  }
  SetInputBrowseTip();
  return ok;
}

void frmVmac::ShowRowInDialog(const TextList& cells) { txtInVmac.SetText(RowCell(cells, kInputColumn)); }

std::optional<TextList> frmVmac::RowForDataset(const std::string& path, bool) {
  // No extension is added and no file check is made here; only the UTF-8 read runs. A file that
  // cannot be read is let through.
  if (auto why = ScriptProblem(path)) {
    RefuseInput(kInputColumn, 0, 0, Text(texts::kInvalidEntry) + "\r\n" + *why);
    return std::nullopt;
  }
  return TextList{path};
}

std::optional<TextList> frmVmac::RowForFile(const std::string& path, bool first) {
  // A path that is not an existing VMAC file is reported in a warning box, and no row is made.
  if (!FileExists(path, "VMAC")) {
    ui::MsgBox(path + Text(texts::kIsNotAVmacScript), ui::vbExclamation + ui::vbMsgBoxSetForeground,
               Text(texts::kBenchkitWarning));
    return std::nullopt;
  }
  return RowForDataset(path, first);
}

// A saved block's rows are "&RUN <script>": a row of more words (a script
// path with blanks) or fewer is named with the file, and the rows after it are
// not loaded; a file without this form's block is said so. Both boxes are
// titled as the file checks' are.
bool frmVmac::LoadScriptRows(const std::string& file) {
  auto box = [](const std::string& prompt) {
    ui::MsgBox(prompt, ui::vbExclamation + ui::vbMsgBoxSetForeground, Text(texts::kBenchkitWarning));
  };
  TextList lines = Routines().LoadSavedScript(file, Caption());
  if (lines.empty()) {
    box(Text(texts::kTheFileDoesNotHold));
    return true;
  }
  std::size_t good = 0;
  while (good < lines.size() && WordCount(lines[good]) == 2) ++good;
  if (good > 0) AddBatchFileRows(TextList(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(good)));
  // The warning is skipped when the form was unloaded while rows were added. The result is true in
  // every case, including an empty file.
  if (good < lines.size() && IsLoaded()) box(file + Text(texts::kHoldsARowThatIs));
  return true;
}

void frmVmac::OnBrowseScript() {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    // The button is disabled and the hourglass is shown while the dialog is open. The button is
    // re-enabled only if the text box is still enabled.
    cmdGetInVmac.SetEnabled(false);
    cdlVmac.Filter = Text(texts::kVmacFilesVmac) + "| *.VMAC";
    cdlVmac.InitDir = GetInputPath();
    cdlVmac.Flags = kFlagHideReadOnly;
    cdlVmac.SetFileName("");
    cdlVmac.ShowOpen();
    std::string file = platform::rt::Trim(cdlVmac.FileName());
    // An empty file name leaves the field and the saved input path as they were. A chosen file's
    // parent folder is passed to SaveInputPath.
    if (!file.empty()) {
      txtInVmac.SetText(file);
      std::string parent = GetParentPath(file);
      SaveInputPath(parent);
      SetInputBrowseTip();
    }
    if (txtInVmac.Enabled()) cmdGetInVmac.SetEnabled(true);
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const platform::rt::RuntimeError&) {
    // A RuntimeError skips restoring the cursor and button and goes straight to ToolError with the
    // UnloadForm exit.
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

}  // namespace bkedit
