#pragma once
// BatchToolForm: the template of the batch tool forms. A form shows the
// tool's parameters on a panel (the dialog view) and can open a batch grid
// below it (the batch view), one row per run. OK checks the fields and
// cells, turns each row into an argument string and hands the rows, with
// their data locks, to a runner, which sends the tool's verb and each
// argument string to the interpreter.
//
// A tool form derives from it and gives only its own matter: its spec (the
// columns with captions, defaults, required flags, locks and word rules; its
// verb, runner and layout numbers), its controls bound to their columns, and
// the hooks where it departs: the checks of its fields and cells, how a row
// is shown in the dialog, and what a selected dataset gives as a row.
//
// The template owns the rest: field <-> grid sync, the changed state of the
// fields and cells, the checks before a run, browse and drop, the grid's
// events, saving and loading script blocks, OK and the runner, the views,
// layout and resize, the running mark, VaskInit and PrePopulate.
//
// A field counts as changed while its text differs from the text it held when
// it was last checked, and a cell while its text differs from the text that
// last passed its check; OK checks every row it runs, and every check made
// must pass. Each word goes through the shared name check (vmacnames) when
// its field or cell is left, and again for every row before a run or a save;
// a refused word is put back to the column's default (a field or cells) or
// stops the run or the save with a message naming the row and the column.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolForm.h"
#include "platform/batchgrid/GridColumn.h"
#include "platform/batchgrid/ctlBatch.h"
#include "platform/host/Relates.h"
#include "platform/rt/ScopedValue.h"
#include "platform/ui/Controls.h"

namespace bkedit {

using platform::batchgrid::ColumnAt;
using platform::batchgrid::ColumnNumber;
using platform::batchgrid::kFirstColumn;
using platform::batchgrid::NextColumn;
using platform::batchgrid::ctlBatch;

// How the shared name check reads a column's words.
enum class ColumnWord {
  CoverPath,  // a coverage path or name
  Value,      // a number or a word
  InfoTable,  // an INFO table with its folder
  File,       // a file with its folder
  Item,        // an item of the table, by the one item name rule
  RelateItem,  // an item, or "relate//item" of a related table (forms that keep relates)
  ItemList,    // items parted by blanks, each as Item
  Own,         // checked by the tool itself (TableRowScript)
};

// The lock a column's datasets take while a run works on them.
enum class ColumnLock { None, Read, Write, SchemaWrite };
// The grid's ColLocks word of a lock: "", "r", "w" or "sw".
constexpr std::string_view LockWord(ColumnLock lock) {
  switch (lock) {
    case ColumnLock::Read: return "r";
    case ColumnLock::Write: return "w";
    case ColumnLock::SchemaWrite: return "sw";
    case ColumnLock::None: break;
  }
  return "";
}

// A column of the batch grid. Tools write each row with designated
// initializers naming every field in this order, so that a swapped field
// cannot compile.
struct BatchColumn {
  TextId captionText{};        // caption text number (texts::k...)
  std::string defaultValue;       // "", a word, or "<optional>"
  bool required = false;
  ColumnLock lock = ColumnLock::None;
  int widthPercent = 0;
  ColumnWord word = ColumnWord::Value;
  bool number = false;            // "." in command lines, the user's separator in the dialog
  // The cells are checked whenever a check covers them, not only when they
  // changed since they last passed.
  bool checkAlways = false;
};

template <int32_t Count>
class ColumnRows;

// The rows of a form's columns in the grid's order, as ColumnRows gives them.
class ColumnTable {
 public:
  ColumnTable() = default;
  std::size_t size() const { return rows_.size(); }
  const BatchColumn& operator[](std::size_t k) const { return rows_[k]; }
  std::vector<BatchColumn>::const_iterator begin() const { return rows_.begin(); }
  std::vector<BatchColumn>::const_iterator end() const { return rows_.end(); }

