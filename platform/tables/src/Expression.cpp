/*
 * Parses a filter or computed expression over a table's items into a flat list of nodes, then
 * evaluates it for one record at a time. ExpressionParser lexes the whole source up front, then
 * descends through Or, And, Not, Comparison, Sum, Product, Unary and Primary, appending nodes to
 * the list the Expression shares; children are referred to by index. Item nodes hold pointers to
 * the table's number and text vectors, so the columns must stay in place while the Expression is
 * used. Types are settled while parsing: unknown words become texts only beside a character item,
 * and mixed number/text comparisons are rewritten to one kind. Parser nesting and tree height are
 * both bounded.
 */
#include "platform/tables/Expression.h"

#include "platform/interp/ExpressionLimits.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

namespace platform::tables {

using rt::LCase;
using rt::TrimmedView, rt::TrimChars, rt::TrimEnds;

namespace {

// Node operations. NumberText turns a number subtree into its text when evaluated, so that it can
// be compared with a character item.
enum class Op : unsigned char {
  Number,      // literal number
  Text,        // literal text
  NumColumn,   // numeric item
  TextColumn,  // character or date item
  NumberText,  // a number expression seen as its text
  Neg,
  Add,
  Sub,
  Mul,
  Div,
  CompareNumbers,
  CompareTexts,
  And,
  Or,
  Not,
};

enum class Cmp : unsigned char { Eq, Ne, Lt, Le, Gt, Ge };

// End is always the last token, so Peek never reads past the list.
enum class Tok { End, Number, Text, Word, Symbol };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // the word, the text's content or the symbol
  double number = 0;
};

// '-' and '.' may continue a word but not start one, so "a-b" lexes as one word and is split later
// if the table has no such item.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '$' || c == '_' || c == '#'; }
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '_' || c == '#' || c == '-' || c == '.';
}

// A number's text: 15 significant digits in plain decimal notation, as the
// table manager shows numbers, so a character item holding "500000" equals 500000.
std::string GeneralText(double v) { return rt::PlainDecimal(v, 15); }

}  // namespace

// a and b are indices of child nodes, -1 when unused; numbers and texts point at a column's
// values; text holds a literal or a resolved unknown word.
struct Expression::Node {
  explicit Node(Op o = Op::Number) : op(o) {}
  Op op;
  Cmp cmp = Cmp::Eq;
  int a = -1, b = -1;
  double number = 0;
  std::string text;
  const Numbers* numbers = nullptr;
  const Texts* texts = nullptr;
};

// Recursive descent over the tokens; builds the node list of an Expression.
class ExpressionParser {
 public:
  // Lexing runs in the constructor, so lexical errors are thrown before any parsing. fromResult
  // marks, by byte index of the source, the characters that came from a function's result.
  ExpressionParser(std::string_view source, const Table& table, const std::vector<bool>& fromResult)
      : source_(source), table_(table), fromResult_(fromResult) {
    Lex();
  }

  // A token list of size one holds only End, so it is an empty expression. Tokens left after Or
  // fail, e.g. "a b" fails with unexpected 'b'. A lone unknown word at the top is an error, since
  // Resolve is asked for no text.
  Expression Run() {
    Expression e;
    e.nodes_ = std::make_shared<std::vector<Expression::Node>>();
    nodes_ = e.nodes_.get();
    if (tokens_.size() == 1) Fail("empty expression");
    Value v = Or();
    if (Peek().kind != Tok::End) Fail("unexpected '" + Peek().text + "'");
    Resolve(v, false);
    e.root_ = v.node;
    e.kind_ = v.kind;
    return e;
  }

 private:
  // A parsed part: its node, its kind, and for an unknown word its text.
  struct Value {
    int node = -1;
    // A leaf is 1; each node built over others is one more than its highest part.
    int height = 1;  // the longest path from this node down to a leaf
    Expression::Kind kind = Expression::Kind::Number;
    std::optional<std::string> unknownWord;
    std::string numberSource;  // the literal's own text, for a number literal
  };

  // Parentheses, signs and "not" inside one another, and the height of the
  // tree the expression builds (a long chain of "+" is as deep as it is
  // long): both are bounded, so that neither the parser nor the evaluation of
  // a record runs out of stack.
  static constexpr int kMaxNesting = interp::kit::kMaxExpressionNesting;
  static constexpr int kMaxHeight = 1000;

