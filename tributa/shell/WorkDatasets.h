#pragma once
// The program's own work datasets: the coverages and INFO tables the models
// make in the data directory while they run (the clipped activities, the
// buffers of the road delivery, the divided streams, summary tables). They
// stay there between runs, but they are not data a person picks: the lists
// of coverages and tables the forms offer leave them out.

#include <string>

namespace tributa {

// A coverage the program makes for itself: tmp_ACT, tmp_WS, tmp_el, tmp_str,
// the hillslope model's sp_*tmp* coverages, RdBuff<n> and StrBuff<n> of the
// road delivery, and <StreamCover><n>, the divided streams (n a whole number).
// Letter case does not count.
bool IsWorkCoverage(const std::string& name);

// An INFO table the program makes for itself: the tables of a work coverage
// (tmp_ACT.pat ...), RdL<n>, tmp_tbl, totalrdlength, spre_join_file.txt and
// any table ending in ".tmp" (calc.tmp, pull.tmp ...), and the road models'
// statistics tables "<layer>.stat" and "<layer>.wsstat".
bool IsWorkTable(const std::string& name);

}  // namespace tributa
