/*
 * Turns statement text into words, statements and values for the Vmac interpreter. A
 * SubstitutedText pairs a statement with per-byte flags telling which bytes came from a function's
 * result; splitting and parsing treat written bytes as syntax and result bytes as data.
 * SplitStatements cuts a line at top-level semicolons. The expression entry points (Evaluate,
 * Calculate, EvaluateCondition, AssignedValue) each build a Parser, which tokenizes with the
 * file's own Words and evaluates by recursive descent from Or down to Primary. ReadBoundedLine and
 * SkipByteOrderMark read script lines.
 */
#include "VmacText.h"

#include <cctype>
#include <cmath>

#include "platform/interp/VmacEngine.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/Table.h"

namespace platform::interp {

namespace {
bool IsQuote(char c) { return c == '\'' || c == '"'; }
}  // namespace

// fromResult may cover only a prefix of text, and bytes past it count as written; the part gets
// the overlapping slice, so text of 10 bytes with 4 flags gives Part(2, 8) flags for bytes 2 and 3
// only.
SubstitutedText SubstitutedText::Part(size_t from, size_t to) const {
  SubstitutedText part{text.substr(from, to - from), {}};
  if (from < fromResult.size())
    part.fromResult.assign(fromResult.begin() + static_cast<std::ptrdiff_t>(from),
                           fromResult.begin() + static_cast<std::ptrdiff_t>(std::min(to, fromResult.size())));
  return part;
}

// Only written blanks are cut: in "  x " whose last blank came from a result, the part kept is "x
// ".
SubstitutedText SubstitutedText::Trimmed() const {
  size_t b = 0, e = text.size();
  while (b < e && rt::IsSpaceTabOrLineEnd(text[b]) && !FromResult(b)) ++b;
  while (e > b && rt::IsSpaceTabOrLineEnd(text[e - 1]) && !FromResult(e - 1)) --e;
  return Part(b, e);
}

// Splits at every blank, written or not, except where a quote groups the blanks inside it; the
// words keep their quotes.
std::vector<std::string> SubstitutedText::Words() const {
  std::vector<std::string> words;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && rt::IsSpaceTabOrLineEnd(text[i])) ++i;
    if (i >= n) break;
    const size_t start = i;
    while (i < n && !rt::IsSpaceTabOrLineEnd(text[i])) {
      const char c = text[i];
      if (!IsQuote(c)) {
        ++i;
      } else if (!FromResult(i)) {
        // A written quote groups up to the written quote that closes it.
        size_t j = i + 1;
        while (j < n && (text[j] != c || FromResult(j))) ++j;
        // An unclosed written quote runs to the end of the text: j stops at n and the word takes
        // the rest.
        i = std::min(j + 1, n);
      } else if (i == start) {
        // A quote that starts a value of a result groups that value when
        // the result closes it at the value's end.
        size_t j = i + 1;
        while (j < n && FromResult(j)) {
          if (text[j] == c) {
            // A doubled quote inside a result's value stands for one quote, so 'it''s' stays one
            // grouped value.
            if (j + 1 < n && FromResult(j + 1) && text[j + 1] == c) {
              j += 2;
              continue;
            }
            break;
          }
          ++j;
        }
        // The closing quote must itself come from the result and end the result's value (end of
        // text, a written byte or a blank next), or the value is not grouped.
        const bool closed = j < n && FromResult(j) && text[j] == c &&
                            (j + 1 == n || !FromResult(j + 1) || rt::IsSpaceTabOrLineEnd(text[j + 1]));
        // An unclosed result quote is an ordinary byte, and the word goes on to the next blank.
        i = closed ? j + 1 : i + 1;
      } else {
        ++i;
      }
    }
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace platform::interp

namespace platform::interp::vmac {

using kit::kMaxExpressionNesting;
using rt::LCase, rt::PlainDecimal, rt::ReadFileNumber, rt::SameText, rt::UCase, rt::Unquote;
using rt::Trimmed, rt::TrimmedView, rt::TrimChars, rt::TrimEnds;

const char* const kTrue = ".TRUE.";
const char* const kFalse = ".FALSE.";

// Quotes and brackets are tracked together, so a semicolon inside either does not split; an
// unmatched ] outside brackets is kept as text. A trailing blank-only statement is dropped unless
// it would be the only one: "a;b;" gives "a" and "b", and "" gives one empty statement.
std::vector<std::string> SplitStatements(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  char quote = 0;
  int depth = 0;
  for (char c : line) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (c == ';' && depth == 0) {
      // Both limits throw rather than truncate, so an oversized line fails whole.
      if (out.size() >= kMaxLineStatements)
        throw VmacError("Too many statements in one line (more than " + std::to_string(kMaxLineStatements) + ")");
      out.push_back(std::move(current));
      current.clear();
      continue;
    }
    if (current.size() >= kMaxStatementLength)
      throw VmacError("Statement " + std::to_string(out.size() + 1) + " too long (more than " +
                      std::to_string(kMaxStatementLength) + " characters)");
    current += c;
  }
  if (!Trimmed(current, TrimChars::kSpacesTabsAndLineEnds).empty() || out.empty()) out.push_back(std::move(current));
  return out;
}

namespace {

// A value during evaluation: its text, and whether it came out of a quoted
// string. A result of arithmetic keeps its double, so that a chain of
// operations is computed in full precision and rounded only when the value is
// written as text.
struct Value {
  Value() = default;
  explicit Value(std::string t, bool q = false, std::optional<double> n = std::nullopt)
      : text(std::move(t)), quoted(q), number(n) {}
  std::string text;
  bool quoted = false;
  std::optional<double> number;
};

// The text is rounded to 15 digits, but the double is kept so a following operation starts from
// the unrounded value.
Value NumberValue(double v) { return Value{PlainDecimal(v, 15), false, v}; }

// A quoted value is never logical: '.TRUE.' written in quotes is plain text.
bool IsLogical(const Value& v, bool* result) {
  if (v.quoted) return false;
  if (SameText(v.text, kTrue) || SameText(v.text, "TRUE")) {
    *result = true;
    return true;
  }
  if (SameText(v.text, kFalse) || SameText(v.text, "FALSE")) {
    *result = false;
    return true;
  }
  return false;
}

// A word of an expression. Words are split at written blanks outside written
// quotes: a function's result is never split, and a word holding any byte of
// one is data.
struct Token {
  std::string text;
  bool data = false;    // holds a function's result: an operand, never an operator
  bool quoted = false;  // in quotes written in the statement
  size_t at = 0;        // where it starts in the text
};

// Unlike SubstitutedText::Words, blanks from a result never split and quotes from a result never
// group; a token is data when any of its bytes came from a result.
std::vector<Token> Words(const SubstitutedText& s) {
  std::vector<Token> words;
  const std::string& t = s.text;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && rt::IsSpaceTabOrLineEnd(t[i]) && !s.FromResult(i)) ++i;
    if (i >= t.size()) break;
    size_t b = i;
    char quote = 0;
    for (; i < t.size() && (quote || s.FromResult(i) || !rt::IsSpaceTabOrLineEnd(t[i])); ++i) {
      if (s.FromResult(i)) continue;
      if (quote) {
        if (t[i] == quote) quote = 0;
      } else if (t[i] == '\'' || t[i] == '"') {
        quote = t[i];
      }
    }
    Token w{t.substr(b, i - b), s.AnyFromResult(b, i), false, b};
    // quoted only when the whole word is a written quote pair, so a result that happens to be
    // quoted is not unquoted here.
    w.quoted = w.text.size() >= 2 && (w.text[0] == '\'' || w.text[0] == '"') && w.text.back() == w.text[0] &&
               !s.FromResult(b) && !s.FromResult(i - 1);
    words.push_back(std::move(w));
  }
  return words;
}