 private:
  template <int32_t Count>
  friend class ColumnRows;
  explicit ColumnTable(std::vector<BatchColumn> rows) : rows_(std::move(rows)) {}
  std::vector<BatchColumn> rows_;
};

// A form's spec gives the row of each of its columns, naming the column, in
// the order the form declares them:
//   s.columns = ColumnRows<0>()
//                   .Column<frmBuild::kInputColumn>({.captionText = ..., ...})
//                   .Column<frmBuild::kFeatureColumn>({...});
// A row that names another column than the one after the last does not
// compile, so a column's row cannot stand apart from the column.
template <int32_t Count>
class ColumnRows {
 public:
  ColumnRows() requires(Count == 0) = default;
  template <GridColumn Next>
    requires(ColumnNumber(Next) == Count + 1)
  ColumnRows<Count + 1> Column(BatchColumn row) && {
    rows_.push_back(std::move(row));
    return ColumnRows<Count + 1>(std::move(rows_));
  }
  operator ColumnTable() && { return ColumnTable(std::move(rows_)); }

 private:
  template <int32_t>
  friend class ColumnRows;
  explicit ColumnRows(std::vector<BatchColumn> rows) : rows_(std::move(rows)) {}
  std::vector<BatchColumn> rows_;
};

struct BatchToolSpec {
  TextId captionText{};  // the form's caption (texts::k...)
  int32_t helpContext = 0;
  std::string toolname;      // the grid's tool name: the word of saved rows
  std::string savedWord;     // the word of saved rows when it is not the tool name
  std::string verb;          // the command word sent
  ColumnTable columns;
  RunnerKind runner = RunnerKind::ToolJobEx;
  int32_t refreshWord = 0;
  int32_t refreshType = 0;   // the dataset type refreshed (platform/host/Names.h)
  bool showLogOnSuccess = false;
  std::optional<GridColumn> outputColumn;  // the column of new outputs for CheckOutputColumn
  std::string inputTypes;    // catalog types of the input browse dialog
  std::string dropTypes;     // catalog types kept from a drop
  // The form's RowForDataset reports the host's input of a kind its tool
  // does not take itself (all such names together), so PrePopulate leaves
  // the kind test to it.
  bool reportsInputKinds = false;
  bool dropFiles = false;    // the first field also takes dropped files (OnDropFiles)
  TextId browseTitleText = texts::kInputCoverages;
  bool acceptsFiles = false;  // drops of files from the file system (RowForFile)
  TextId outputBrowseTitleText = texts::kOutputCoverageBrowseTitle;
  std::string outputTypes = "COVERAGE";  // catalog types of the output browse dialog
  int32_t formWidthMetric = 0;  // LayoutMetrics number of the form's width
  // The form offers items reached through relates: it keeps a RelateSet,
  // loads the interpreter's relates on activation while it holds none, puts
  // them in force before a run and writes them ahead of each saved block.
  bool keepsRelates = false;
  bool followUps = false;    // each row also gives a line of input for its command (RowCommand)
};

class BatchToolForm : public ToolForm {
 public:
  BatchToolForm(std::string name, BatchToolSpec spec);

  // The input dataset's column: the first, where drops and the browser put it.
  static constexpr GridColumn kInputColumn = kFirstColumn;

  // Keeps the host's input data as rows: the first dataset in the dialog,
  // the others as new rows; warns when it holds no usable dataset.
  void PrePopulate(const Variant& inputData) override;

  const BatchToolSpec& Spec() const { return spec_; }
  bool BatchView() const { return batchView_; }
  bool Synchronising() const { return sync_; }
  bool FormValid() const { return valid_; }
  // The shared name check of a column's word, as typed and as sent (empty,
  // "<optional>", "#" and the tool's own list entries pass): the vmacnames
  // check of the column's kind; an item column's word by the one item name
  // rule, a relate item only in a form that keeps relates.
  std::optional<std::string> WordProblem(GridColumn column, const std::string& text) const;
  // The field that takes drops and the first focus, and the input browse
  // button (none when the form has none).
  platform::ui::TextBox* FirstField() const { return firstField_; }
  platform::ui::CommandButton* InputBrowseButton() const { return inputBrowse_; }

  // The controls every batch tool form has.
  platform::ui::PictureBox picParameters{this, "picParameters"};
  platform::ui::Frame fraOKCancel{this, "fraOKCancel"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};
  platform::ui::CommandButton cmdCancel{this, "cmdCancel"};
  platform::ui::CommandButton cmdHelp{this, "cmdHelp"};
  platform::ui::CommandButton cmdBatch{this, "cmdBatch"};
  platform::ui::PictureBox picArrow{this, "picArrow"};
  ctlBatch ctlBatch1{this, "ctlBatch1"};