  // Counts one level of the parser's recursion for the life of a scope.
  class Nest {
   public:
    explicit Nest(ExpressionParser& parser) : parser_(parser) {
      if (++parser_.nesting_ > kMaxNesting) throw ExpressionError("Expression nested too deeply");
    }
    ~Nest() { --parser_.nesting_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    ExpressionParser& parser_;
  };

  // The height of a node made over the given parts.
  static int Over(const Value& a, const Value& b) {
    // For a + b, both of height 1, the sum is 2; adding c gives 3. A chain of 1001 item additions
    // therefore passes kMaxHeight and throws.
    int h = std::max(a.height, b.height) + 1;
    if (h > kMaxHeight) throw ExpressionError("Expression nested too deeply");
    return h;
  }
  static int Over(const Value& a) { return Over(a, a); }

  [[noreturn]] void Fail(const std::string& why) const {
    throw ExpressionError("Bad expression \"" + std::string(source_) + "\": " + why);
  }

  // Indices past the mask are written text.
  bool FromResult(size_t i) const { return i < fromResult_.size() && fromResult_[i]; }

  void Lex() {
    size_t i = 0;
    const std::string_view s = source_;
    while (true) {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) && !FromResult(i)) ++i;
      Token t;
      if (i >= s.size()) {
        tokens_.push_back(t);
        return;
      }
      char c = s[i];
      // A result's whole run is one token, spaces included, so it can never split into operators.
      if (FromResult(i)) {
        // A function's result is one value, never read as an expression: a
        // number when it is one, else a text. A value in quotes as [quote]
        // puts it (rt::Quote) stands for what it quotes.
        size_t b = i;
        while (i < s.size() && FromResult(i)) ++i;
        std::string value(s.substr(b, i - b));
        auto number = rt::ReadFileNumber(value);
        if (number) {
          t.kind = Tok::Number;
          t.text = rt::Trimmed(value, rt::TrimChars::kSpacesTabsAndLineEnds);
          t.number = *number;
        } else {
          t.kind = Tok::Text;
          std::string unquoted = rt::Unquote(value);
          // The value is unquoted only when quoting the unquoted form gives back exactly the
          // value; otherwise the raw value is kept as the text.
          t.text = rt::Quote(unquoted) == value ? std::move(unquoted) : std::move(value);
        }
      } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
        size_t b = i;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
        // An exponent is taken only when a digit follows: "2e5" is one number, while "2ex" stops
        // at "2" and then fails below because 'e' starts a word.
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
          size_t j = i + 1;
          if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
          if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            i = j;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
          }
        }
        t.kind = Tok::Number;
        t.text = std::string(s.substr(b, i - b));
        auto number = rt::ReadFileNumber(t.text, rt::Blank::kZero);
        if (!number) Fail("bad number " + t.text);
        t.number = *number;
        // A number running straight into a letter, e.g. "12abc", is an error rather than a number
        // followed by a word.
        if (i < s.size() && IsWordStart(s[i])) Fail("bad number " + t.text + s[i]);
      } else if (c == '\'' || c == '"') {
        // Closed by a written quote; a result's quotes are its characters.
        size_t close = i + 1;
        while (close < s.size() && (s[close] != c || FromResult(close))) ++close;
        // Reaching the end means no written closing quote; quotes inside a result do not close.
        if (close == s.size()) Fail("unclosed quote");
        t.kind = Tok::Text;
        t.text = std::string(s.substr(i + 1, close - i - 1));
        i = close + 1;
      } else if (IsWordStart(c)) {
        size_t b = i;
        while (i < s.size() && IsWordChar(s[i])) ++i;
        std::string word(s.substr(b, i - b));
        // "a-b" is the item a-b when the table has it, else a minus b.
        size_t dash = word.find('-');
        // If no item "a-b" exists, the word is cut to "a" and scanning resumes at the dash,
        // yielding "a", "-", "b"; any remaining dashes are checked again on the next word.
        if (dash != std::string::npos && table_.FindItem(word) < 0) {
          word.resize(dash);
          i = b + dash;
        }
        t.kind = Tok::Word;
        t.text = word;
      } else {
        // Two-character operators win over their first character. A lone character outside the
        // accepted set, e.g. '&', '!' or '^', fails.
        static const char* const two[] = {"<>", "<=", ">=", "^=", "==", "!="};
        t.kind = Tok::Symbol;
        t.text = std::string(1, c);
        for (const char* op : two)
          if (s.substr(i, 2) == op) t.text = op;
        if (std::string("+-*/()=<>").find(c) == std::string::npos && t.text.size() == 1) Fail(std::string("unexpected '") + c + "'");
        i += t.text.size();
      }
      tokens_.push_back(std::move(t));
    }
  }

  const Token& Peek() const { return tokens_[pos_]; }
  bool IsWord(const char* word) const { return Peek().kind == Tok::Word && LCase(Peek().text) == word; }
  bool IsSymbol(const char* symbol) const { return Peek().kind == Tok::Symbol && Peek().text == symbol; }

  // Returns the new node's index. push_back can reallocate, so references into the list must not
  // be held across a call.
  int Add(Expression::Node node) {
    nodes_->push_back(std::move(node));
    return static_cast<int>(nodes_->size()) - 1;
  }

  // Settles an unknown word: a text when allowed, else the missing-item error.
  void Resolve(Value& v, bool asText) {
    if (!v.unknownWord) return;
    if (!asText) Fail("item " + *v.unknownWord + " not found");
    (*nodes_)[static_cast<size_t>(v.node)].text = *v.unknownWord;
    v.unknownWord.reset();
  }

  // Unknown words are errors here, so a number or logical context never takes one as text.
  Value Need(Value v, Expression::Kind kind, const char* what) {
    Resolve(v, false);
    if (v.kind != kind) Fail(std::string("expected ") + what);
    return v;
  }

  // Lowest precedence, left-associative; "a or b and c" is a or (b and c) because And binds first.
  Value Or() {
    Value left = And();
    while (IsWord("or")) {
      ++pos_;
      left = Need(left, Expression::Kind::Logical, "a comparison before 'or'");
      Value right = Need(And(), Expression::Kind::Logical, "a comparison after 'or'");
      left = Logical(Op::Or, left, right);
    }
    return left;
  }

  Value And() {
    Value left = Not();
    while (IsWord("and")) {
      ++pos_;
      left = Need(left, Expression::Kind::Logical, "a comparison before 'and'");
      Value right = Need(Not(), Expression::Kind::Logical, "a comparison after 'and'");
      left = Logical(Op::And, left, right);
    }
    return left;
  }

  Value Logical(Op op, const Value& a, const Value& b) {
    Expression::Node n{op};
    n.a = a.node;
    n.b = b.node;
    Value v;
    v.node = Add(std::move(n));
    v.kind = Expression::Kind::Logical;
    v.height = Over(a, b);
    return v;
  }

  // Recurses for "not not x"; Nest bounds how many may be stacked.
  Value Not() {
    if (IsWord("not")) {
      ++pos_;
      Nest nest(*this);
      Value inner = Need(Not(), Expression::Kind::Logical, "a comparison after 'not'");
      Expression::Node n{Op::Not};
      n.a = inner.node;
      Value v;
      v.node = Add(std::move(n));
      v.kind = Expression::Kind::Logical;
      v.height = Over(inner);
      return v;
    }
    return Comparison();
  }

  // Symbols and words both name comparisons; words match regardless of case, as LCase is applied.
  std::optional<Cmp> ComparisonOperator() const {
    const Token& t = Peek();
    std::string w = LCase(t.text);
    if (t.kind == Tok::Symbol) {
      if (w == "=" || w == "==") return Cmp::Eq;
      if (w == "<>" || w == "^=" || w == "!=") return Cmp::Ne;
      if (w == "<") return Cmp::Lt;
      if (w == "<=") return Cmp::Le;
      if (w == ">") return Cmp::Gt;
      if (w == ">=") return Cmp::Ge;
    } else if (t.kind == Tok::Word) {
      if (w == "eq") return Cmp::Eq;
      if (w == "ne") return Cmp::Ne;
      if (w == "lt") return Cmp::Lt;
      if (w == "le") return Cmp::Le;
      if (w == "gt") return Cmp::Gt;
      if (w == "ge") return Cmp::Ge;
    }
    return std::nullopt;
  }

  // A number literal compared with a 4-byte F item is taken in the item's
  // single precision, so "rate = 0.02" finds the 0.02 stored there.
  void MatchPrecision(const Value& column, const Value& literal) {
    const auto& c = (*nodes_)[static_cast<size_t>(column.node)];
    auto& l = (*nodes_)[static_cast<size_t>(literal.node)];
    if (c.op != Op::NumColumn || l.op != Op::Number) return;
    for (const Column& candidate : table_.Columns())
      if (&candidate.numbers == c.numbers) l.number = ws::KeptNumber(candidate.item, l.number);
  }

  // At most one operator per comparison: in "a < b < c" the second '<' is left over and Run fails
  // with unexpected '<'.
  Value Comparison() {
    Value left = Sum();
    auto cmp = ComparisonOperator();
    if (!cmp) return left;
    std::string opText = Peek().text;
    ++pos_;
    Value right = Sum();
    // Logical operands are rejected, e.g. "(a = 1) = (b = 2)".
    if (left.kind == Expression::Kind::Logical || right.kind == Expression::Kind::Logical)
      Fail("a comparison cannot compare the result of another comparison");
    bool leftText = left.kind == Expression::Kind::Text || left.unknownWord.has_value();
    bool rightText = right.kind == Expression::Kind::Text || right.unknownWord.has_value();
    if (left.unknownWord && right.unknownWord) Fail("item " + *left.unknownWord + " not found");
    // An unknown word is a text beside a character item ("type = high").
    auto isTextColumn = [&](const Value& v) { return (*nodes_)[static_cast<size_t>(v.node)].op == Op::TextColumn; };
    // With type a character item, "type = high" compares with the text "high"; beside a numeric
    // item the same word fails as a missing item.
    if (left.unknownWord) {
      if (!isTextColumn(right)) Fail("item " + *left.unknownWord + " not found");
      Resolve(left, true);
    }
    if (right.unknownWord) {
      if (!isTextColumn(left)) Fail("item " + *right.unknownWord + " not found");
      Resolve(right, true);
    }
    Expression::Node n{Op::CompareNumbers};
    n.cmp = *cmp;
    if (!leftText && !rightText) {
      n.op = Op::CompareNumbers;
    } else if (leftText && rightText) {
      n.op = Op::CompareTexts;
    } else {
      // A number beside a text: a numeric literal text compares as a number;
      // a number literal beside a character item compares as its own text.
      Value& text = leftText ? left : right;
      Value& number = leftText ? right : left;
      const auto& textNode = (*nodes_)[static_cast<size_t>(text.node)];
      // Only a literal text is tried as a number: "amount = '500'" compares numerically with 500,
      // while "amount = 'abc'" fails.
      auto parsed = textNode.op == Op::Text ? rt::ReadFileNumber(textNode.text, rt::Blank::kZero) : std::nullopt;
      if (parsed) {
        (*nodes_)[static_cast<size_t>(text.node)] = Expression::Node{Op::Number};
        (*nodes_)[static_cast<size_t>(text.node)].number = *parsed;
        n.op = Op::CompareNumbers;
      } else if (textNode.op == Op::Text) {
        Fail("cannot compare a number with the text '" + textNode.text + "' (" + opText + ")");
      } else {
        const auto& numberNode = (*nodes_)[static_cast<size_t>(number.node)];
        if (numberNode.op == Op::Number) {
          // A literal keeps its written form, so "code = 007" compares the text "007". After
          // parentheses or folding the source is empty and the 15-digit text is used instead.
          std::string literal = number.numberSource.empty() ? GeneralText(numberNode.number) : number.numberSource;
          Expression::Node t{Op::Text};
          t.text = literal;
          (*nodes_)[static_cast<size_t>(number.node)] = t;
        } else {
          // Any other number expression is wrapped, so its value is formatted for each record.
          Expression::Node t{Op::NumberText};
          t.a = number.node;
          number.node = Add(std::move(t));
          number.height = Over(number);
        }
        n.op = Op::CompareTexts;
      }
    }
    // Called both ways round, since the item may stand on either side.
    if (n.op == Op::CompareNumbers) {
      MatchPrecision(left, right);
      MatchPrecision(right, left);
    }
    n.a = left.node;
    n.b = right.node;
    Value v;
    v.node = Add(std::move(n));
    v.kind = Expression::Kind::Logical;
    v.height = Over(left, right);
    return v;
  }

  // Constant folding skips division, so a zero divisor is reported during evaluation with its
  // record number. A folded node has height 1 and no numberSource, so "1+2" beside a character
  // item compares as the text "3".
  Value Arithmetic(Op op, Value a, Value b, const std::string& symbol) {
    a = Need(a, Expression::Kind::Number, ("a number before '" + symbol + "'").c_str());
    b = Need(b, Expression::Kind::Number, ("a number after '" + symbol + "'").c_str());
    const auto& na = (*nodes_)[static_cast<size_t>(a.node)];
    const auto& nb = (*nodes_)[static_cast<size_t>(b.node)];
    Value v;
    v.kind = Expression::Kind::Number;
    if (na.op == Op::Number && nb.op == Op::Number && op != Op::Div) {
      // Constant parts are folded so that each record computes less.
      double x = na.number, y = nb.number;
      Expression::Node n{Op::Number};
      n.number = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
      v.node = Add(std::move(n));
      return v;
    }
    Expression::Node n{op};
    n.a = a.node;
    n.b = b.node;
    v.node = Add(std::move(n));
    v.height = Over(a, b);
    return v;
  }

  // Left-associative: "a - b - c" is (a - b) - c.
  Value Sum() {
    Value left = Product();
    while (IsSymbol("+") || IsSymbol("-")) {
      std::string symbol = Peek().text;
      ++pos_;
      Value right = Product();
      left = Arithmetic(symbol == "+" ? Op::Add : Op::Sub, left, right, symbol);
    }
    return left;
  }

  Value Product() {
    Value left = Unary();
    while (IsSymbol("*") || IsSymbol("/")) {
      std::string symbol = Peek().text;
      ++pos_;
      Value right = Unary();
      left = Arithmetic(symbol == "*" ? Op::Mul : Op::Div, left, right, symbol);
    }
    return left;
  }

  // A sign binds tighter than '*'. "-5" negates the literal in place and keeps its source as "-5";
  // '+' returns its operand unchanged after checking it is a number.
  Value Unary() {
    if (IsSymbol("-") || IsSymbol("+")) {
      bool minus = Peek().text == "-";
      ++pos_;
      Nest nest(*this);
      Value inner = Need(Unary(), Expression::Kind::Number, "a number after the sign");
      if (!minus) return inner;
      auto& node = (*nodes_)[static_cast<size_t>(inner.node)];
      if (node.op == Op::Number) {
        node.number = -node.number;
        if (!inner.numberSource.empty()) inner.numberSource = "-" + inner.numberSource;
        return inner;
      }
      Expression::Node n{Op::Neg};
      n.a = inner.node;
      Value v;
      v.node = Add(std::move(n));
      v.kind = Expression::Kind::Number;
      v.height = Over(inner);
      return v;
    }
    return Primary();
  }

  // Consumes exactly one token, or a parenthesized group, per call.
  Value Primary() {
    const Token t = Peek();
    Value v;
    switch (t.kind) {
      case Tok::End:
        Fail("the expression ends too early");
      case Tok::Number: {
        ++pos_;
        Expression::Node n{Op::Number};
        n.number = t.number;
        v.node = Add(std::move(n));
        v.kind = Expression::Kind::Number;
        v.numberSource = t.text;
        return v;
      }
      case Tok::Text: {
        ++pos_;
        Expression::Node n{Op::Text};
        n.text = t.text;
        v.node = Add(std::move(n));
        v.kind = Expression::Kind::Text;
        return v;
      }
      case Tok::Word: {
        std::string w = LCase(t.text);
        // Keywords cannot name items, so "eq = 1" fails at "eq".
        if (w == "and" || w == "or" || w == "not" || ComparisonOperator()) Fail("unexpected '" + t.text + "'");
        ++pos_;
        int index = table_.FindItem(t.text);
        // An unknown word gets an empty Text node for now; the surrounding comparison decides
        // whether it is text or an error.
        if (index < 0) {
          Expression::Node n{Op::Text};
          v.node = Add(std::move(n));
          v.kind = Expression::Kind::Text;
          v.unknownWord = t.text;
          return v;
        }
        const Column& column = table_.At(static_cast<size_t>(index));
        if (column.IsNumeric()) {
          Expression::Node n{Op::NumColumn};
          n.numbers = &column.numbers;
          v.node = Add(std::move(n));
          v.kind = Expression::Kind::Number;
        } else {
          Expression::Node n{Op::TextColumn};
          n.texts = &column.texts;
          v.node = Add(std::move(n));
          v.kind = Expression::Kind::Text;
        }
        return v;
      }
      case Tok::Symbol:
        if (t.text == "(") {
          ++pos_;
          Nest nest(*this);
          Value inner = Or();
          if (!IsSymbol(")")) Fail("missing ')'");
          ++pos_;
          // Clearing the source makes "(007)" beside a character item compare as "7" rather than
          // "007".
          inner.numberSource.clear();
          return inner;
        }
        Fail("unexpected '" + t.text + "'");
    }
    Fail("unexpected end");
  }

  std::string_view source_;
  const Table& table_;
  // The caller's mask, read in place while lexing.
  const std::vector<bool>& fromResult_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int nesting_ = 0;
  std::vector<Expression::Node>* nodes_ = nullptr;
};