// An expression nested deeper than kMaxExpressionNesting: refused wherever
// the expression stands.
class NestedTooDeeply : public VmacError {
 public:
  using VmacError::VmacError;
};

class Parser {
 public:
  // Written parentheses are peeled off word ends: "(a" gives "(" and "a", "b))" gives "b", ")" and
  // ")". A word that starts with a written quote keeps its trailing parentheses, so "'x)'" stays
  // one string.
  explicit Parser(const SubstitutedText& text) {
    for (Token& word : Words(text)) {
      const std::string& w = word.text;
      const size_t at = word.at;
      auto written = [&](size_t i) { return !text.FromResult(at + i); };
      // Parentheses at either end of a word stand alone: written ones, and
      // not at the end of a word that starts with a written quote.
      size_t lead = 0;
      while (lead < w.size() && w[lead] == '(' && written(lead)) ++lead;
      const bool quoteFirst = (w[0] == '\'' || w[0] == '"') && written(0);
      size_t trail = 0;
      // The bound on trail keeps the two ends from overlapping, so "()" yields one "(" and one
      // ")".
      while (!quoteFirst && trail < w.size() - lead && w[w.size() - 1 - trail] == ')' && written(w.size() - 1 - trail))
        ++trail;
      for (size_t i = 0; i < lead; ++i) tokens_.push_back({"(", false, false, at + i});
      if (w.size() > lead + trail) {
        // A token with parentheses peeled is not marked quoted; Primary still unquotes it when it
        // is a written quote pair.
        tokens_.push_back({w.substr(lead, w.size() - lead - trail), text.AnyFromResult(at + lead, at + w.size() - trail),
                           lead == 0 && trail == 0 && word.quoted, at + lead});
      }
      for (size_t i = 0; i < trail; ++i) tokens_.push_back({")", false, false, at + w.size() - trail + i});
    }
  }

