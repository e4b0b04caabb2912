#pragma once
// Result codes of the class-creation and registration entry points.

#include <cstdint>
#include <string>

namespace platform::com {

using HResult = int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001u);
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult kPointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111u);
inline constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154u);
// Self-registration failed: the type library, or a class.
inline constexpr HResult kSelfRegTypeLib = static_cast<HResult>(0x80040200u);
inline constexpr HResult kSelfRegClass = static_cast<HResult>(0x80040201u);

constexpr bool Succeeded(HResult result) { return result >= 0; }
constexpr bool Failed(HResult result) { return result < 0; }

// "0x80040200"
std::string FormatHResult(HResult result);

}  // namespace platform::com
