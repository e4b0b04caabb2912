#pragma once
// The host's query builder: a list of selection expressions over the arcs of
// a coverage, edited in a modal dialog (frmQueryBuilder). Each expression has
// a type ("Subset", "Add where" or "Switch"), its expression text and a third
// text, which this host fills with the whole selection line ("reselect
// LENGTH > 100") so that a tool can keep it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Ptr.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace platform::host {

struct QueryExpression {
  std::string typeText;
  std::string expressionText;
  std::string thirdText;
};

// The ordered expression list; Item(n) counts from 1.
class QueryExpressions {
 public:
  void Add(std::string typeText, std::string expressionText, std::string thirdText, const std::string& nullText = {},
           int32_t flag1 = 0, int32_t flag2 = 0);
  const QueryExpression& Item(int32_t n) const;  // run-time error 9 outside 1 .. Count
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  void Remove(int32_t n);
  void Clear() { items_.clear(); }
  std::vector<QueryExpression>::const_iterator begin() const { return items_.begin(); }
  std::vector<QueryExpression>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<QueryExpression> items_;
};

// The type texts of the dialog and their selection words.
inline constexpr const char* kQuerySubset = "Subset";
inline constexpr const char* kQueryAddWhere = "Add where";
inline constexpr const char* kQuerySwitch = "Switch";

class QueryBuilder {
 public:
  // Shows the dialog over a copy of the expressions; OK puts the copy back,
  // Cancel leaves them as they were. The datasets and feature types name
  // what the expressions select (shown in the dialog's caption); the
  // interpreter object is not used by this host. Result: whether OK was used.
  bool EditQueryExpressions(const std::string& title, const std::vector<std::string>& datasets,
                            const std::vector<std::string>& featureTypes, const com::Ptr<com::IDispatch>& vask,
                            QueryExpressions& expressions);
};

// The dialog: a type list, the expression text, Add and Remove, the list of
// expressions ("<type>: <expression>"), OK and Cancel. Add refuses an empty
// expression and one holding a line break or ";".
class frmQueryBuilder : public platform::ui::Form {
 public:
  frmQueryBuilder();

  QueryExpressions Expressions;
  bool Accepted = false;

  platform::ui::Label lblType{this, "lblType"};
  platform::ui::ComboBox cboType{this, "cboType"};
  platform::ui::Label lblExpression{this, "lblExpression"};
  platform::ui::TextBox txtExpression{this, "txtExpression"};
  platform::ui::CommandButton cmdAdd{this, "cmdAdd"};
  platform::ui::CommandButton cmdRemove{this, "cmdRemove"};
  platform::ui::ListBox lstExpressions{this, "lstExpressions"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};
  platform::ui::CommandButton cmdCancel{this, "cmdCancel"};

  void ShowExpressions();

 private:
  void OnAdd();
  void OnRemove();
};

// The selection word of a type text ("reselect", "aselect", "nselect"); empty
// for another text.
std::string SelectionWord(const std::string& typeText);

}  // namespace platform::host