Expression Expression::Parse(std::string_view text, const Table& table, const std::vector<bool>& fromResult) {
  return ExpressionParser(text, table, fromResult).Run();
}

bool Expression::Test(size_t row) const { return TestNode(root_, row); }
double Expression::Number(size_t row) const { return NumberNode(root_, row); }
// The returned view may point into this thread's scratch, so it holds only until the next Text
// call on the same thread.
std::string_view Expression::Text(size_t row) const {
  thread_local std::string scratch;
  return TextNode(root_, row, scratch);
}

// Operations that give no number, such as texts or comparisons, yield 0.
double Expression::NumberNode(int index, size_t row) const {
  const Node& n = (*nodes_)[static_cast<size_t>(index)];
  switch (n.op) {
    case Op::Number:
      return n.number;
    case Op::NumColumn:
      return (*n.numbers)[row];
    case Op::Neg:
      return -NumberNode(n.a, row);
    case Op::Add:
      return NumberNode(n.a, row) + NumberNode(n.b, row);
    case Op::Sub:
      return NumberNode(n.a, row) - NumberNode(n.b, row);
    case Op::Mul:
      return NumberNode(n.a, row) * NumberNode(n.b, row);
    case Op::Div: {
      double x = NumberNode(n.a, row);
      double y = NumberNode(n.b, row);
      // Rows count from 0 while messages count from 1, so row 0 is reported as record 1.
      if (y == 0) throw EvaluationError("division by zero in record " + std::to_string(row + 1), row);
      return x / y;
    }
    default:
      return 0;
  }
}

