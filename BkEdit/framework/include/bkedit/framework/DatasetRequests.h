#pragma once
// Yes-or-no questions about datasets asked of the interpreter through a tool
// form's Vask object ("Command" and "GetVariable" by name).
//
// A question clears ".toolbox_request" ("&dv .toolbox_request"), assigns a
// bracketed function to it, and reads it back: the answer is yes only when
// the command's severity is 0 and the variable reads exactly ".TRUE.". A
// missing object, a failing call, or a name or path that the interpreter's
// name rules refuse (it would change the command) answers no, and then
// nothing is sent.

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace bkedit {

using VaskRef = platform::com::Ptr<platform::com::IDispatch>;

inline constexpr std::string_view kRequestVariable = ".toolbox_request";

// Sends a line through Command without a message list; the severity, or -1
// when the object is missing or the call fails.
int SendVaskCommand(const VaskRef& vask, std::string_view line);
// GetVariable; "" when the object is missing or the call fails.
std::string ReadVaskVariable(const VaskRef& vask, std::string_view name);

// Whether a path, or a name, may go into a command line (the shared name
// check); the reason to show otherwise.
std::optional<std::string> CheckCommandPath(std::string_view field, std::string_view path);
std::optional<std::string> CheckCommandName(std::string_view field, std::string_view name);

bool CoverageHasDefLayer(const VaskRef& vask, std::string_view cov);
bool CoverageIsClean(const VaskRef& vask, std::string_view cov);
bool CoverageHasAddress(const VaskRef& vask, std::string_view cov);
bool ImageExists(const VaskRef& vask, std::string_view path);
bool GridHasVat(const VaskRef& vask, std::string_view path);
bool CoverageHasTics(const VaskRef& vask, std::string_view cov);
// Also true for a path holding "\\" whose folder has an "info" folder.
bool WorkspaceExists(const VaskRef& vask, std::string_view path);
// With an empty subclass: whether the coverage has any of that kind.
bool RouteSubclassExists(const VaskRef& vask, std::string_view cov, std::string_view sub);
bool SectionSubclassExists(const VaskRef& vask, std::string_view cov, std::string_view sub);
bool RegionSubclassExists(const VaskRef& vask, std::string_view cov, std::string_view sub);
bool AnnotationSubclassExists(const VaskRef& vask, std::string_view cov, std::string_view sub);
bool AnnotationTableExists(const VaskRef& vask, std::string_view cov, std::string_view sub);
bool ItemIsRedefined(const VaskRef& vask, std::string_view table, std::string_view item);
bool InfoItemExists(const VaskRef& vask, std::string_view table, std::string_view item);
bool ColumnExists(const VaskRef& vask, std::string_view database, std::string_view table, std::string_view column);
// "&describe " cov, then "dsc$topology_polygons" is "1" (or "2").
bool DescribeTopologyPolygonsIs1(const VaskRef& vask, std::string_view cov);
bool DescribeTopologyPolygonsIs2(const VaskRef& vask, std::string_view cov);
// which 2 pat, 3 aat, 4 xat, 5 nat: the table's record length is above 0.
bool GetRecordLengthItem(const VaskRef& vask, std::string_view cov, int which);
// "&s connected [show connect <database> ]"; answer gets the text read.
bool IsDatabaseConnected(const VaskRef& vask, std::string_view database, std::string& answer);
bool EnsureDatabaseConnection(const VaskRef& vask, std::string_view database);
// The columns of a database table in `columns`; false when not connected.
bool GetDatabaseColumns(const VaskRef& vask, std::string_view database, std::string_view table, std::string& columns);

}  // namespace bkedit