  // Every token must be consumed: "1 2" parses 1 and then fails on the leftover 2.
  Value Parse() {
    if (tokens_.empty()) throw VmacError("Empty expression");
    Value v = Or();
    if (pos_ != tokens_.size()) throw VmacError("Unexpected '" + tokens_[pos_].text + "' in expression");
    return v;
  }

 private:
  // Matching ignores case and which receives the lower-case spelling from the list; data tokens
  // never match, so a result reading "and" is an operand.
  bool Accept(std::initializer_list<const char*> ops, std::string* which = nullptr) {
    if (pos_ >= tokens_.size() || tokens_[pos_].data) return false;
    for (const char* op : ops)
      if (SameText(tokens_[pos_].text, op)) {
        if (which) *which = LCase(op);
        ++pos_;
        return true;
      }
    return false;
  }

  // One level of parentheses, a sign or NOT, for the life of a scope.
  class Nest {
   public:
    // Depth counts open parentheses, signs and NOTs together; passing kMaxExpressionNesting throws
    // NestedTooDeeply, which AssignedValue lets through.
    explicit Nest(Parser& parser) : parser_(parser) {
      if (++parser_.depth_ > kMaxExpressionNesting) throw NestedTooDeeply("Expression nested too deeply");
    }
    ~Nest() { --parser_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& parser_;
  };

  static bool Truth(const Value& v) {
    bool b = false;
    if (IsLogical(v, &b)) return b;
    throw VmacError("Not a logical value: " + v.text);
  }

  // A quoted value is never a number, so '5' + 1 fails while 5 + 1 gives 6.
  static double Num(const Value& v) {
    if (v.number) return *v.number;
    auto n = v.quoted ? std::nullopt : ReadFileNumber(v.text);
    if (!n) throw VmacError("Not a number: " + v.text);
    return *n;
  }

  // Precedence runs Or/xor lowest, then and, not, one relation, + and -, then *, / and ** on one
  // level, then signs. xor is true when the two truths differ.
  Value Or() {
    Value left = And();
    std::string op;
    while (Accept({"or", "xor"}, &op)) {
      Value right = And();
      bool a = Truth(left), b = Truth(right);
      left = Value{Logical(op == "or" ? (a || b) : (a != b))};
    }
    return left;
  }

  Value And() {
    Value left = Not();
    while (Accept({"and"})) {
      Value right = Not();
      bool a = Truth(left), b = Truth(right);
      left = Value{Logical(a && b)};
    }
    return left;
  }