// A NumberText result is written into the caller's scratch, and the view lasts only as long as
// that string does.
std::string_view Expression::TextNode(int index, size_t row, std::string& scratch) const {
  const Node& n = (*nodes_)[static_cast<size_t>(index)];
  switch (n.op) {
    case Op::Text:
      return n.text;
    case Op::TextColumn:
      return (*n.texts)[row];
    case Op::NumberText:
      scratch = GeneralText(NumberNode(n.a, row));
      return scratch;
    default:
      return {};
  }
}

// And and Or short-circuit, so in "b <> 0 and a / b > 1" the division is never reached when b is
// 0.
bool Expression::TestNode(int index, size_t row) const {
  const Node& n = (*nodes_)[static_cast<size_t>(index)];
  switch (n.op) {
    case Op::And:
      return TestNode(n.a, row) && TestNode(n.b, row);
    case Op::Or:
      return TestNode(n.a, row) || TestNode(n.b, row);
    case Op::Not:
      return !TestNode(n.a, row);
    case Op::CompareNumbers: {
      double x = NumberNode(n.a, row), y = NumberNode(n.b, row);
      switch (n.cmp) {
        case Cmp::Eq: return x == y;
        case Cmp::Ne: return x != y;
        case Cmp::Lt: return x < y;
        case Cmp::Le: return x <= y;
        case Cmp::Gt: return x > y;
        case Cmp::Ge: return x >= y;
      }
      return false;
    }
    case Op::CompareTexts: {
      // Separate scratch strings keep both views valid while they are compared.
      std::string s1, s2;
      // Trailing spaces are ignored, so "abc  " equals "abc". The comparison is bytewise and
      // sensitive to case, so "A" sorts before "a".
      int c = TrimmedView(TextNode(n.a, row, s1), TrimChars::kSpaces, TrimEnds::kTrailing)
                  .compare(TrimmedView(TextNode(n.b, row, s2), TrimChars::kSpaces, TrimEnds::kTrailing));
      switch (n.cmp) {
        case Cmp::Eq: return c == 0;
        case Cmp::Ne: return c != 0;
        case Cmp::Lt: return c < 0;
        case Cmp::Le: return c <= 0;
        case Cmp::Gt: return c > 0;
        case Cmp::Ge: return c >= 0;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace platform::tables
