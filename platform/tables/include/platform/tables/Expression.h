#pragma once
// Expressions of the table manager: the logical expressions of the selection
// statements and the arithmetic of "calc", compiled once against a table's
// items and then evaluated per record.
//
//   logical:    a = 1, a ne 'x', a < b and (c gt 2 or d le 3), not a = 1
//   arithmetic: -356 + 3.3 * s * w * l, 1.0 - ( years / hyd_rec )
//
// Comparison operators: = eq <> ne ^= < lt <= le > gt >= ge; logical: and, or,
// not; arithmetic: + - * / and unary minus, with the usual precedence
// (multiplication before addition before comparison before not, and, or).
// Numbers compute in doubles. Texts compare byte by byte with trailing blanks
// ignored, so 'high ' equals a stored "high". A word that is no item of the
// table is a text when compared with a character item ("type = high"), and a
// missing item anywhere else. A numeric item compared with a text
// compares numerically when the text is a number ("code = '12'").

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Error.h"
#include "platform/tables/Table.h"

namespace platform::tables {

// A malformed expression or one that names an item the table does not have.
class ExpressionError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// A failure while evaluating one record (division by zero).
class EvaluationError : public platform::rt::Error {
 public:
  EvaluationError(const std::string& what, size_t row) : platform::rt::Error(what), row_(row) {}
  size_t Row() const { return row_; }

 private:
  size_t row_;
};

class Expression {
 public:
  enum class Kind { Number, Text, Logical };

  // The expression must not outlive the table's columns, nor the table change
  // its items while it is used.
  // fromResult marks, by byte, what a function's result put into the text
  // (interp::SubstitutedText): each run of it is one value, a number or a
  // text, never operators, items or quotes.
  static Expression Parse(std::string_view text, const Table& table, const std::vector<bool>& fromResult = {});

  Kind GetKind() const { return kind_; }
  bool Test(size_t row) const;
  double Number(size_t row) const;
  // The text value of a text expression (a literal or a character item).
  std::string_view Text(size_t row) const;

 private:
  struct Node;
  friend class ExpressionParser;
  bool TestNode(int node, size_t row) const;
  double NumberNode(int node, size_t row) const;
  std::string_view TextNode(int node, size_t row, std::string& scratch) const;
  std::shared_ptr<std::vector<Node>> nodes_;
  int root_ = -1;
  Kind kind_ = Kind::Number;
};

}  // namespace platform::tables
