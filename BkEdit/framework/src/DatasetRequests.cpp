/*
 * Asks a command interpreter object about datasets, items and database tables. Each test checks
 * its names first. It then either runs a request that sets .toolbox_request and reads it back,
 * runs &describe and reads a dsc$ variable, or sets a named variable with a show command.
 * Interpreter errors become failure answers, -1 or an empty value, so each test answers false
 * instead of raising.
 */
#include "bkedit/framework/DatasetRequests.h"

#include <exception>

#include "TextUtil.h"
#include "bkedit/framework/DatasetTests.h"
#include "platform/com/Call.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

using platform::com::Variant;

// Returns -1 both for a missing interpreter and for a refused call; otherwise it returns the
// Command call's own answer, where 0 means success to the callers below.
int SendVaskCommand(const VaskRef& vask, std::string_view line) {
  if (!vask) return -1;
  try {
    return platform::com::Call(vask, "Command", {Variant(std::string(line))}).ToLong();
  } catch (const platform::rt::Error&) {  // default: failure answer
    return -1;  // the interpreter refused the call: -1, as when there is none
  }
}

std::string ReadVaskVariable(const VaskRef& vask, std::string_view name) {
  if (!vask) return {};
  try {
    return platform::com::Call(vask, "GetVariable", {Variant(std::string(name))}).ToString();
  } catch (const platform::rt::Error&) {  // default: failure answer
    return {};  // the interpreter refused the call: no value, as when there is none
  }
}

// An empty result accepts the path; PathOk treats any returned text as a refusal.
std::optional<std::string> CheckCommandPath(std::string_view field, std::string_view path) {
  return vmacnames::CheckFileName(field, path);
}

std::optional<std::string> CheckCommandName(std::string_view field, std::string_view name) {
  return vmacnames::CheckValue(field, name);
}

namespace {

// The request idiom: clear the variable, assign, read back.
bool Ask(const VaskRef& vask, const std::string& line) {
  // Clearing the variable first keeps an answer left by an earlier request from being read as this
  // one's. Only the exact text ".TRUE." counts as yes, and a command answer other than 0 is no.
  if (!vask) return false;
  SendVaskCommand(vask, "&dv " + std::string(kRequestVariable));
  if (SendVaskCommand(vask, line) != 0) return false;
  return ReadVaskVariable(vask, kRequestVariable) == ".TRUE.";
}

bool PathOk(std::string_view path) { return !detail::IsEmptyOrSpaces(path) && !CheckCommandPath("Dataset", path); }
bool NameOk(std::string_view name) { return !CheckCommandName("Name", name); }

bool ExistsTest(const VaskRef& vask, std::string_view path, std::string_view option) {
  if (!PathOk(path)) return false;
  // The option follows the path directly: "C:\cov" with " -clean" sends "&set .toolbox_request
  // [exists C:\cov -clean]".
  return Ask(vask, "&set .toolbox_request [exists " + std::string(path) + std::string(option) + "]");
}

bool SubclassTest(const VaskRef& vask, std::string_view cov, std::string_view sub, std::string_view option) {
  if (!PathOk(cov) || (!sub.empty() && !NameOk(sub))) return false;
  std::string line = "&set .toolbox_request [exists " + std::string(cov) + std::string(option);
  // The subclass joins the option with a dot, as in "[exists cov -route.main]"; an empty subclass
  // asks about the option alone.
  if (!sub.empty()) line += "." + std::string(sub);
  return Ask(vask, line + "]");
}

// "&describe " and the dataset; false when the dataset may not be sent or
// the command fails.
bool DescribeCoverage(const VaskRef& vask, std::string_view cov) {
  if (!vask || !PathOk(cov)) return false;
  return SendVaskCommand(vask, "&describe " + std::string(cov)) == 0;
}

}  // namespace

bool CoverageHasDefLayer(const VaskRef& v, std::string_view cov) { return ExistsTest(v, cov, " -deflayer"); }
bool CoverageIsClean(const VaskRef& v, std::string_view cov) { return ExistsTest(v, cov, " -clean"); }
bool CoverageHasAddress(const VaskRef& v, std::string_view cov) { return ExistsTest(v, cov, " -address"); }
bool ImageExists(const VaskRef& v, std::string_view path) { return ExistsTest(v, path, " -Image"); }
bool GridHasVat(const VaskRef& v, std::string_view path) { return ExistsTest(v, path, " -vat"); }
bool CoverageHasTics(const VaskRef& v, std::string_view cov) { return ExistsTest(v, cov, " -tic"); }

bool WorkspaceExists(const VaskRef& v, std::string_view path) {
  if (ExistsTest(v, path, " -workspace")) return true;
  // When the interpreter says no, a path holding a double backslash still counts as a workspace if
  // it has an "info" folder.
  return path.find("\\\\") != std::string_view::npos && FolderExists(std::string(path) + "\\info");
}

