#pragma once
// Errors the system's code throws. `Error` is the base of every exception
// class of our libraries and programs (a handler that must stop anything of
// ours catches it; what() is the text a person reads). `RuntimeError` is the
// run-time error as the forms' code sees it: the error number, source,
// description, help file and help context.

#include <stdexcept>
#include <string>

namespace platform::rt {

// Error numbers the code raises and tests for.
enum ErrorNumber : int {
  kInvalidCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kFileAlreadyExists = 58,
  kInputPastEnd = 62,
  kPermissionDenied = 70,
  kPathNotFound = 76,
  kInvalidPatternString = 93,
  kResourceNotFound = 326,
  kObjectRequired = 424,
  kCannotCreateObject = 429,
  kMethodNotSupported = 438,
  kAutomationError = 440,
};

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
  RuntimeError(int number, std::string description, std::string source = {},
               std::string helpFile = {}, int helpContext = 0);

  int number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }
  const std::string& helpFile() const noexcept { return helpFile_; }
  int helpContext() const noexcept { return helpContext_; }

 private:
  int number_;
  std::string source_;
  std::string description_;
  std::string helpFile_;
  int helpContext_;
};

// The standard description of an error number ("Type mismatch", "Overflow", ...).
std::string DefaultDescription(int number);

// The error of a text, picture or layout number that a resource table lacks:
// "Resource with identifier '<id>' not found".
RuntimeError ResourceNotFound(long id, std::string source = {});

// Inside a handler at a boundary (docs/architecture.md, "Catch boundaries"):
// the reason of the exception in flight, as a person reads it. An error's
// what(); "Out of memory" for std::bad_alloc; "Unknown error" for one of no
// standard class. Rethrows nothing.
std::string DescribeCurrentException();

// Throws RuntimeError(number) with its standard description.
[[noreturn]] void Raise(int number, std::string source = {});

}  // namespace platform::rt
