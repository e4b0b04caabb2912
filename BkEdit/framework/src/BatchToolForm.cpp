#include "bkedit/framework/BatchToolForm.h"

#include <stdexcept>

#include <algorithm>
#include <set>

#include "bkedit/framework/CatalogSelection.h"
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

namespace {

constexpr int32_t kPictureArrowBatch = 15095;
constexpr int32_t kPictureArrowSingle = 15096;
// The OK, Cancel, Help and Batch buttons' frame.
constexpr double kButtonStackHeight = 1860;
constexpr double kBrowseGap = 60;  // between a field and its browse button
constexpr uint32_t kLightGrey = 0xC0C0C0;

std::string JoinWith(const TextList& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// The words of a text split at single blanks.
TextList SplitBlanks(std::string_view text) {
  TextList words;
  std::size_t start = 0;
  for (;;) {
    std::size_t blank = text.find(' ', start);
    words.emplace_back(text.substr(start, blank == std::string_view::npos ? text.npos : blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return words;
}

// Each design value of a layout number becomes the number's size unless the
// metrics already define it, then the number is read back as twips.
double MetricOrDefine(int32_t number, double designTwips) {
  platform::host::LayoutMetrics metrics;
  try {
    return platform::rt::ReadFileNumber(metrics.GetString(number)).value_or(designTwips);
  } catch (const RuntimeError&) {  // default: not there
    platform::host::LayoutMetrics::Define(number, static_cast<int32_t>(designTwips));
    return designTwips;
  }
}

// Where a column's cell stands in a row of cells, or none when the row is shorter.
std::optional<std::size_t> CellIndex(const TextList& cells, GridColumn column) {
  const int number = ColumnNumber(column);
  if (number < 1 || static_cast<std::size_t>(number) > cells.size()) return std::nullopt;
  return static_cast<std::size_t>(number - 1);
}

}  // namespace

void SelectAllText(ui::Control& control) {
  if (auto* box = dynamic_cast<ui::TextBox*>(&control)) {
    try {
      box->SetSelStart(0);
      box->SetSelLength(static_cast<int>(box->Text().size()));
    } catch (const RuntimeError&) {  // default: refused by a control
      // A box that takes no selection keeps the caret where it is.
    }
  }
}

std::string RowCell(const TextList& cells, GridColumn column) {
  const std::optional<std::size_t> k = CellIndex(cells, column);
  return k ? cells[*k] : std::string();
}

std::string* FindRowCell(TextList& cells, GridColumn column) {
  const std::optional<std::size_t> k = CellIndex(cells, column);
  return k ? &cells[*k] : nullptr;
}

bool BatchToolForm::CheckInputBox(ui::TextBox& box, RequiredKind kind, CheckMode access) {
  if (!Routines().ValidateInputDatasetBox(box, kind, "", access, hWnd())) return false;
  SetInputBrowseTip();
  return true;
}

bool BatchToolForm::CheckInputCells(std::string& text, RequiredKind kind, int firstRow, int lastRow, CheckMode access) {
  if (!Routines().ValidateInputDatasetCells(text, kind, ctlBatch1.Object(), kInputColumn, firstRow, lastRow, "", access,
                                            hWnd()))
    return false;
  SetInputBrowseTip();
  return true;
}

bool BatchToolForm::CheckOutputBox(ui::TextBox& box, CheckMode mode) {
  if (!Routines().ValidateOutputCoverageBox(box, "", mode)) return false;
  SetOutputBrowseTip();
  return true;
}

bool BatchToolForm::CheckOutputCells(std::string& text, GridColumn column, int firstRow, int lastRow, CheckMode mode) {
  if (!Routines().ValidateOutputCoverageCells(text, ctlBatch1.Object(), column, firstRow, lastRow, "", mode))
    return false;
  SetOutputBrowseTip();
  return true;
}

std::string BatchToolForm::DatasetUnits(const std::string& path) {
  if (unitsBusy_) return {};
  platform::rt::ScopedValue busy(unitsBusy_, true);
  return Routines().GetDatasetUnits(Vask(), path);
}

std::string BatchToolForm::Text(TextId number) { return GetString(number); }

void BatchToolForm::Warn(const std::string& prompt) {
  ui::MsgBox(prompt, ui::vbExclamation + ui::vbMsgBoxSetForeground, Text(texts::kWarningTitle));
}

BatchToolForm::BatchToolForm(std::string name, BatchToolSpec spec) : ToolForm(std::move(name)), spec_(std::move(spec)) {
  SetCaption(Text(spec_.captionText));
  SetTag(std::to_string(spec_.captionText.Number()));
  cmdOK.SetCaption("OK");
  cmdOK.SetTag(std::to_string(texts::kOK.Number()));
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetTag(std::to_string(texts::kCancel.Number()));
  cmdCancel.SetCancel(true);
  cmdHelp.SetCaption("Help");
  cmdHelp.SetTag(std::to_string(texts::kHelp.Number()));
  cmdBatch.SetCaption("Batch   ");
  cmdBatch.SetTag(std::to_string(texts::kBatchAtLoad.Number()));
  for (ui::Control* c : std::initializer_list<ui::Control*>{&cmdOK, &cmdCancel, &cmdHelp, &cmdBatch, &picArrow})
    c->SetContainer(fraOKCancel);
  picParameters.SetBorderStyle(0);

  // The grid's design properties come from the tool's columns.
  const int n = static_cast<int>(spec_.columns.size());
  TextList captions, defaults, widths, required, locks;
  bool anyLock = false;
  for (const BatchColumn& c : spec_.columns) {
    // Only a form that follows relates offers their items.
    if (c.word == ColumnWord::RelateItem && !spec_.keepsRelates)
      throw std::logic_error(Name() + ": a relate item column in a form that keeps no relates");
    captions.push_back(Text(c.captionText));
    defaults.push_back(c.defaultValue);
    widths.push_back(std::to_string(c.widthPercent));
    required.push_back(c.required ? "y" : "n");
    locks.emplace_back(LockWord(c.lock));
    anyLock = anyLock || c.lock != ColumnLock::None;
  }
  if (spec_.outputColumn && !ColumnRow(*spec_.outputColumn))
    throw std::logic_error(Name() + ": the output column is no column of the form");
  ctlBatch1.Setcolcount(n);
  ctlBatch1.Setcolcaptions(JoinWith(captions, "\r\n"));
  ctlBatch1.Setdefvalues(JoinWith(defaults, "\r\n"));
  ctlBatch1.Settoolname(spec_.toolname);
  ctlBatch1.Setcolwidth(JoinWith(widths, "\r\n"));
  ctlBatch1.Setcolrequired(JoinWith(required, "\r\n"));
  if (anyLock) ctlBatch1.Setcollocks(JoinWith(locks, "\r\n"));

  cmdOK.Click = [this] { OnOK(); };
  cmdCancel.Click = [this] { ui::Unload(*this); };
  cmdHelp.Click = [this] {
    try {
      ShowHelpTopic(spec_.helpContext);
    } catch (const RuntimeError&) {  // default: optional part
      // No help file: the help button does nothing.
    }
  };
  cmdBatch.GotFocus = [this] { ValidateDialogFields(); };
  cmdBatch.Click = [this] { SwitchView(); };
  picArrow.Click = [this] {
    if (cmdBatch.IsReachable()) cmdBatch.SetFocus();
    if (IsLoaded()) SwitchView();
  };
  picParameters.Resize = [this] { ResizeParameters(); };

  ctlBatch1.RowSelected = [this](const TextList& cells) { OnRowSelected(cells); };
  ctlBatch1.ColumnsSelected = [this](GridColumn a, GridColumn b) { OnColumnsSelected(a, b); };
  ctlBatch1.GridReset = [this] { OnGridReset(); };
  ctlBatch1.SaveRequested = [this] { OnSaveRequested(); };
  ctlBatch1.LoadRequested = [this] { OnLoadRequested(); };
  ctlBatch1.CellsEdited = [this](int r1, int r2, GridColumn c1, GridColumn c2) { OnCellsEdited(r1, r2, c1, c2); };
  ctlBatch1.GotFocus = [this] { OnGridGotFocus(); };
  ctlBatch1.RowRemoved = [this](int row) { OnRowRemoved(row); };
}

// --- Binding the tool's controls.

void BatchToolForm::BindTextField(GridColumn column, ui::TextBox& field, std::vector<ui::Control*> companions,
                                  FieldWidth width, bool checked) {
  RequireColumn(column);
  Binding b;
  b.column = column;
  b.focus = &field;
  b.text = &field;
  b.controls = {&field};
  b.controls.insert(b.controls.end(), companions.begin(), companions.end());
  b.width = width;
  b.checked = checked;
  b.checkCells = checked;
  bindings_.push_back(std::move(b));
  std::sort(bindings_.begin(), bindings_.end(), [](const Binding& x, const Binding& y) { return x.column < y.column; });
  // A key changes the grid's cell as it changed the field, not by writing the
  // whole text again (typing stays linear in the text's length).
  field.Change = [this, column, &field] {
    if (const auto& edit = field.LastEdit())
      WriteFieldEdit(column, *edit, field.Text());
    else
      WriteField(column, field.Text());
  };
  field.KeyPress = [this, column](int& key) {
    OnFieldKeyPress(column, key);
    if (key != ui::vbKeyReturn) return;
    key = 0;
    ValidateDialogFields();
  };
  field.GotFocus = [this, &field] {
    ValidateDialogFields();
    if (IsLoaded()) SelectAllText(field);
  };
}

void BatchToolForm::BindChoiceField(GridColumn column, ui::Control& focus, std::vector<ui::Control*> controls,
                                    bool checkCells) {
  RequireColumn(column);
  Binding b;
  b.column = column;
  b.checkCells = checkCells;
  b.focus = &focus;
  b.controls = std::move(controls);
  b.width = FieldWidth::Fixed;
  bindings_.push_back(std::move(b));
  std::sort(bindings_.begin(), bindings_.end(), [](const Binding& x, const Binding& y) { return x.column < y.column; });
}

void BatchToolForm::BindInputBrowse(ui::CommandButton& button, ui::TextBox& field) {
  inputBrowse_ = &button;
  inputField_ = &field;
  browseButtons_.insert(browseButtons_.begin(), &button);
  button.Click = [this] { OnBrowseInput(); };
  button.GotFocus = [this] { ValidateDialogFields(); };
}

void BatchToolForm::BindOutputBrowse(ui::CommandButton& button, ui::TextBox& field) {
  outputField_ = &field;
  browseButtons_.push_back(&button);
  button.Click = [this] { OnBrowseOutput(); };
  button.GotFocus = [this] { ValidateDialogFields(); };
}

void BatchToolForm::SetFirstField(ui::TextBox& field) {
  firstField_ = &field;
  field.SetOLEDropMode(ui::vbOLEDropManual);
  field.OLEDragOver = [this](ui::DataObject& data, int& effect, int, int, double, double, int) {
    OnDragOver(data, effect);
  };
  field.OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) { OnDrop(data, effect); };
}

void BatchToolForm::BindOkFocusCheck() {
  cmdOK.GotFocus = [this] { okFocusFailed_ = !ValidateDialogFields(); };
  cmdOK.LostFocus = [this] { okFocusFailed_ = false; };
}

// A field bound to a column the spec does not have is the form's own fault.
void BatchToolForm::RequireColumn(GridColumn column) const {
  if (!ColumnRow(column))
    throw std::logic_error(Name() + ": column " + std::to_string(ColumnNumber(column)) + " is no column of the form");
}

void BatchToolForm::ForgetFieldCheck(GridColumn column) { fieldChecked_[column] = "\x01"; }

void BatchToolForm::PlaceFrame(double parametersWidth, double parametersHeight, double formHeight,
                               ButtonStack stack) {
  const double formWidth = parametersWidth + 1380;
  SetWidth(formWidth);
  // The form holds the button stack beside a low parameter panel too.
  SetHeight(std::max(formHeight, kButtonStackHeight + ui::Form::kCaptionTwips + 2 * ui::Form::kBorderTwips));
  picParameters.Move(0, 0, parametersWidth, parametersHeight);
  fraOKCancel.Move(parametersWidth + 45, 0, 1215, kButtonStackHeight);
  const double top = stack == ButtonStack::Close ? 60 : 120;
  const double step = stack == ButtonStack::Close ? 390 : 420;
  ui::CommandButton* buttons[] = {&cmdOK, &cmdCancel, &cmdHelp, &cmdBatch};
  for (int i = 0; i < 4; ++i) buttons[i]->Move(60, top + i * step, 1095, 345);
  picArrow.Move(840, top + 3 * step + 60, 255, 225);
  ctlBatch1.Move(0, GridTop(), formWidth - 2 * ui::Form::kBorderTwips, 1815);
}

double BatchToolForm::GridTop() const {
  return std::max(picParameters.Top() + picParameters.Height(), fraOKCancel.Top() + fraOKCancel.Height()) + 30;
}

double BatchToolForm::BatchViewHeight() const { return GridTop() + ctlBatch1.Height() + margin_[5]; }

void BatchToolForm::AddLayout(ui::Control& control, int32_t leftMetric, int32_t widthMetric) {
  layout_.push_back({&control, leftMetric, widthMetric});
}

void BatchToolForm::AddLayoutRun(int32_t first, std::initializer_list<ui::Control*> controls) {
  for (ui::Control* control : controls) {
    AddLayout(*control, first, first + 1);
    first += 2;
  }
}

void BatchToolForm::AddParameterControl(ui::Control& control) { parameterControls_.push_back(&control); }

void BatchToolForm::AddParameterControls(std::initializer_list<ui::Control*> controls) {
  for (ui::Control* control : controls) AddParameterControl(*control);
}

void BatchToolForm::PutOnPanel(std::initializer_list<ui::Control*> controls) {
  for (ui::Control* control : controls) control->SetContainer(picParameters);
}

void BatchToolForm::PlaceLabel(ui::Label& label, TextId tag, double rowTop, double width) {
  label.SetContainer(picParameters);
  label.SetCaption(Text(tag));
  label.SetTag(std::to_string(tag.Number()));
  label.Move(120, rowTop + 30, width, 255);
}

void BatchToolForm::PlaceLabels(std::initializer_list<PanelLabel> labels, double width) {
  for (const PanelLabel& l : labels) PlaceLabel(l.label, l.tag, l.rowTop, width);
}

void BatchToolForm::PlaceBrowseField(ui::TextBox& field, ui::CommandButton& browse, double left, double top,
                                     double width) {
  PutOnPanel({&field, &browse});
  field.Move(left, top, width, 315);
  browse.Move(left + width + kBrowseGap, top, 330, 315);
  browse.SetStyle(1);  // graphical
  browseFields_.emplace_back(&field, &browse);
}

BatchToolForm::Binding* BatchToolForm::BindingOf(GridColumn column) {
  for (Binding& b : bindings_)
    if (b.column == column) return &b;
  return nullptr;
}

// --- Load, activate, resize, unload.

void BatchToolForm::Form_Load() {
  ApplyLayoutMetrics();
  LocalizeFormFonts(*this);
  MeasureMargins();
  TextList captions;
  for (const BatchColumn& c : spec_.columns) captions.push_back(Text(c.captionText));
  ctlBatch1.Setcolcaptions(JoinWith(captions, "\r\n"));
  ctlBatch1.SetVisible(false);
  ctlBatch1.InitGrid();
  sync_ = true;
  batchView_ = false;
  LocalizeTexts();
  SetPictures();
  OnLoadValues();
  ui::Screen().SetMousePointer(ui::vbDefault);
  const std::string settings = Text(texts::kSettings);
  bool topmost = SettingAsBool(GetToolSetting(GetProcessKey(), settings, Text(texts::kAlwaysOnTop), "0"));
  SetWindowTopmost(hWnd(), topmost ? -1 : 0);
  SaveToolSetting(GetProcessKey(), settings, kToolCurrentlyRunning, "1");
  RestoreFormPosition(*this);
  SetInputBrowseTip();
  SetOutputBrowseTip();
  MarkFieldsChecked();
  OrderTabs();
}

void BatchToolForm::OrderTabs() {
  // A control's place on the form: its container's place plus its own.
  auto place = [](const ui::Control& c) {
    double left = 0, top = 0;
    for (const ui::Control* at = &c; at; at = at->Container()) {
      left += at->LeftTwips();
      top += at->TopTwips();
    }
    return std::pair<double, double>{top, left};
  };
  const std::vector<ui::Control*> stack = {&cmdOK, &cmdCancel, &cmdHelp, &cmdBatch, &picArrow, &ctlBatch1};
  std::vector<std::pair<std::pair<double, double>, ui::Control*>> fields;
  for (ui::Control* c : Controls()) {
    if (std::find(stack.begin(), stack.end(), c) != stack.end() || c == &fraOKCancel || c == &picParameters) continue;
    fields.push_back({place(*c), c});
  }
  std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
  // Controls whose tops lie within a label's height of a row's first one
  // share its row, read left to right.
  constexpr double kRowSlack = 150;
  for (std::size_t row = 0; row < fields.size();) {
    std::size_t end = row + 1;
    while (end < fields.size() && fields[end].first.first - fields[row].first.first <= kRowSlack) ++end;
    std::stable_sort(fields.begin() + static_cast<std::ptrdiff_t>(row), fields.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const auto& a, const auto& b) { return a.first.second < b.first.second; });
    row = end;
  }
  int index = 0;
  picParameters.SetTabIndex(index++);
  for (auto& [at, c] : fields) c->SetTabIndex(index++);
  fraOKCancel.SetTabIndex(index++);
  for (ui::Control* c : stack) c->SetTabIndex(index++);
}

void BatchToolForm::ApplyLayoutMetrics() {
  if (spec_.formWidthMetric) SetWidth(MetricOrDefine(spec_.formWidthMetric, Width()));
  // The five buttons take the shared numbers first, then their own.
  ui::Control* shared[] = {&cmdOK, &cmdCancel, &cmdHelp, &picArrow, &cmdBatch};
  for (int i = 0; i < 5; ++i) {
    shared[i]->SetLeft(MetricOrDefine(2 + 2 * i, shared[i]->Left()));
    shared[i]->SetWidth(MetricOrDefine(3 + 2 * i, shared[i]->Width()));
  }
  for (const Layout& l : layout_) {
    l.control->SetLeft(MetricOrDefine(l.left, l.control->Left()));
    l.control->SetWidth(MetricOrDefine(l.width, l.control->Width()));
  }
}

void BatchToolForm::LocalizeTexts() {
  // The service's texts replace the design captions when it has every
  // number the form keeps; otherwise the design captions stay.
  platform::host::StringService service;
  auto known = [&](const std::string& tag) {
    if (tag.empty()) return true;
    const int32_t n = platform::rt::ReadWhole<int32_t>(tag).value_or(0);
    if (n <= 0) return true;
    const auto text = texts::Find(n);
    return text && service.Find(*text).has_value();
  };
  bool all = known(Tag());
  for (ui::Control* c : Controls()) all = all && known(c->Tag());
  if (all) LocalizeFormTexts(*this);
}

void BatchToolForm::SetPictures() {
  try {
    auto arrow = platform::host::ResourceImages().LoadPicture(kPictureArrowSingle);
    DrawTransparentBitmap(picArrow, arrow->Handle(), 0, 0, kLightGrey);
  } catch (const RuntimeError&) {  // default: optional part
    // Without the picture the arrow is not drawn; the form works without it.
  }
  ShowBrowsePictures();
}

void BatchToolForm::MeasureMargins() {
  margin_[0] = 1;  // measured
  ui::Control* input = firstField_ ? static_cast<ui::Control*>(firstField_) : nullptr;
  margin_[1] = input ? picParameters.Width() - input->Width() : 0;
  margin_[2] = (input && inputBrowse_) ? inputBrowse_->Left() - (input->Left() + input->Width()) : 0;
  margin_[3] = fraOKCancel.Left() - (picParameters.Left() + picParameters.Width());
  margin_[4] = Width() - picParameters.Width() - fraOKCancel.Width();
  margin_[5] = Height() - std::max(picParameters.Height(), fraOKCancel.Height());
}

void BatchToolForm::Form_Activate() {
  if (firstField_ && firstField_->IsReachable()) firstField_->SetFocus();
  if (!spec_.keepsRelates || Relates().Count() > 0) return;
  try {
    RelateManager().Load(vask_, Relates());
  } catch (const RuntimeError&) {  // default: optional part
    // The form works on without relates.
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Running);
    return;
  }
  if (Relates().Count() > 0) OnRelatesLoaded();
}

platform::host::RelateSet& BatchToolForm::Relates() {
  if (!relates_) relates_ = std::make_unique<platform::host::RelateSet>();
  return *relates_;
}

platform::host::RelateManager& BatchToolForm::RelateManager() {
  if (!relateManager_) relateManager_ = std::make_unique<platform::host::RelateManager>();
  return *relateManager_;
}

void BatchToolForm::AddRelateItems(TextList& items, const std::string& coverage, const std::string& featureWord) {
  RelateManager().AddRelateItems(vask_, items, Relates(), coverage, featureWord);
}

bool BatchToolForm::CheckRelateItem(const std::string& relate, const std::string& item) {
  return RelateManager().CheckRelateItem(vask_, relate, Relates(), item);
}

void BatchToolForm::Form_Resize() {
  if (margin_[0] == 0) return;  // not measured yet
  if (Width() > fraOKCancel.Width() + margin_[4]) picParameters.SetWidth(Width() - fraOKCancel.Width() - margin_[4]);
  ResizeParameters();
  fraOKCancel.SetLeft(picParameters.Left() + picParameters.Width() + margin_[3]);
  // The grid spans the window's inside, from below the panel and buttons
  // to the bottom margin.
  ctlBatch1.SetTop(GridTop());
  ctlBatch1.SetWidth(ScaleWidth());
  const double above = GridTop() + margin_[5];
  if (Height() > above && ctlBatch1.Visible()) ctlBatch1.SetHeight(Height() - above);
}

void BatchToolForm::ResizeParameters() {
  if (margin_[0] == 0) return;
  double w = picParameters.Width() - margin_[1];
  if (w < 1) return;
  for (Binding& b : bindings_) {
    if (b.width == FieldWidth::Full) b.focus->SetWidth(w);
    if (b.width == FieldWidth::Half) b.focus->SetWidth(w / 2);
  }
  if (firstField_)
    for (ui::CommandButton* button : browseButtons_) button->SetLeft(firstField_->Left() + w + margin_[2]);
  OnParametersResized(w);
  // A browse button keeps to the right end of its field, however the field
  // was widened.
  for (auto [field, button] : browseFields_) button->SetLeft(field->Left() + field->Width() + kBrowseGap);
}

void BatchToolForm::Form_Unload(int&) {
  SaveFormClosing(*this, Text(texts::kSettings));
  vask_.reset();
  messages_.reset();
  relates_.reset();
  relateManager_.reset();
  batchView_ = false;
  parameterControls_.clear();
}

void BatchToolForm::ToolError(ToolErrorExit exit, ToolErrorKind kind) {
  try {
    Routines().HandleToolError(*this, exit, kind);
  } catch (const RuntimeError& e) {
    // Without the library's error exit: say what failed, and unload as asked.
    ui::MsgBox(e.description(), ui::vbCritical + ui::vbMsgBoxSetForeground, Text(texts::kBenchkitWarning));
    if (exit == ToolErrorExit::UnloadForm && IsLoaded()) ui::Unload(*this);
  }
}

// --- The dialog, the grid and the changed state.

void BatchToolForm::WriteField(GridColumn column, const std::string& text) {
  if (sync_ && ctlBatch1.Cols() == ctlBatch1.colcount() + 1)
    ctlBatch1.SetCurrentCell(column, text);
  else
    ctlBatch1.ForgetWrittenCells();  // the field and the cells it wrote part
}

void BatchToolForm::WriteFieldEdit(GridColumn column, const ui::TextEdit& edit, const std::string& text) {
  if (sync_ && ctlBatch1.Cols() == ctlBatch1.colcount() + 1)
    ctlBatch1.EditCurrentCell(column, edit, text);
  else
    ctlBatch1.ForgetWrittenCells();
}

void BatchToolForm::EnableParameterControls(bool enabled) {
  for (ui::Control* c : parameterControls_) c->SetEnabled(enabled);
  OnParametersEnabled();
}

void BatchToolForm::SetInputBrowseTip() {
  if (inputBrowse_) inputBrowse_->SetToolTipText(GetInputPath());
}

void BatchToolForm::SetOutputBrowseTip() {
  if (outputField_ && browseButtons_.size() > 1) browseButtons_.back()->SetToolTipText(GetOutputPath());
}

bool BatchToolForm::FieldChanged(const Binding& b) const {
  if (!b.checked || !b.text) return false;
  auto it = fieldChecked_.find(b.column);
  return b.text->Text() != (it == fieldChecked_.end() ? std::string() : it->second);
}

bool BatchToolForm::FieldUnchecked(GridColumn column) const {
  for (const Binding& b : bindings_)
    if (b.column == column) return FieldChanged(b);
  return false;
}

void BatchToolForm::MarkFieldsChecked() {
  for (const Binding& b : bindings_)
    if (b.checked && b.text) fieldChecked_[b.column] = b.text->Text();
}

bool BatchToolForm::CellNeedsCheck(int row, GridColumn column) const {
  std::string text = platform::rt::Trim(ctlBatch1.GetCell(row, column));
  if (text.empty()) return false;
  auto it = passed_.find({row, column});
  return it == passed_.end() || it->second != text;
}

void BatchToolForm::RecordPassed(int firstRow, int lastRow, GridColumn column) {
  for (int r = firstRow; r <= lastRow; ++r) passed_[{r, column}] = platform::rt::Trim(ctlBatch1.GetCell(r, column));
}

void BatchToolForm::RecordFilled(int firstRow, int lastRow, GridColumn column) {
  for (int r = firstRow; r <= lastRow; ++r) filledFor_[{r, column}] = platform::rt::Trim(ctlBatch1.GetCell(r, column));
}

void BatchToolForm::RecordRowFilled(int row) {
  if (row < 1 || row > ctlBatch1.RowCount() - 1) return;
  for (int column = 1; column <= ctlBatch1.colcount(); ++column) RecordFilled(row, row, ColumnAt(column));
}

// A cell's derived cells are made again only for a text they were not made
// for: a row from a selection, or one whose input the dialog has checked,
// keeps the values typed into it afterwards.
bool BatchToolForm::NeedsRefill(int firstRow, int lastRow, GridColumn column) const {
  for (int r = firstRow; r <= lastRow; ++r) {
    auto it = filledFor_.find({r, column});
    if (it == filledFor_.end() || it->second != platform::rt::Trim(ctlBatch1.GetCell(r, column))) return true;
  }
  return false;
}

bool BatchToolForm::ValidateDialogFields() {
  static thread_local int depth = 0;
  if (depth > 0) return valid_;  // a check that moves the focus runs no second check
  platform::rt::ScopedValue inCheck(depth, depth + 1);
  try {
    std::vector<GridColumn> changed;
    for (const Binding& b : bindings_)
      if (FieldChanged(b)) changed.push_back(b.column);
    bool ok = true;
    for (GridColumn column : changed) {
      Binding* b = BindingOf(column);
      // An emptied field is no refused entry: the checks of an entry answer
      // it without a box, and the focus would stay in it without a word.
      // The required-cell rule at OK says what is missing. (A field that a
      // refusal empties stays refused.)
      const bool emptied = b && b->text && platform::rt::Trim(b->text->Text()).empty();
      bool passed = CheckField(column);
      if (!IsLoaded()) break;
      b = BindingOf(column);
      if (emptied && b && b->text && platform::rt::Trim(b->text->Text()).empty()) passed = true;
      if (passed && b && b->text) passed = CheckFieldWord(*b);
      ok = ok && passed;
      if (!IsLoaded()) break;
      // One refusal a check: the fields after a refused one are checked
      // next time, against what the refusal left (a field it emptied would
      // otherwise be asked about again by the fields that depend on it).
      if (!passed) break;
      int row = ctlBatch1.CurrentRow();
      if (passed && b && b->text && row >= 1 && platform::rt::Trim(b->text->Text()) == platform::rt::Trim(ctlBatch1.GetCell(row, column))) {
        RecordPassed(row, row, column);
        RecordFilled(row, row, column);
      }
    }
    if (IsLoaded()) MarkFieldsChecked();
    valid_ = ok;
  } catch (const RuntimeError&) {
    valid_ = false;
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
    return false;
  }
  return valid_;
}

bool BatchToolForm::ValidateGridCells(int firstRow, int lastRow, GridColumn firstColumn, GridColumn lastColumn,
                                      bool refill) {
  int last = ctlBatch1.RowCount() - 1;
  if (firstRow > last || firstRow < 1) return valid_;
  lastRow = std::clamp(lastRow, firstRow, last);
  bool ok = true;
  for (const Binding& b : bindings_) {
    if (b.column < firstColumn || b.column > lastColumn) continue;
    bool needs = false;
    for (int r = firstRow; r <= lastRow && !needs; ++r)
      needs = CellNeedsCheck(r, b.column) || (ColumnChecksAlways(b.column) && !platform::rt::Trim(ctlBatch1.GetCell(r, b.column)).empty());
    if (!needs) continue;
    std::string text = platform::rt::Trim(ctlBatch1.GetCell(firstRow, b.column));
    const bool remake = refill && NeedsRefill(firstRow, lastRow, b.column);
    TextList before;
    for (int r = firstRow; r <= lastRow; ++r) before.push_back(ctlBatch1.GetCell(r, b.column));
    bool passed = b.checkCells ? CheckCells(b.column, firstRow, lastRow, text, remake) : true;
    if (!IsLoaded()) return false;
    // Empty cells are no refused entry either (as an emptied field).
    if (text.empty() && platform::rt::Trim(ctlBatch1.GetCell(firstRow, b.column)).empty()) passed = true;
    if (remake) RecordFilled(firstRow, lastRow, b.column);
    // A refused cell that the tool's check left as it was gets the column's
    // default back and is marked, as a refused word is: the refusal is said
    // once, and OK does not meet the same text again.
    if (!passed) ResetRefusedCells(firstRow, lastRow, b.column, before);
    if (passed) passed = CheckCellWords(b.column, firstRow, lastRow);
    if (!IsLoaded()) return false;
    ok = ok && passed;
    if (passed) RecordPassed(firstRow, lastRow, b.column);
  }
  valid_ = ok;
  return ok;
}

bool BatchToolForm::ValidateAllRows(int startRow) {
  return CheckRowsBeforeRun(startRow, ctlBatch1.RowCount() - 1);
}

bool BatchToolForm::CheckRowsBeforeRun(int firstRow, int lastRow) {
  ui::Screen().SetMousePointer(ui::vbHourglass);
  int badRow = 0;
  GridColumn badColumn{};
  const int columns = ctlBatch1.colcount();
  // The first refused cell ends the check: its box is the one box of the
  // click, and the cells after it (which may depend on it, as an item on its
  // row's coverage) wait for the next check.
  for (int row = std::max(firstRow, 1); row <= lastRow && !badRow; ++row) {
    for (int number = 1; number <= columns && !badRow; ++number) {
      const GridColumn column = ColumnAt(number);
      if (!ValidateGridCells(row, row, column, column, false)) {
        badRow = row;
        badColumn = column;
      }
      if (!IsLoaded()) return false;
    }
  }
  if (badRow) {
    ctlBatch1.SelectRow(badRow);
    ShowRow(ctlBatch1.GetRowValues(badRow), false);
    SelectColumns(badColumn, badColumn);
  }
  ui::Screen().SetMousePointer(ui::vbDefault);
  valid_ = badRow == 0;
  return valid_;
}

void BatchToolForm::ShowRow(const TextList& cells, bool sync) {
  try {
    platform::rt::ScopedValue syncing(sync_, sync);
    ShowRowInDialog(cells);
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
    return;
  }
  if (IsLoaded()) MarkFieldsChecked();
}

void BatchToolForm::FocusField(ui::Control& control) {
  if (Visible() && control.IsReachable()) control.SetFocus();
}

void BatchToolForm::SelectColumns(GridColumn first, GridColumn last) {
  EnableParameterControls(false);
  for (const Binding& b : bindings_)
    if (first <= b.column && b.column <= last)
      for (ui::Control* c : b.controls) c->SetEnabled(true);
  OnParametersEnabled();
  if (!Visible()) return;
  for (const Binding& b : bindings_)
    if (b.focus->Enabled() && b.focus->IsReachable()) {
      FocusField(*b.focus);
      return;
    }
}

void BatchToolForm::SwitchView() {
  if (!batchView_) {
    cmdBatch.SetCaption(Text(texts::kSingle));
    try {
      DrawTransparentBitmap(picArrow, platform::host::ResourceImages().LoadPicture(kPictureArrowBatch)->Handle(), 0, 0,
                            kLightGrey);
    } catch (const RuntimeError&) {  // default: optional part
      // Without the picture the arrow is not drawn; the form works without it.
    }
    batchView_ = true;
    ctlBatch1.SetTop(GridTop());
    ctlBatch1.SetVisible(true);
    SetHeight(BatchViewHeight());
  } else {
    cmdBatch.SetCaption(Text(texts::kBatch));
    SetPictures();
    batchView_ = false;
    ctlBatch1.SetVisible(false);
    SetHeight(std::max(picParameters.Height(), fraOKCancel.Height()) + margin_[5]);
  }
  EnableParameterControls(true);
}

// --- Grid events.

// A row the user chose in the grid is shown in the dialog; the grid keeps the
// focus, so that what is typed next goes into the cell chosen.
void BatchToolForm::OnRowSelected(const TextList& cells) {
  platform::rt::ScopedValue unsynced(sync_, false);
  if (static_cast<int>(cells.size()) == ctlBatch1.colcount()) {
    EnableParameterControls(true);
    ShowRow(cells, false);
    if (IsLoaded() && firstField_ && ActiveControl() != &ctlBatch1) FocusField(*firstField_);
  }
}

void BatchToolForm::OnColumnsSelected(GridColumn first, GridColumn last) { SelectColumns(first, last); }

void BatchToolForm::OnGridReset() {
  passed_.clear();
  filledFor_.clear();
  tablesDone_.clear();
  platform::rt::ScopedValue unsynced(sync_, false);
  EnableParameterControls(true);
  ShowRow(ctlBatch1.GetNewRowValues(), false);
  if (IsLoaded() && firstField_) FocusField(*firstField_);
}

void BatchToolForm::OnRowRemoved(int row) {
  std::map<std::pair<int, GridColumn>, std::string> kept;
  for (auto& [cell, text] : passed_)
    if (cell.first != row) kept[{cell.first > row ? cell.first - 1 : cell.first, cell.second}] = text;
  passed_ = std::move(kept);
  std::map<std::pair<int, GridColumn>, std::string> filled;
  for (auto& [cell, text] : filledFor_)
    if (cell.first != row) filled[{cell.first > row ? cell.first - 1 : cell.first, cell.second}] = text;
  filledFor_ = std::move(filled);
  std::map<int, TextList> done;
  for (auto& [at, cells] : tablesDone_)
    if (at != row) done[at > row ? at - 1 : at] = cells;
  tablesDone_ = std::move(done);
  OnGridRowRemoved(row);
}

void BatchToolForm::OnCellsEdited(int r1, int r2, GridColumn c1, GridColumn c2) {
  ValidateGridCells(r1, r2, c1, c2, true);
  if (!IsLoaded()) return;
  // The dialog shows the current row: keep it in step with what was typed.
  int row = ctlBatch1.CurrentRow();
  if (row >= r1 && row <= r2) ShowRow(ctlBatch1.GetRowValues(row), false);
}

// A field left for the grid is checked as when it is left for another
// field; then the cells the grid selects.
void BatchToolForm::OnGridGotFocus() {
  ValidateDialogFields();
  if (!IsLoaded()) return;
  ValidateGridCells(ctlBatch1.FirstSelectedRow(), ctlBatch1.LastSelectedRow(), ctlBatch1.FirstSelectedColumn(),
                    ctlBatch1.LastSelectedColumn(), true);
  if (!IsLoaded()) return;
  if (ctlBatch1.PendingCount() > 0 || !valid_) ShowRow(ctlBatch1.GetRowValues(ctlBatch1.CurrentRow()), false);
}

// --- Script blocks.

void BatchToolForm::OnSaveRequested() {
  try {
    if (spec_.runner == RunnerKind::TablesJob) {
      SaveTablesRows();
      return;
    }
    if (!RequiredCellsGiven(batchView_ ? 1 : ctlBatch1.CurrentRow(),
                            batchView_ ? ctlBatch1.RowCount() - 1 : ctlBatch1.CurrentRow()))
      return;
    auto arguments = BuildCommandArguments();
    if (!arguments) return;
    const int firstRow = batchView_ ? 1 : ctlBatch1.CurrentRow();
    // A saved row runs as a line of its own: every word is checked first.
    if (!CheckWords(firstRow, firstRow + static_cast<int>(arguments->size()) - 1)) return;
    auto followUps = FollowUpTexts(firstRow, firstRow + static_cast<int>(arguments->size()) - 1);
    if (!IsLoaded()) return;
    std::string file = Routines().BrowseForFile(true, ScriptFileKind::Script);
    if (file.empty()) return;
    ScriptBlock block;
    block.file = file;
    block.toolname = spec_.savedWord.empty() ? ctlBatch1.toolname() : spec_.savedWord;
    block.title = Caption();
    block.arguments = std::move(*arguments);
    if (spec_.keepsRelates) {
      block.relates = TextList{};
      if (Relates().Count() > 0) RelateManager().WriteScriptLines(Relates(), *block.relates);
    }
    if (spec_.followUps) {
      block.followUps = std::move(followUps_);
      block.tablesMode = true;
    } else if (followUps) {
      block.followUps = std::move(followUps);
      block.tablesMode = true;  // each answer part as a line after its row
    }
    Routines().SaveToScript(block);
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

void BatchToolForm::OnLoadRequested() {
  try {
    std::string file = Routines().BrowseForFile(false, ScriptFileKind::Script);
    ui::Screen().SetMousePointer(ui::vbDefault);
    if (file.empty()) return;
    if (spec_.runner == RunnerKind::TablesJob) {
      LoadTablesRows(file);
      return;
    }
    if (spec_.followUps) {
      LoadFollowUpRows(file);
      return;
    }
    if (LoadScriptRows(file)) return;
    TextList lines = Routines().LoadSavedScript(file, Caption());
    if (lines.empty()) {
      Warn(Text(texts::kNotBenchkitFormat));
      return;
    }
    AddBatchFileRows(lines);
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

bool BatchToolForm::BatchGridHasEntries() {
  if (ctlBatch1.GetLastRow() != 2) return false;
  TextList row = ctlBatch1.GetRowValues(1);
  TextList defaults = ctlBatch1.GetNewRowValues();
  if (row.size() != defaults.size()) return false;
  const std::string optional = Text(texts::kOptional);
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == defaults[i]) continue;
    if (row[i] == "#" && defaults[i] == optional) continue;
    return false;
  }
  return true;
}

void BatchToolForm::AddBatchFileRows(const TextList& lines) {
  const int start = ctlBatch1.RowCount() == 2 ? 1 : ctlBatch1.RowCount() - 1;
  const std::size_t columns = spec_.columns.size();
  for (const std::string& line : lines) {
    TextList words = SplitBlanks(line);
    if (words.size() != columns + 1) {
      Warn(Text(texts::kNotBenchkitFormat));
      return;
    }
    // Number words come back in the user's notation (the verb is word 1).
    TextList one{line};
    for (std::size_t k = 0; k < columns; ++k)
      if (spec_.columns[k].number) ConvertListFieldDecimal(one, static_cast<int>(k) + 2, " ", kToComma, false);
    words = SplitBlanks(one.front());
    TextList cells(words.begin() + 1, words.end());
    if (IntakeRefuses(RowCell(cells, kInputColumn))) {
      if (!IsLoaded()) return;
      continue;
    }
    OnRowLoaded(cells);
    // A loaded row keeps its saved values: its derived cells count as made.
    if (BatchGridHasEntries()) {
      ShowRow(cells, true);
      if (!IsLoaded()) return;
      RecordRowFilled(ctlBatch1.CurrentRow());
    } else {
      ctlBatch1.AddRow(cells);
      RecordRowFilled(ctlBatch1.RowCount() - 1);
    }
    if (!IsLoaded()) return;
  }
  ValidateAllRows(start);
}

// --- OK.

std::optional<TextList> BatchToolForm::BuildCommandArguments() {
  const GridColumn first = ColumnAt(1), last = ColumnAt(ArgumentColumns());
  std::optional<TextList> arguments;
  if (batchView_) {
    arguments = ctlBatch1.GetAllArguments(first, last);
    const std::optional<GridColumn> output = spec_.outputColumn;
    if (arguments && output && !ctlBatch1.CheckOutputColumn(*output)) {
      // The first name that more than one row gives: the box names it and
      // its rows, whose cells are marked; the last of them is shown.
      std::vector<int> rows;
      std::string name;
      for (int r = 1; r < ctlBatch1.RowCount() && rows.empty(); ++r) {
        name = platform::rt::Trim(ctlBatch1.GetCell(r, *output));
        if (name.empty() || name == "#" || name == Text(texts::kOptional)) continue;
        for (int other = r + 1; other < ctlBatch1.RowCount(); ++other)
          if (NamesOneDataset(name, ctlBatch1.GetCell(other, *output))) {
            if (rows.empty()) rows.push_back(r);
            rows.push_back(other);
          }
      }
      std::string named;
      for (std::size_t i = 0; i < rows.size(); ++i)
        named += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + std::to_string(rows[i]);
      Warn(Text(ColumnRow(*output)->captionText) + " " + name + Text(texts::kOutputUsedTwice) + " rows " + named + ".");
      ui::Screen().SetMousePointer(ui::vbDefault);
      if (!rows.empty()) ctlBatch1.SelectRow(rows.back());
      OnRowSelected(ctlBatch1.GetRowValues(ctlBatch1.CurrentRow()));
      SelectColumns(*output, *output);
      for (int r : rows) ctlBatch1.HighLightCells(r, *output, r, *output);
      EnableParameterControls(true);
      return std::nullopt;
    }
    if (!arguments) {
      OnRowSelected(ctlBatch1.GetRowValues(ctlBatch1.CurrentRow()));
      SelectColumns(ctlBatch1.CurrentColumn(), ctlBatch1.CurrentColumn());
      EnableParameterControls(true);
      return std::nullopt;
    }
  } else {
    auto one = ctlBatch1.GetRowArguments(first, last, ctlBatch1.CurrentRow());
    if (!one) {
      SelectColumns(ctlBatch1.CurrentColumn(), ctlBatch1.CurrentColumn());
      EnableParameterControls(true);
      return std::nullopt;
    }
    arguments = TextList{*one};
  }
  const int firstRow = batchView_ ? 1 : ctlBatch1.CurrentRow();
  followUps_.clear();
  for (std::size_t i = 0; i < arguments->size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    if (!SendNumbersAsValues((*arguments)[i], row)) return std::nullopt;
    std::string followUp;
    if (!RowCommand(row, (*arguments)[i], followUp)) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      if (IsLoaded()) {
        ctlBatch1.SelectRow(row);
        ShowRow(ctlBatch1.GetRowValues(row), false);
      }
      return std::nullopt;
    }
    followUps_.push_back(std::move(followUp));
  }
  if (!RewriteArguments(*arguments)) return std::nullopt;
  return arguments;
}

// Number words go to the interpreter as the values they stand for, in its own
// form: "." and no group separators, whatever the user's locale ("1234,5" in
// a comma locale is sent as 1234.5, "2E-3" as 0.002). A word that is not a
// plain number as a whole (a thousands separator included) stops the run. A
// row whose cells hold blanks is left to the word check, which refuses it.
bool BatchToolForm::SendNumbersAsValues(std::string& arguments, int row) {
  TextList words = SplitBlanks(arguments);
  if (words.size() != spec_.columns.size()) return true;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const BatchColumn& c = spec_.columns[k];
    std::string& word = words[k];
    if (!c.number || word == "#" || word == platform::batchgrid::kOptionalMarker) continue;
    const auto number = platform::rt::ReadTypedNumber(word);
    if (!number) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      Warn("Row " + std::to_string(row) + " cannot run.\r\n" + Text(c.captionText) + ": \"" + word +
           "\" is not a number.");
      if (!IsLoaded()) return false;
      ctlBatch1.SelectRow(row);
      ShowRow(ctlBatch1.GetRowValues(row), false);
      const GridColumn column = ColumnAt(static_cast<int>(k) + 1);
      SelectColumns(column, column);
      EnableParameterControls(true);
      return false;
    }
    word = platform::rt::FormatNumber(*number);
  }
  arguments = JoinWith(words, " ");
  return true;
}