bool RouteSubclassExists(const VaskRef& v, std::string_view cov, std::string_view sub) {
  return SubclassTest(v, cov, sub, " -route");
}
bool SectionSubclassExists(const VaskRef& v, std::string_view cov, std::string_view sub) {
  return SubclassTest(v, cov, sub, " -section");
}
bool RegionSubclassExists(const VaskRef& v, std::string_view cov, std::string_view sub) {
  return SubclassTest(v, cov, sub, " -Region");
}
bool AnnotationSubclassExists(const VaskRef& v, std::string_view cov, std::string_view sub) {
  return SubclassTest(v, cov, sub, " -annotations");
}
bool AnnotationTableExists(const VaskRef& v, std::string_view cov, std::string_view sub) {
  return SubclassTest(v, cov, sub, " -tat");
}

bool ItemIsRedefined(const VaskRef& v, std::string_view table, std::string_view item) {
  if (!PathOk(table) || detail::IsEmptyOrSpaces(item) || !NameOk(item)) return false;
  return Ask(v, "&set .toolbox_request [iteminfo " + std::string(table) + " -info " + std::string(item) + " -redefined]");
}

bool InfoItemExists(const VaskRef& v, std::string_view table, std::string_view item) {
  if (!PathOk(table) || detail::IsEmptyOrSpaces(item) || !NameOk(item)) return false;
  return Ask(v, "&s .toolbox_request [iteminfo " + std::string(table) + " -info " + std::string(item) + " -exists]");
}

bool ColumnExists(const VaskRef& v, std::string_view database, std::string_view table, std::string_view column) {
  // The database must be non-blank; table and column only need to pass the name check.
  if (!NameOk(database) || !NameOk(table) || !NameOk(column) || detail::IsEmptyOrSpaces(database)) return false;
  return Ask(v, "&s .toolbox_request [columninfo " + std::string(database) + " " + std::string(table) + " -exists " +
                    std::string(column) + "]");
}

bool DescribeTopologyPolygonsIs1(const VaskRef& v, std::string_view cov) {
  // Only the exact text "1" passes; a failed describe gives false without reading the variable.
  return DescribeCoverage(v, cov) && ReadVaskVariable(v, "dsc$topology_polygons") == "1";
}

bool DescribeTopologyPolygonsIs2(const VaskRef& v, std::string_view cov) {
  return DescribeCoverage(v, cov) && ReadVaskVariable(v, "dsc$topology_polygons") == "2";
}

bool GetRecordLengthItem(const VaskRef& v, std::string_view cov, int which) {
  // Only the values 2 to 5 of which name a table length; any other value gives false without
  // describing the coverage.
  const char* variable = which == 2 ? "dsc$pat_bytes"
                         : which == 3 ? "dsc$aat_bytes"
                         : which == 4 ? "dsc$xat_bytes"
                         : which == 5 ? "dsc$nat_bytes"
                                      : nullptr;
  if (!variable || !DescribeCoverage(v, cov)) return false;
  try {
    // True only for a length above 0.
    return platform::rt::CLng(ReadVaskVariable(v, variable)) > 0;
  } catch (const platform::rt::Error&) {  // default: no value
    return false;  // a length that is no number: no such item
  }
}

bool IsDatabaseConnected(const VaskRef& v, std::string_view database, std::string& answer) {
  if (!v || detail::IsEmptyOrSpaces(database) || !NameOk(database)) {
    answer.clear();
    return false;
  }
  // The reply is left in the variable "connected"; EnsureDatabaseConnection deletes it afterwards.
  SendVaskCommand(v, "&s connected [show connect " + std::string(database) + " ]");
  answer = ReadVaskVariable(v, "connected");
  // A reply of "undefined variable" in any case, or no reply, means not connected.
  return detail::UCase(answer) != "UNDEFINED VARIABLE" && !answer.empty();
}

bool EnsureDatabaseConnection(const VaskRef& v, std::string_view database) {
  std::string answer;
  bool connected = IsDatabaseConnected(v, database, answer);
  // The variable is deleted under the same checks that let IsDatabaseConnected send its command.
  if (v && NameOk(database) && !detail::IsEmptyOrSpaces(database)) SendVaskCommand(v, "&dv connected");
  return connected;
}

bool GetDatabaseColumns(const VaskRef& v, std::string_view database, std::string_view table, std::string& columns) {
  columns.clear();
  // columns is cleared first, so every false answer leaves it empty.
  if (!EnsureDatabaseConnection(v, database) || !NameOk(table)) return false;
  SendVaskCommand(v, "&s columns [show columns " + std::string(database) + " " + std::string(table) + " ]");
  std::string answer = ReadVaskVariable(v, "columns");
  // This reply is matched in lower case only, and the variable is deleted only when a list was
  // read.
  if (answer == "undefined variable" || answer.empty()) return false;
  SendVaskCommand(v, "&dv columns");
  columns = answer;
  return true;
}

}  // namespace bkedit
