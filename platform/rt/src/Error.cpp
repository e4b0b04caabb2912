#include "platform/rt/Error.h"

#include <exception>
#include <new>

namespace platform::rt {

// Out of line, so that the class has one type identity across the shared
// libraries that throw and catch it.
Error::~Error() = default;

std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return DefaultDescription(kOutOfMemory);
  } catch (const std::exception& e) {  // boundary: reason
    return e.what();
  } catch (...) {  // boundary: reason
    return "Unknown error";
  }
}

RuntimeError::RuntimeError(int number, std::string description, std::string source,
                           std::string helpFile, int helpContext)
    : Error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

std::string DefaultDescription(int number) {
  switch (number) {
    case kInvalidCall: return "Invalid procedure call or argument";
    case kOverflow: return "Overflow";
    case kOutOfMemory: return "Out of memory";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kDivisionByZero: return "Division by zero";
    case kTypeMismatch: return "Type mismatch";
    case kFileNotFound: return "File not found";
    case kFileAlreadyOpen: return "File already open";
    case kFileAlreadyExists: return "File already exists";
    case kInputPastEnd: return "Input past end of file";
    case kPermissionDenied: return "Permission denied";
    case kPathNotFound: return "Path not found";
    case kInvalidPatternString: return "Invalid pattern string";
    // The standard text keeps "|" where the runtime's callers put the identifier.
    case kResourceNotFound: return "Resource with identifier '|' not found";
    case kObjectRequired: return "Object required";
    case kCannotCreateObject: return "ActiveX component can't create object";
    case kMethodNotSupported: return "Object doesn't support this property or method";
    case kAutomationError: return "Automation error";
    default: return "Application-defined or object-defined error";
  }
}

RuntimeError ResourceNotFound(long id, std::string source) {
  return RuntimeError(kResourceNotFound, "Resource with identifier '" + std::to_string(id) + "' not found",
                      std::move(source));
}

void Raise(int number, std::string source) {
  throw RuntimeError(number, DefaultDescription(number), std::move(source));
}

}  // namespace platform::rt
