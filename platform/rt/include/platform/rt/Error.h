#pragma once
// Run-time errors as the system's code sees them: one exception type carrying
// the error number, source, description, help file and help context.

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

class RuntimeError : public std::runtime_error {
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

// Throws RuntimeError(number) with its standard description.
[[noreturn]] void Raise(int number, std::string source = {});

}  // namespace platform::rt
