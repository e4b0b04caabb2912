#pragma once
// The Vmac engine's own text handling: statement splitting and the
// expression evaluator of &if, &sv and [calc], and the reading of lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interp/CommandKit.h"

namespace platform::interp::vmac {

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

extern const char* const kTrue;   // ".TRUE."
extern const char* const kFalse;  // ".FALSE."
inline std::string Logical(bool value) { return value ? kTrue : kFalse; }

// Evaluates an expression: numbers, quoted strings, words, .TRUE./.FALSE.,
// + - * / **, = <> ^= < <= > >= and EQ NE LT LE GT GE CN NC, AND OR XOR,
// ^ and NOT, parentheses. Throws VmacError for a malformed expression.
// Parentheses, signs and NOT nest at most kMaxExpressionNesting deep.
std::string Evaluate(std::string_view text);
// The same over a substituted text: a function's result is one operand.
std::string Evaluate(const SubstitutedText& text);
// [calc]: as Evaluate, and a number given as it is ("1.23456789012345678")
// is written as every number the engine writes, to 15 significant digits.
std::string Calculate(std::string_view text);
// The value of an &if condition; VmacError unless it is a logical value.
bool EvaluateCondition(const SubstitutedText& text);
// The value &sv stores: an expression of several words that evaluates is
// replaced by its value; anything else is kept as written.
std::string AssignedValue(const SubstitutedText& text);
// Where a keyword of a directive ("&to", "&by", "&list") stands as a word of
// its own, written in the statement: outside written quotes and holding no
// byte of a function's result. npos when there is none.
size_t FindWrittenKeyword(const SubstitutedText& text, const char* keyword);
// Whether the text's first word is that keyword, written (FindWrittenKeyword).
bool StartsWithWrittenKeyword(const SubstitutedText& text, const char* keyword);

}  // namespace platform::interp::vmac