 protected:
  // --- Binding the tool's controls (in the tool's constructor).
  enum class FieldWidth { Full, Half, Fixed };
  // A text field of a column: its Change writes the column of the current
  // row; Enter and the focus run the dialog check; `checked` fields take part
  // in the changed state. The companions (label, browse button, units label)
  // follow the field when columns are enabled.
  void BindTextField(GridColumn column, platform::ui::TextBox& field, std::vector<platform::ui::Control*> companions,
                     FieldWidth width = FieldWidth::Full, bool checked = true);
  // Another kind of field (a list, an option group): the tool writes its value
  // with WriteField. focus is the control that takes the focus for the column;
  // checkCells: the column's cells go through CheckCells.
  void BindChoiceField(GridColumn column, platform::ui::Control& focus, std::vector<platform::ui::Control*> controls,
                       bool checkCells = false);
  // Browse buttons: the input one opens the dataset browser for several
  // datasets, the output one asks for a new dataset's name.
  void BindInputBrowse(platform::ui::CommandButton& button, platform::ui::TextBox& field);
  void BindOutputBrowse(platform::ui::CommandButton& button, platform::ui::TextBox& field);
  // The field that takes drops and the first focus.
  void SetFirstField(platform::ui::TextBox& field);
  // OK checks the changed fields as it takes the focus; a check that fails
  // there stops the click that gave it the focus (the refused field has its
  // old text back, and OK must not run the rows on that).
  void BindOkFocusCheck();
  // Layout margin k (1 .. 5) as measured at load.
  double LayoutMargin(int k) const { return k >= 1 && k <= 5 ? margin_[k] : 0; }
  // The batch grid's top: 30 twips below the parameter panel or the button
  // column, whichever reaches lower, so that the grid never covers a button
  // of a low panel. The form's height in the batch view holds the grid and
  // the bottom margin below it (layout margin 5).
  double GridTop() const;
  double BatchViewHeight() const;
  // The field of a column counts as changed until it is checked again.
  void ForgetFieldCheck(GridColumn column);
  // Whether the text field of a column was edited since it was last checked.
  bool FieldUnchecked(GridColumn column) const;
  // How the buttons of the frame stand: from 60 twips down, 390 apart, or
  // from 120 twips down, 420 apart.
  enum class ButtonStack { Close, Spaced };
  // Places the frame every batch form shares, from the design size of its
  // parameter area: the OK, Cancel, Help and Batch column beside the area
  // (the arrow on Batch), the form as wide as both and formHeight high, and
  // the batch grid across the form below the area.
  void PlaceFrame(double parametersWidth, double parametersHeight, double formHeight, ButtonStack stack);
  // Layout numbers of a control: Left and Width.
  void AddLayout(platform::ui::Control& control, int32_t leftMetric, int32_t widthMetric);
  // Layout numbers of controls whose numbers follow one another: the first
  // control takes first and first + 1, the next first + 2 and first + 3, ...
  void AddLayoutRun(int32_t first, std::initializer_list<platform::ui::Control*> controls);
  // The controls that EnableParameterControls switches, in the tool's order.
  void AddParameterControl(platform::ui::Control& control);
  void AddParameterControls(std::initializer_list<platform::ui::Control*> controls);

  // --- Building the parameter panel (in the tool's constructor).
  // Controls that stand on the panel.
  void PutOnPanel(std::initializer_list<platform::ui::Control*> controls);
  // A label on the panel: its text number (its tag) gives its caption; in
  // the label column (120 twips in) 30 twips below the top of its row.
  void PlaceLabel(platform::ui::Label& label, TextId tag, double rowTop, double width = 1455);
  struct PanelLabel {
    platform::ui::Label& label;
    TextId tag;
    double rowTop;
  };
  void PlaceLabels(std::initializer_list<PanelLabel> labels, double width = 1455);
  // A field on the panel and its browse button (graphical) 60 twips to its
  // right, both one line (315 twips) high; the button keeps to the field's
  // right end when the form is resized and the field widens.
  void PlaceBrowseField(platform::ui::TextBox& field, platform::ui::CommandButton& browse, double left, double top,
                        double width);

