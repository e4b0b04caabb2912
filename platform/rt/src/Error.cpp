/*
 * Defines the runtime's error values. RuntimeError carries a number, a source, a description and a
 * help reference, and DefaultDescription gives the standard text for each ErrorNumber. Raise
 * throws a RuntimeError carrying that text. IsAbsence picks out the errors that mean something is
 * not there, and DescribeCurrentException turns whatever exception is being handled into a
 * message.
 */
#include "platform/rt/Error.h"

#include <exception>
#include <new>
#include <ostream>

#include "platform/rt/Absence.h"

namespace platform::rt {

// Out of line, so that the class has one type identity across the shared
// libraries that throw and catch it.
Error::~Error() = default;

// Only a RuntimeError can be an absence, so any other Error gives false whatever its text. The
// three numbers are those for a missing file, a missing path and a missing dataset.
bool IsAbsence(const Error& error) noexcept {
  const auto* runtime = dynamic_cast<const RuntimeError*>(&error);
  if (!runtime) return false;
  const ErrorNumber number = runtime->number();
  return number == ErrorNumber::kFileNotFound || number == ErrorNumber::kPathNotFound || number == ErrorNumber::kNoSuchDataset;
}

// Must be called from inside a catch handler, because the bare throw rethrows the exception being
// handled. With no exception in flight, the language calls std::terminate.
std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {  // default: described
    return DefaultDescription(kOutOfMemory);
  } catch (const std::exception& e) {  // boundary: reason
    return e.what();
  } catch (...) {  // boundary: reason
    return "Unknown error";
  }
}

// The base is given description before the move into description_, because a base is initialised
// before any member; the moved-from string is never what the base sees.
RuntimeError::RuntimeError(ErrorNumber number, std::string description, std::string source,
                           std::string helpFile, int helpContext)
    : Error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

std::ostream& operator<<(std::ostream& out, ErrorNumber number) { return out << Code(number); }

// Any number without a case here, including numbers an application defines, gets the generic
// application-defined text.
std::string DefaultDescription(ErrorNumber number) {
  switch (number) {
    case kInvalidCall: return "Invalid procedure call or argument";
    case kOverflow: return "Overflow";
    case kOutOfMemory: return "Out of memory";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kDivisionByZero: return "Division by zero";
    case kTypeMismatch: return "Type mismatch";
    case kFileNotFound: return "File not found";
    case kBadFileMode: return "Bad file mode";
    case kFileAlreadyOpen: return "File already open";
    case kDeviceIOError: return "Device I/O error";
    case kFileAlreadyExists: return "File already exists";
    case kInputPastEnd: return "Input past end of file";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    case kPathNotFound: return "Path not found";
    case kObjectNotSet: return "Object variable or With block variable not set";
    case kInvalidPatternString: return "Invalid pattern string";
    case kInvalidUseOfNull: return "Invalid use of Null";
    // The standard text keeps "|" where the runtime's callers put the identifier.
    case kResourceNotFound: return "Resource with identifier '|' not found";
    case kFormNotLoaded: return "Object was unloaded";
    case kInvalidPropertyValue: return "Invalid property value";
    case kInvalidPropertyArrayIndex: return "Invalid property array index";
    case kPropertyReadOnly: return "'Text' property is read-only";
    case kFormAlreadyDisplayed: return "Form already displayed; can't show modally";
    case kObjectRequired: return "Object required";
    case kCannotCreateObject: return "ActiveX component can't create object";
    case kMethodNotSupported: return "Object doesn't support this property or method";
    case kAutomationError: return "Automation error";
    case kArgumentNotOptional: return "Argument not optional";
    case kFormatMismatch: return "Specified format doesn't match format of data";
    case kInvalidPicture: return "Invalid picture";
    case kCannotRemoveLastRow: return "Cannot remove last non-fixed row";
    case kCancelSelected: return "Cancel was selected.";
    case kListIndexOutOfBounds: return "Index out of bounds";
    case kElementNotFound: return "Element not found";
    case kKeyNotUnique: return "Key is not unique in collection";
    default: return "Application-defined or object-defined error";
  }
}

// Builds the text that DefaultDescription leaves with "|" with the identifier in its place: id 101
// gives "Resource with identifier '101' not found".
RuntimeError ResourceNotFound(long id, std::string source) {
  return RuntimeError(kResourceNotFound, "Resource with identifier '" + std::to_string(id) + "' not found",
                      std::move(source));
}

// Never returns, because every call throws. The number conversions rely on this and carry on after
// a Raise as if it had left; ConvertText, for example, dereferences its optional right after one.
void Raise(ErrorNumber number, std::string source) {
  throw RuntimeError(number, DefaultDescription(number), std::move(source));
}

}  // namespace platform::rt
