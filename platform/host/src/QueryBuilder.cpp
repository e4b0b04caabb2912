/*
 * Lets a user edit a list of selection expressions in a modal form and hands the edited list back
 * only when OK closes it. EditQueryExpressions copies the caller's QueryExpressions into the
 * form's Expressions, shows the form modally, then looks the form up by name again. If the form is
 * no longer found, it was closed by its close box and nothing changes; otherwise the Accepted flag
 * set by the OK or Cancel handler decides whether the list is copied back, and the form is then
 * unloaded. Inside the form, OnAdd and OnRemove change Expressions and redraw the list through
 * ShowExpressions.
 */
#include "platform/host/QueryBuilder.h"

#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"

namespace platform::host {

namespace ui = platform::ui;

// Only the first three texts are kept; the remaining string and the two integers are accepted and
// ignored.
void QueryExpressions::Add(std::string typeText, std::string expressionText, std::string thirdText,
                           const std::string&, int32_t, int32_t) {
  items_.push_back({std::move(typeText), std::move(expressionText), std::move(thirdText)});
}

const QueryExpression& QueryExpressions::Item(int32_t n) const {
  // Indexes are 1-based, from 1 to Count(); anything else, including 0, raises subscript out of
  // range.
  if (n < 1 || n > Count()) platform::rt::Raise(platform::rt::kSubscriptOutOfRange, "QueryExpressions");
  return items_[static_cast<size_t>(n - 1)];
}

void QueryExpressions::Remove(int32_t n) {
  if (n < 1 || n > Count()) platform::rt::Raise(platform::rt::kSubscriptOutOfRange, "QueryExpressions");
  // The 1-based n is shifted onto the vector; later items move down, so each of their numbers
  // falls by one.
  items_.erase(items_.begin() + (n - 1));
}

// Maps a query type text to its selection command word; any other text gives an empty string.
std::string SelectionWord(const std::string& typeText) {
  if (typeText == kQuerySubset) return "reselect";
  if (typeText == kQueryAddWhere) return "aselect";
  if (typeText == kQuerySwitch) return "nselect";
  return {};
}

bool QueryBuilder::EditQueryExpressions(const std::string& title, const std::vector<std::string>& datasets,
                                        const std::vector<std::string>& featureTypes,
                                        const com::Ptr<com::IDispatch>&, QueryExpressions& expressions) {
  auto& form = ui::Forms::Get<frmQueryBuilder>();
  std::string caption = title.empty() ? std::string("Query builder") : title;
  if (!datasets.empty()) caption += " - " + datasets.front() + (featureTypes.empty() ? "" : " " + featureTypes.front());
  form.SetCaption(caption);
  form.Expressions = expressions;
  form.ShowExpressions();
  form.Show(ui::vbModal);
  // The modal Show returns once the form is hidden or unloaded, and looking it up by name tells
  // the two apart.
  auto* shown = dynamic_cast<frmQueryBuilder*>(ui::Forms::Find("frmQueryBuilder"));
  if (!shown) return false;  // closed by its close box
  bool accepted = shown->Accepted;
  // On Cancel the caller's list stays as it was, whatever was added or removed in the form.
  if (accepted) expressions = shown->Expressions;
  ui::Unload(*shown);
  return accepted;
}

frmQueryBuilder::frmQueryBuilder() : Form("frmQueryBuilder") {
  SetCaption("Query builder");
  SetWidth(6000);
  SetHeight(4200);
  lblType.SetCaption("&Type:");
  lblType.Move(120, 150, 1200, 255);
  cboType.SetStyle(ui::vbComboDropdownList);
  cboType.Move(1400, 120, 1800, 315);
  // The three query types in this order; list index 0 makes the first one the default.
  for (const char* t : {kQuerySubset, kQueryAddWhere, kQuerySwitch}) cboType.AddItem(t);
  cboType.SetListIndex(0);
  lblExpression.SetCaption("&Expression:");
  lblExpression.Move(120, 570, 1200, 255);
  txtExpression.Move(1400, 540, 3200, 315);
  cmdAdd.SetCaption("&Add");
  cmdAdd.Move(4700, 540, 1100, 345);
  lstExpressions.Move(120, 1000, 4480, 2100);
  cmdRemove.SetCaption("&Remove");
  cmdRemove.Move(4700, 1000, 1100, 345);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdOK.Move(3400, 3300, 1100, 345);
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Move(4700, 3300, 1100, 345);
  cmdAdd.Click = [this] { OnAdd(); };
  cmdRemove.Click = [this] { OnRemove(); };
  cmdOK.Click = [this] {
    Accepted = true;
    Hide();
  };
  cmdCancel.Click = [this] {
    Accepted = false;
    Hide();
  };
}

VARNELL_REGISTER_FORM(frmQueryBuilder)

void frmQueryBuilder::ShowExpressions() {
  lstExpressions.Clear();
  // Each row reads "type: expression", in the same order as Expressions, which OnRemove relies on
  // to map a row to an item.
  for (const auto& e : Expressions) lstExpressions.AddItem(e.typeText + ": " + e.expressionText);
}

void frmQueryBuilder::OnAdd() {
  std::string text = rt::Trim(txtExpression.Text());
  // An expression is one line of input to the selection: a ";" would split it.
  if (text.empty() || text.find_first_of("\r\n;") != std::string::npos) {
    ui::MsgBox("Type an expression of one line without \";\".", ui::vbExclamation, "Query builder");
    return;
  }
  std::string type = cboType.Text();
  // The third text is the command line, e.g. the kQuerySubset type with "x > 1" gives "reselect x
  // > 1".
  Expressions.Add(type, text, SelectionWord(type) + " " + text);
  txtExpression.SetText("");
  ShowExpressions();
}

void frmQueryBuilder::OnRemove() {
  int index = lstExpressions.ListIndex();
  if (index < 0) return;
  // ListIndex is 0-based and Expressions 1-based, so row 0 removes item 1.
  Expressions.Remove(index + 1);
  ShowExpressions();
}

}  // namespace platform::host