  // --- Hooks of the tool.
  // The dialog check of a column's field (run when the field changed); the
  // result is whether it passed.
  virtual bool CheckField(GridColumn column) = 0;
  // The check of a column's cells in rows firstRow .. lastRow, given the
  // trimmed text of the first one; refill asks for derived cells.
  virtual bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) = 0;
  // Copies a row's cells into the fields.
  virtual void ShowRowInDialog(const TextList& cells) = 0;
  // The cells of a row for a selected or dropped dataset, or none when the
  // tool refuses it (it has shown why). first: the dataset fills the dialog.
  virtual std::optional<TextList> RowForDataset(const std::string& path, bool first) = 0;
  // The same for a file dropped from the file system (forms that accept
  // files); by default as a selected dataset.
  virtual std::optional<TextList> RowForFile(const std::string& path, bool first) { return RowForDataset(path, first); }
  // An entry of the tool's own lists that is no name (the all-items entry
  // of an item column): it passes the word check as it stands.
  virtual bool IsListEntry(GridColumn /*column*/, const std::string& /*word*/) const { return false; }
  // The tool's start values at load (lists, options).
  virtual void OnLoadValues() {}
  // The tool's rewriting of the lock lines (after BuildLockList).
  virtual void RewriteLocks(TextList& /*locks*/, const TextList& /*arguments*/) {}
  // After the output browse button has put a name in the output field.
  virtual void OnOutputBrowsed() {}
  // A character typed into a column's text field (before Enter is handled).
  virtual void OnFieldKeyPress(GridColumn /*column*/, int /*keyAscii*/) {}
  // After the full- and half-width fields took the panel's width w.
  virtual void OnParametersResized(double /*w*/) {}
  // After the parameter controls were enabled or disabled, by the view or
  // by the grid's column range (the tool keeps its dependent controls).
  virtual void OnParametersEnabled() {}
  // Files dropped on the first field (a drop without catalog names), for
  // the tools whose spec takes them.
  virtual void OnDropFiles(const TextList& /*files*/) {}
  // Before OK, a save or a load reads the rows (the tool stores what its
  // fields hold).
  virtual void OnBeforeRowsRead() {}
  // The argument strings just built (for a run or a saved block): the tool
  // may rewrite them; false stops (the tool has said why).
  virtual bool RewriteArguments(TextList& /*arguments*/) { return true; }
  // The cells of a row read from a saved block, before it is shown or added.
  virtual void OnRowLoaded(TextList& /*cells*/) {}
  // After activation loaded relates into an empty set (lists of items may
  // now offer more).
  virtual void OnRelatesLoaded() {}
  // Right before the rows go to the runner; false stops the run (a question
  // the user answered No to).
  virtual bool ConfirmRun(const TextList& /*arguments*/) { return true; }
  // The one question of a tool that replaces or deletes a person's data
  // (ConfirmRun of Clean, Generalize and Transform in place, Delete feature
  // class): each label with the names it lists (each name on a line of its
  // own), then the question, in one Yes/No box titled as every warning; a
  // label without names is left out. True when nothing is listed or the
  // answer is Yes.
  struct ChangedData {
    TextId label;
    TextList names;
  };
  bool AskBeforeChanging(const std::vector<ChangedData>& changed, TextId question);
  // The inputs of the argument strings whose word of the output column
  // names their input (NamesOneDataset): the rows that write into their
  // input, each input once, in the order of the rows.
  static TextList InputsWrittenInPlace(const TextList& arguments, GridColumn output);
  // The columns that make the argument strings (1 .. n; all by default).
  virtual int ArgumentColumns() const { return static_cast<int>(spec_.columns.size()); }
  // The answer texts of the rows firstRow .. lastRow (one per argument
  // string, queued before each row's command and saved as lines after it),
  // or none.
  virtual std::optional<TextList> FollowUpTexts(int /*firstRow*/, int /*lastRow*/) { return std::nullopt; }
  // Loads the rows of a saved script itself; false leaves it to the template.
  virtual bool LoadScriptRows(const std::string& /*file*/) { return false; }
  // The template's rows of loaded lines ("<verb> <cells...>"): each fills
  // the untouched first row or becomes a new one, then the rows are checked.
  void AddBatchFileRows(const TextList& lines);
  // A row's argument string as it runs and is saved (its cells joined by
  // blanks, numbers sent as values) and, for a spec with followUps, the line
  // of input its command reads. false: the row cannot run (the tool has said
  // why).
  virtual bool RowCommand(int /*row*/, std::string& /*arguments*/, std::string& /*followUp*/) { return true; }
  // After the datasets of a selection or a drop of names became rows.
  virtual void OnSelectionDone() {}
  // After the grid removed a row (the row's number; later rows moved up).
  virtual void OnGridRowRemoved(int /*row*/) {}