  Value Not() {
    if (!Accept({"^", "not"})) return Relation();
    Nest nest(*this);
    return Value{Logical(!Truth(Not()))};
  }

  // At most one comparison: "a < b < c" leaves tokens and Parse rejects it. Both sides as numbers
  // compare numerically, otherwise upper-cased text compares: 10 > 9, but "10" < "9X".
  Value Relation() {
    Value left = Sum();
    std::string op;
    if (!Accept({"=", "==", "eq", "<>", "^=", "!=", "ne", "<", "lt", "<=", "le", ">", "gt", ">=", "ge", "cn", "nc"}, &op))
      return left;
    Value right = Sum();
    if (op == "cn" || op == "nc") {
      // cn and nc test containment of the texts, ignoring case, even for numbers.
      bool contains = UCase(left.text).find(UCase(right.text)) != std::string::npos;
      return Value{Logical(op == "cn" ? contains : !contains)};
    }
    int cmp;
    auto a = left.number ? left.number : left.quoted ? std::nullopt : ReadFileNumber(left.text);
    auto b = right.number ? right.number : right.quoted ? std::nullopt : ReadFileNumber(right.text);
    if (a && b) {
      cmp = *a < *b ? -1 : *a > *b ? 1 : 0;
    } else {
      std::string x = UCase(left.text), y = UCase(right.text);
      cmp = x < y ? -1 : x > y ? 1 : 0;
    }
    bool r;
    if (op == "=" || op == "==" || op == "eq")
      r = cmp == 0;
    else if (op == "<>" || op == "^=" || op == "!=" || op == "ne")
      r = cmp != 0;
    else if (op == "<" || op == "lt")
      r = cmp < 0;
    else if (op == "<=" || op == "le")
      r = cmp <= 0;
    else if (op == ">" || op == "gt")
      r = cmp > 0;
    else
      r = cmp >= 0;
    return Value{Logical(r)};
  }

  Value Sum() {
    Value left = Product();
    std::string op;
    while (Accept({"+", "-"}, &op)) {
      Value right = Product();
      double a = Num(left), b = Num(right);
      double r = op == "+" ? a + b : a - b;
      if (!std::isfinite(r)) throw VmacError("Arithmetic overflow");
      left = NumberValue(r);
    }
    return left;
  }

  Value Product() {
    Value left = Unary();
    std::string op;
    // ** shares a level with * and / and groups left: 2 ** 3 ** 2 is (2 ** 3) ** 2 = 64.
    while (Accept({"**", "*", "/"}, &op)) {
      Value right = Unary();
      double a = Num(left), b = Num(right), r;
      if (op == "/") {
        if (b == 0) throw VmacError("Division by zero");
        r = a / b;
      } else if (op == "*") {
        r = a * b;
      } else {
        r = std::pow(a, b);
        // pow gives NaN only for a negative base with a fractional exponent here, since both
        // operands are finite.
        if (std::isnan(r))
          throw VmacError(PlainDecimal(a, 15) + " ** " + PlainDecimal(b, 15) +
                          " has no real value: a negative number to a power that is no whole number");
      }
      if (!std::isfinite(r)) throw VmacError("Arithmetic overflow");
      left = NumberValue(r);
    }
    return left;
  }

  // Signs bind tighter than **: "- 2 ** 2" is (-2) ** 2 = 4, and "- - 3" is 3, each sign one
  // nesting level.
  Value Unary() {
    std::string op;
    if (!Accept({"-", "+"}, &op)) return Primary();
    Nest nest(*this);
    double a = Num(Unary());
    return NumberValue(op == "-" ? -a : a);
  }

