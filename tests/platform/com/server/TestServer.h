#pragma once
// Identifiers of the test server's classes, shared with the tests.

#include "platform/com/Guid.h"

namespace comtest {

inline constexpr platform::com::Guid kLibraryId{"{5C1E0A10-3D2B-4F6A-9E81-7B2C4D6E8F01}"};
inline constexpr platform::com::Guid kRecorderClassId{"{5C1E0A11-3D2B-4F6A-9E81-7B2C4D6E8F01}"};
inline constexpr platform::com::Guid kRecorderInterfaceId{"{5C1E0A12-3D2B-4F6A-9E81-7B2C4D6E8F01}"};
inline constexpr platform::com::Guid kBlankClassId{"{5C1E0A13-3D2B-4F6A-9E81-7B2C4D6E8F01}"};
inline constexpr platform::com::Guid kBlankInterfaceId{"{5C1E0A14-3D2B-4F6A-9E81-7B2C4D6E8F01}"};

inline constexpr const char* kRecorderProgId = "ComTest.Recorder";
inline constexpr const char* kBlankProgId = "ComTest.Blank";

// Recorder's members.
enum RecorderId {
  kAdd = 1,      // Add(X, [Y = 10]) -> X + Y as Long
  kGreet = 2,    // Greet(Name, [Greeting = "Hello"]) -> "<Greeting>, <Name>"
  kTwice = 3,    // Twice(ByRef Value): doubles the caller's variable
  kText = 4,     // Text: property get and put
  kAppend = 5,   // Append(Part) -> the text with Part appended
  kFail = 6,     // Fail(Code): raises a dispatch exception
  kClassOf = 7,  // ClassOf(Object) -> the run-time class name behind a reference
};

inline constexpr const char* kFailDescription = "The recorder failed on purpose.";
inline constexpr const char* kFailHelpFile = "comtest.hlp";
inline constexpr int kFailHelpContext = 7001;

}  // namespace comtest

namespace comtest {
// A class the library registers in-process while it loads (as libraries of
// platform stand-ins do) and removes when it unloads.
inline constexpr platform::com::Guid kLoadedClassId{"{5C1E0A15-3D2B-4F6A-9E81-7B2C4D6E8F01}"};
inline constexpr const char* kLoadedProgId = "ComTest.Loaded";
}  // namespace comtest