  // --- Hooks of the INFO table tools (runner TablesJob).
  // The workspace and the table manager's answer script of a row's cells,
  // or nothing when the row cannot run (the tool has said why).
  struct TableRow {
    std::string workspace;
    std::string script;
  };
  virtual std::optional<TableRow> TableRowScript(const TextList& /*cells*/) { return std::nullopt; }
  // The cells of a row read back from a saved block, or nothing when the
  // block is not in the tool's format. For a spec with followUps: the row
  // line (tool name and arguments) and its input lines; nothing passes the
  // row over, no cells end the load as a file not in the format.
  virtual std::optional<TextList> CellsFromSavedRow(const std::string& /*workspaceLine*/,
                                                    const std::string& /*script*/) {
    return std::nullopt;
  }
  // Runs the rows (the library's table runner unless the tool adds to it);
  // the run status.
  virtual int32_t RunTables(TablesJob& job, const std::vector<TextList>& rows);

  // --- Services for the tools.
  // After rows were added from a drop: the last row is selected and shown
  // with every control enabled; more rows than switchAbove open the batch
  // view.
  void ShowAddedRows(int switchAbove = 1);
  // Adds a row of cells to the grid.
  void AddGridRow(const TextList& cells);
  // Writes a column of the current row while the form synchronises.
  void WriteField(GridColumn column, const std::string& text);
  // The same after a key changed the field (`edit`, `text` now): the cells
  // are changed as the key changed the field.
  void WriteFieldEdit(GridColumn column, const platform::ui::TextEdit& edit, const std::string& text);
  // Runs f with the fields kept from writing into the grid (a cell check that
  // refills the dialog's lists must not change the current row).
  template <class F>
  void Unsynced(F&& f) {
    platform::rt::ScopedValue unsynced(sync_, false);
    f();
  }
  // The shared dataset checks, with the browse tip after a pass: an input
  // dataset of a kind (access Lenient reads it, Strict writes it) in a field
  // or in column 1's cells; an output coverage (mode Lenient: the input
  // itself may be named, Strict: it must be new) in a field or in a column's
  // cells.
  bool CheckInputBox(platform::ui::TextBox& box, RequiredKind kind, CheckMode access);
  bool CheckInputCells(std::string& text, RequiredKind kind, int firstRow, int lastRow, CheckMode access);
  bool CheckOutputBox(platform::ui::TextBox& box, CheckMode mode);
  bool CheckOutputCells(std::string& text, GridColumn column, int firstRow, int lastRow, CheckMode mode);
  // The one way a form refuses an input: one box (titled as every check's)
  // with the reason, which names the input, and the field marked: in the
  // dialog view the column's field takes the focus, in the batch view the
  // cells of rows firstRow .. lastRow are highlighted (rows 0: the field only).
  void RefuseInput(GridColumn column, int firstRow, int lastRow, const std::string& reason);
  // The one intake of an input dataset that comes from outside the fields
  // (the host's selection or benchkit's --input, the browser, a drop, a row
  // of a saved script): a name the command line cannot take, or a dataset
  // the engine cannot read (InputIntakeProblem), is refused (RefuseInput)
  // before anything of it is read, and no row is made of it. True when
  // refused. A typed input meets the same check in the field's check.
  bool IntakeRefuses(const std::string& path);
  // A row read from a saved script, through the intake: refused, or shown in
  // the dialog while the grid is untouched, otherwise added. False when the
  // form has unloaded.
  bool PlaceLoadedRow(const TextList& cells);
  // Checks the fields that changed; the result also goes to FormValid.
  bool ValidateDialogFields();
  // Checks the cells of a range that changed since they last passed.
  bool ValidateGridCells(int firstRow, int lastRow, GridColumn firstColumn, GridColumn lastColumn, bool refill);
  // Checks every cell from a row on and shows the last bad row.
  bool ValidateAllRows(int startRow);
  // Shows a row in the dialog (sync: the fields also write into the current row).
  void ShowRow(const TextList& cells, bool sync);
  // The column-range handler: only the fields of the columns stay enabled.
  void SelectColumns(GridColumn first, GridColumn last);
  void EnableParameterControls(bool enabled);
  void SetInputBrowseTip();
  void SetOutputBrowseTip();
  // Switches between the dialog and the batch view.
  void SwitchView();
  // Fills the dialog and new rows from catalog names.
  void FillFromSelection(const Ptr<platform::host::Collection>& names);
  // Whether the grid still holds only its untouched first row.
  bool BatchGridHasEntries();
  // Fills the dialog and new rows from paths: the first fills the dialog
  // (files: through RowForFile), each further one a new row.
  void FillFromPaths(const TextList& paths, bool files);
  // A text by number from the string service, or the design wording when
  // the service has none.
  static std::string Text(TextId number);
  // A warning box titled text 20002.
  static void Warn(const std::string& prompt);
  // The interpreter object (from VaskInit).
  Ptr<IDispatch>& Vask() { return vask_; }
  // The units of a dataset for the units labels, one lookup at a time: a
  // request while one runs gives none.
  std::string DatasetUnits(const std::string& path);
  // The error exit (HandleToolError).
  void ToolError(ToolErrorExit exit, ToolErrorKind kind);
  // Forms that keep relates: the relates held (made on first use), and the
  // items they reach from a feature class of a coverage appended to a list.
  // The relate manager's failures are RuntimeErrors.
  platform::host::RelateSet& Relates();
  void AddRelateItems(TextList& items, const std::string& coverage, const std::string& featureWord);
  bool CheckRelateItem(const std::string& relate, const std::string& item);

