#pragma once
// The raster model of hillslope sediment production: the outside script
// "spgrid", run once for each activity kind switched on, fire first, on the
// layers page 2 clipped and the tables page 3 made.

#include <string>
#include <vector>

namespace tributa {

// The fifteen script arguments of one kind's run, from the program-wide
// state: the data directory, the clipped activity and control layers, the
// watershed layer and item, the recovery and rates tables, the type, year
// and control items, cell size, first and last year, the result name and the
// background rate (general number form with ".").
std::vector<std::string> SpGridArguments(bool fire);

// Sends the run of each kind whose flag is set, through the gateway. A kind
// whose names the interpreter would not take (an empty item among them) is
// not run: a message box names the field, and the other kind still runs.
void RunSpGridScripts();

}  // namespace tributa
