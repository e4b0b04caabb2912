#pragma once
// Text helpers of the Vmac engine: statement splitting, words, quotes, numbers
// and the expression evaluator of &if, &sv and [calc].

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::interp::vmac {

std::string Trim(std::string_view text);
// The text without blanks around it, as a view into it.
std::string_view TrimView(std::string_view text);
std::string Lower(std::string_view text);
std::string Upper(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

// The longest statement, as written and after substitution, and the most
// statements one line may hold.
constexpr size_t kMaxStatementLength = 16384;
constexpr size_t kMaxLineStatements = 200000;

// Splits a line at ";" outside quotes and brackets. A trailing empty piece
// (after a final ";") is dropped; inner empty pieces are kept. VmacError for
// a statement longer than kMaxStatementLength or more than
// kMaxLineStatements statements, found as the line is read: nothing longer is
// ever copied.
std::vector<std::string> SplitStatements(std::string_view line);
// Splits at blanks; a quoted run ('...' or "...") stays one word with its quotes.
std::vector<std::string> SplitWords(std::string_view text);
// The first word (as SplitWords) and the trimmed rest.
std::pair<std::string, std::string> FirstWord(std::string_view text);
// The same as views into the text: no copies, however long the rest.
std::pair<std::string_view, std::string_view> FirstWordView(std::string_view text);
// Removes one pair of matching outer quotes.
std::string Unquote(std::string_view text);
std::string Quote(std::string_view text);

// Texts count characters, not bytes: a UTF-8 character of several bytes is
// one (a continuation byte belongs to the character before it).
size_t CharacterCount(std::string_view text);
// The byte offset at which the character numbered chars (from 0) starts; the
// text's size when it has no more characters.
size_t CharacterOffset(std::string_view text, size_t chars);

// A number in the text (blanks around allowed); nullopt when it is none.
std::optional<double> ParseNumber(std::string_view text);
// The number in general form: whole numbers without a point, otherwise up to
// 15 significant digits.
std::string FormatNumber(double value);

extern const char* const kTrue;   // ".TRUE."
extern const char* const kFalse;  // ".FALSE."
inline std::string Logical(bool value) { return value ? kTrue : kFalse; }

// Evaluates an expression: numbers, quoted strings, words, .TRUE./.FALSE.,
// + - * / **, = <> ^= < <= > >= and EQ NE LT LE GT GE CN NC, AND OR XOR,
// ^ and NOT, parentheses. Throws VmacError for a malformed expression.
std::string Evaluate(std::string_view text);
// The value of an &if condition; VmacError unless it is a logical value.
bool EvaluateCondition(std::string_view text);
// The value &sv stores: an expression of several words that evaluates is
// replaced by its value; anything else is kept as written.
std::string AssignedValue(std::string_view text);

}  // namespace platform::interp::vmac