  // Form events.
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(int& cancel) override;

 private:
  // The tab order is the form's reading order: the parameters top to bottom
  // (left to right within a row), then OK, Cancel, Help, the batch button
  // and the batch grid.
  void OrderTabs();
  struct Binding {
    GridColumn column{};
    platform::ui::Control* focus = nullptr;       // the field
    platform::ui::TextBox* text = nullptr;        // a text field
    std::vector<platform::ui::Control*> controls; // field and companions
    FieldWidth width = FieldWidth::Full;
    bool checked = false;       // the field's changes are checked
    bool checkCells = false;    // the column's cells are checked
  };
  struct Layout {
    platform::ui::Control* control;
    int32_t left, width;
  };

  Binding* BindingOf(GridColumn column);
  void RequireColumn(GridColumn column) const;
  void ApplyLayoutMetrics();
  void LocalizeTexts();
  void MeasureMargins();
  void ResizeParameters();
  void SetPictures();
  bool FieldChanged(const Binding& b) const;
  void MarkFieldsChecked();
  void RecordPassed(int firstRow, int lastRow, GridColumn column);
  void RecordFilled(int firstRow, int lastRow, GridColumn column);
  // The lock lines of INFO tables named by the table columns take the
  // table's own place (the workspace's info folder), so that a coverage of
  // the same name is another dataset.
  void LockTablesByKind(TextList& locks);
  void RecordRowFilled(int row);
  bool NeedsRefill(int firstRow, int lastRow, GridColumn column) const;
  bool CellNeedsCheck(int row, GridColumn column) const;
  bool CheckRowsBeforeRun(int firstRow, int lastRow);
  // Every required cell of the rows holds a value; the first empty one is
  // refused (RefuseInput), before any check of the tool meets it.
  bool RequiredCellsGiven(int firstRow, int lastRow);
  // The shared name check of a field's text or a range of cells, which get
  // the column's default back when refused.
  std::string ColumnDefault(GridColumn column) const;
  // The spec's row of a column, or none outside the spec.
  const BatchColumn* ColumnRow(GridColumn column) const;
  // The column's checkAlways (BatchColumn).
  bool ColumnChecksAlways(GridColumn column) const;
  bool CheckFieldWord(const Binding& b);
  bool CheckCellWords(GridColumn column, int firstRow, int lastRow);
  // Cells a tool's check refused and left as they were (before: their texts
  // before the check) get the column's default back and are marked.
  void ResetRefusedCells(int firstRow, int lastRow, GridColumn column, const TextList& before);
  bool CheckWords(int firstRow, int lastRow);
  std::optional<TextList> BuildCommandArguments();
  bool SendNumbersAsValues(std::string& arguments, int row);
  std::optional<std::vector<TextList>> RowsToRun(int firstRow, int lastRow);
  void RunTablesRows(int firstRow, int lastRow);
  void SaveTablesRows();
  void LoadTablesRows(const std::string& file);
  void LoadFollowUpRows(const std::string& file);
  void FocusField(platform::ui::Control& control);

