#pragma once
// Errors the system's code throws. `Error` is the base of every exception
// class of our libraries and programs (a handler that must stop anything of
// ours catches it; what() is the text a person reads). `RuntimeError` is the
// run-time error as the forms' code sees it: the error number, source,
// description, help file and help context.

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace platform::rt {

// The run-time error numbers the code raises and tests for, every library's
// in one list. Scoped, so that a plain number is not taken for one and one
// is not taken for a plain number: Code(number) gives the number where it is
// shown or handed to a peer. The names stand in platform::rt as well
// (rt::kTypeMismatch).
enum class ErrorNumber : int {
  kInvalidCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kErrorLoadingLibrary = 48,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIOError = 57,
  kFileAlreadyExists = 58,
  kInputPastEnd = 62,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,  // the settings store could not be read or written
  kPathNotFound = 76,
  kObjectNotSet = 91,
  kInvalidPatternString = 93,
  kInvalidUseOfNull = 94,
  kResourceNotFound = 326,
  kNoArrayElement = 340,
  kArrayElementLoaded = 360,
  kFormNotLoaded = 364,
  kInvalidPropertyValue = 380,
  kInvalidPropertyArrayIndex = 381,
  kPropertyReadOnly = 383,
  kFormAlreadyDisplayed = 400,
  kObjectRequired = 424,
  kCannotCreateObject = 429,
  kMethodNotSupported = 438,
  kAutomationError = 440,
  kArgumentNotOptional = 449,
  kWrongArgumentCount = 450,
  kEntryPointNotFound = 453,
  kFormatMismatch = 461,
  kInvalidPicture = 481,
  kNoSuchDataset = 3044,  // the data engine's "not a valid path": no such table or dataset
  kCannotRemoveLastRow = 30015,
  kCancelSelected = 32755,
  kListIndexOutOfBounds = 35600,
  kElementNotFound = 35601,
  kKeyNotUnique = 35602,
};
using enum ErrorNumber;

constexpr int Code(ErrorNumber number) { return static_cast<int>(number); }

// The number, as a person reads it ("Run-time error 13").
std::ostream& operator<<(std::ostream& out, ErrorNumber number);

// The base of our exception classes. Derive a new error class from it (or
// from one of ours); the display shows one that no handler caught to the
// person (docs/architecture.md, "Errors").
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
  explicit Error(const char* what) : std::runtime_error(what) {}
  ~Error() override;
};

class RuntimeError : public Error {
 public:
  RuntimeError(ErrorNumber number, std::string description, std::string source = {},
               std::string helpFile = {}, int helpContext = 0);

  ErrorNumber number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }
  const std::string& helpFile() const noexcept { return helpFile_; }
  int helpContext() const noexcept { return helpContext_; }

 private:
  ErrorNumber number_;
  std::string source_;
  std::string description_;
  std::string helpFile_;
  int helpContext_;
};

// The standard description of an error number ("Type mismatch", "Overflow", ...).
std::string DefaultDescription(ErrorNumber number);

// The error of a text, picture or layout number that a resource table lacks:
// "Resource with identifier '<id>' not found".
RuntimeError ResourceNotFound(long id, std::string source = {});

// Inside a handler at a boundary (docs/architecture.md, "Catch boundaries"):
// the reason of the exception in flight, as a person reads it. An error's
// what(); "Out of memory" for std::bad_alloc; "Unknown error" for one of no
// standard class. Rethrows nothing.
std::string DescribeCurrentException();

// Throws RuntimeError(number) with its standard description.
[[noreturn]] void Raise(ErrorNumber number, std::string source = {});

}  // namespace platform::rt
