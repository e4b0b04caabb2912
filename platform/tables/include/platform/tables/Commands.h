#pragma once
// The interpreter's commands on INFO tables and coverages, and the commands
// that start the table manager. Each command reads the input it prompts for
// (the statistics requests, item names, selection expressions and the y/n
// answers) from the rest of its line, then from the queued lines.
//
//   tables | info | listoutput <file> [init] | listoutput screen
//   kill <coverage> [all]          killinfo <table>
//   copy <coverage> <coverage>     copyinfo <table> <table>
//   additem <in> <out> <item> <width> <output width> <type> [<decimals>] [<after item>]
//   dropitem <in> <out> <item> ...
//   joinitem <in> <join> <out> <relate item> [<start item>] [linear|ordered|link]
//   pullitems <in> <out> [<item> ...]        (else item names from the input, then "end")
//   statistics <in> <out> [<case item>]      (then sum|mean|min|max <item> ..., end, and two answers)
//   list <table> [<item> ...]
//   reselect <in coverage> <out coverage> [poly|line|point]   (then expressions, an empty line, two answers)
//   precision <single|double> [highest|lowest|single|double]
//   getzfactor <z units> <xy units>
//
// docs/tables.md describes them in full.

#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/Host.h"
#include "platform/tables/TableManager.h"

namespace platform::tables {

// The command words served, in lower case.
const std::vector<std::string>& TableCommandWords();

// The statements of the table manager's session (`tables`, `info`), each
// alias by itself, in lower case: the session performs these and refuses
// any other as an unknown statement.
const std::vector<std::string>& TableStatementWords();

}  // namespace platform::tables