  void OnOK();
  void OnRowSelected(const TextList& cells);
  void OnColumnsSelected(GridColumn first, GridColumn last);
  void OnGridReset();
  void OnSaveRequested();
  void OnLoadRequested();
  void OnCellsEdited(int r1, int r2, GridColumn c1, GridColumn c2);
  void OnGridGotFocus();
  void OnRowRemoved(int row);
  void OnBrowseInput();
  void OnBrowseOutput();
  void OnDragOver(platform::ui::DataObject& data, int& effect);
  void OnDrop(platform::ui::DataObject& data, int& effect);

  BatchToolSpec spec_;
  std::vector<Binding> bindings_;
  std::vector<Layout> layout_;
  std::vector<platform::ui::Control*> parameterControls_;
  platform::ui::TextBox* firstField_ = nullptr;
  platform::ui::TextBox* inputField_ = nullptr;
  platform::ui::TextBox* outputField_ = nullptr;
  platform::ui::CommandButton* inputBrowse_ = nullptr;
  bool browsing_ = false;  // the rows are filled from the dataset browser
  std::vector<platform::ui::CommandButton*> browseButtons_;
  // Each browse button placed beside its field (PlaceBrowseField).
  std::vector<std::pair<platform::ui::TextBox*, platform::ui::CommandButton*>> browseFields_;
  Ptr<IDispatch> messages_;
  TextList followUps_;  // the rows' input lines of the last BuildCommandArguments
  bool sync_ = true;
  bool batchView_ = false;
  bool valid_ = false;
  bool okFocusFailed_ = false;  // the check as OK took the focus failed
  bool unitsBusy_ = false;      // a DatasetUnits lookup runs
  std::map<GridColumn, std::string> fieldChecked_;            // column -> text when last checked
  std::map<std::pair<int, GridColumn>, std::string> passed_;  // (row, column) -> text that passed
  // (row, column) -> the text for which the row's derived cells were last
  // made: a refill is asked for only when the cell now holds another text,
  // so values typed after a row was filled are kept.
  std::map<std::pair<int, GridColumn>, std::string> filledFor_;
  // The table tools: row -> its cells when it last ran without an error;
  // such a row runs again only when the user says so.
  std::map<int, TextList> tablesDone_;
  double margin_[6] = {0, 0, 0, 0, 0, 0};                // layout margins 1 .. 5
  std::unique_ptr<platform::host::RelateSet> relates_;
  std::unique_ptr<platform::host::RelateManager> relateManager_;
  platform::host::RelateManager& RelateManager();
};

// The helpers every form uses.
// Selects the whole text of a text box; errors are ignored.
void SelectAllText(platform::ui::Control& control);
// The cell of a column in a row of cells, or "" when the row is shorter.
std::string RowCell(const TextList& cells, GridColumn column);
// Whether two dataset paths name one dataset: blanks around and letter case
// do not count, as in a drive path.
bool NamesOneDataset(const std::string& a, const std::string& b);
// The same cell to rewrite, or none when the row is shorter.
std::string* FindRowCell(TextList& cells, GridColumn column);

}  // namespace bkedit