  Value Primary() {
    if (pos_ >= tokens_.size()) throw VmacError("Expression ends too early");
    if (Accept({"("})) {
      Nest nest(*this);
      Value v = Or();
      if (!Accept({")"})) throw VmacError("Missing ) in expression");
      return v;
    }
    const Token& token = tokens_[pos_];
    const std::string& t = token.text;
    // A result is returned as text even when it reads as an operator or a parenthesis.
    if (token.data) {  // a function's result: a text, whatever it holds
      ++pos_;
      return token.quoted ? Value{Unquote(t), true} : Value{t};
    }
    static const char* const kOperators[] = {")",  "+",  "-",  "*",  "/",  "**", "=",  "==", "<>", "^=", "!=", "<",
                                             "<=", ">",  ">=", "^",  "and", "or", "xor", "not", "eq", "ne", "lt", "le",
                                             "gt", "ge", "cn", "nc"};
    // A written operator in operand position, such as the second + of "1 + + 2"... is instead
    // taken by Unary; only operators Unary cannot take land here and throw.
    for (const char* op : kOperators)
      if (SameText(t, op)) throw VmacError("Unexpected '" + t + "' in expression");
    ++pos_;
    if (t.size() >= 2 && (t[0] == '\'' || t[0] == '"') && t.back() == t[0]) return Value{Unquote(t), true};
    return Value{t};
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

// Only the text is returned; a number from arithmetic has already been rounded to 15 digits.
std::string Evaluate(std::string_view text) { return Parser(SubstitutedText{std::string(text), {}}).Parse().text; }

std::string Evaluate(const SubstitutedText& text) { return Parser(text).Parse().text; }

// A lone number literal is rewritten through PlainDecimal with 15 digits, as arithmetic results
// are, so every numeric answer has one form.
std::string Calculate(std::string_view text) {
  Value v = Parser(SubstitutedText{std::string(text), {}}).Parse();
  // A number written as such is written as every number the engine writes.
  if (!v.quoted && !v.number)
    if (auto n = ReadFileNumber(v.text)) return PlainDecimal(*n, 15);
  return v.text;
}

bool EvaluateCondition(const SubstitutedText& text) {
  Value v = Parser(text).Parse();
  bool result = false;
  // The result must be a logical word; a number or other text is an error, not false.
  if (!IsLogical(v, &result))
    throw VmacError("The condition " + Trimmed(text.text, TrimChars::kSpacesTabsAndLineEnds) +
                    " is not a logical expression");
  return result;
}

std::string AssignedValue(const SubstitutedText& text) {
  // The blanks written around the value go; a result's own stay.
  SubstitutedText t = text.Trimmed();
  // A single word is returned as is, quotes included; only two or more words are evaluated.
  if (Words(t).size() < 2) return t.text;
  try {
    return Parser(t).Parse().text;
  } catch (const NestedTooDeeply&) {
    // Too deep is refused, as in every other expression; it is no text.
    throw;
  } catch (const VmacError&) {  // default: no value
    return t.text;
  }
}

size_t FindWrittenKeyword(const SubstitutedText& text, const char* keyword) {
  for (const Token& word : Words(text))
    if (!word.data && SameText(word.text, keyword)) return word.at;
  return std::string::npos;
}

bool StartsWithWrittenKeyword(const SubstitutedText& text, const char* keyword) {
  auto words = Words(text);
  return !words.empty() && !words[0].data && SameText(words[0].text, keyword);
}

}  // namespace platform::interp::vmac

namespace platform::interp {

bool SkipByteOrderMark(std::string& firstLine) {
  // The same mark the one reader of text files passes over.
  if (!firstLine.starts_with(files::kByteOrderMark)) return false;
  // The mark is removed in place, so the caller parses the first line without it.
  firstLine.erase(0, files::kByteOrderMark.size());
  return true;
}

// Reads through the stream buffer byte by byte; a line longer than max keeps its first max bytes
// and the rest is consumed, so the next read starts on the next line.
LineRead ReadBoundedLine(std::istream& in, std::string& line, size_t max) {
  line.clear();
  bool any = false, tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') break;
    if (line.size() < max)
      line += static_cast<char>(c);
    else
      tooLong = true;
  }
  // End only when no byte at all was read; a last line without a newline still comes back as Line,
  // and only End sets eofbit.
  if (!any) {
    in.setstate(std::ios::eofbit);
    return LineRead::End;
  }
  // A too-long line keeps any trailing \r, since the strip below is skipped.
  if (tooLong) return LineRead::TooLong;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return LineRead::Line;
}

}  // namespace platform::interp