void BatchToolForm::OnOK() {
  if (okFocusFailed_) {
    okFocusFailed_ = false;
    return;
  }
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    if (!batchView_) OnBeforeRowsRead();
    if (!IsLoaded()) return;
    int first = ctlBatch1.CurrentRow(), last = first;
    bool ok;
    if (batchView_) {
      ok = ValidateGridCells(ctlBatch1.FirstSelectedRow(), ctlBatch1.LastSelectedRow(),
                             ctlBatch1.FirstSelectedColumn(), ctlBatch1.LastSelectedColumn(), false);
      if (!IsLoaded()) return;
      OnRowSelected(ctlBatch1.GetRowValues(ctlBatch1.RowCount() - 1));
      first = 1;
      last = ctlBatch1.RowCount() - 1;
    } else {
      ok = ValidateDialogFields();
    }
    if (!IsLoaded()) return;
    // Every row that runs is checked, whatever was edited; all checks must
    // pass. A check that refused has said why: the others wait for the next
    // OK, so that one click shows one box. A required value missing is said
    // before the tool's own checks meet the empty cell.
    ok = ok && RequiredCellsGiven(first, last);
    if (!IsLoaded()) return;
    ok = ok && CheckRowsBeforeRun(first, last);
    if (!IsLoaded()) return;
    valid_ = ok;
    if (!ok) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      return;
    }
    auto arguments = BuildCommandArguments();
    if (!IsLoaded()) return;
    if (spec_.keepsRelates) {
      // The relates are in force before the rows run.
      try {
        RelateManager().Apply(vask_, Relates());
      } catch (const RuntimeError&) {
        ui::Screen().SetMousePointer(ui::vbDefault);
        ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Running);
        return;
      }
    }
    if (!arguments || !IsLoaded()) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      return;
    }
    if (!CheckWords(first, last)) return;
    // Where the rows run is known before they are asked about: without a
    // processing mode (it has said why) nothing would run, so nothing is
    // asked.
    const bool locksByMode = !ctlBatch1.collocks().empty() && spec_.runner == RunnerKind::ToolJob;
    const int32_t remote = locksByMode ? GetProcessRemotely() : 1;
    if (remote == -1) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      return;
    }
    if (!ConfirmRun(*arguments)) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      return;
    }
    std::optional<TextList> followUps = FollowUpTexts(first, last);
    if (!IsLoaded()) return;
    if (spec_.runner == RunnerKind::TablesJob) {
      RunTablesRows(first, last);
      return;
    }

    std::optional<TextList> locks;
    if (!ctlBatch1.collocks().empty()) {
      locks = TextList{};
      // Locks only for a local run.
      if (spec_.runner != RunnerKind::ToolJob || remote == 0) {
        Routines().BuildLockList(ctlBatch1.Object(), *locks);
        LockTablesByKind(*locks);
        RewriteLocks(*locks, *arguments);
      }
    }
    if (!messages_) messages_ = platform::com::CreateObject(platform::strings::kVaskStringsClassId.ToString());

    ToolJob job;
    job.verb = spec_.verb;
    job.vask = &vask_;
    job.messages = messages_;
    job.arguments = std::move(*arguments);
    job.followUps = spec_.followUps ? std::optional<TextList>(followUps_) : std::move(followUps);
    job.title = Caption();
    job.showLogOnSuccess = spec_.showLogOnSuccess;
    job.grid = ctlBatch1.Object();
    job.locks = std::move(locks);
    job.refreshWord = spec_.refreshWord;
    job.refreshType = spec_.refreshType;
    int32_t status = spec_.runner == RunnerKind::ToolJob ? Routines().ExecuteToolJob(job)
                                                           : Routines().ExecuteToolJobEx(job);
    ui::Screen().SetMousePointer(ui::vbDefault);
    if (status < 2 && IsLoaded()) ui::Unload(*this);
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

}  // namespace bkedit
