#pragma once
// The limits of the command kit (platform/interp/CommandKit.h) that a reader
// of expressions needs without the engine: the table commands' parser takes
// them from here, so that it compiles without the engine's headers.

namespace platform::interp::kit {

// How deep parentheses, signs and "not" may nest in an expression, in the
// engine's (&if, &sv, [calc]) and in the table commands' (calc, sel, ...):
// deeper is refused with "Expression nested too deeply".
inline constexpr int kMaxExpressionNesting = 200;

}  // namespace platform::interp::kit
