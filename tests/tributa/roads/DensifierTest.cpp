// The arc walk of the densifier on hand-made arc files: where the cuts fall,
// what the generate file and the join list hold, and the lines it refuses.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "roads/ArcDensifier.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
using platform::files::IOMode;
using platform::files::TextStream;

class Densifier : public ::testing::Test {
 protected:
  // Walks the arcs and records, keeping what was written in generate_ and join_.
  int Walk(const std::string& arcs, const std::string& records, int max, int numberField = -1) {
    std::ofstream(dir_ / "arcs.txt") << arcs;
    std::ofstream(dir_ / "records.txt") << records;
    fs::remove(dir_ / "gen.txt");
    fs::remove(dir_ / "join.txt");
    int written = 0;
    {
      TextStream a = TextStream::OpenNative(dir_ / "arcs.txt", IOMode::ForReading);
      TextStream r = TextStream::OpenNative(dir_ / "records.txt", IOMode::ForReading);
      WrittenLines g, j;
      written = WalkArcs(a, r, g, j, max, numberField);
      std::ofstream(dir_ / "gen.txt", std::ios::binary) << g.text;
      std::ofstream(dir_ / "join.txt", std::ios::binary) << j.text;
    }
    generate_ = Read("gen.txt");
    join_ = Read("join.txt");
    return written;
  }

  // The file's lines joined by "|" (CR LF taken off).
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::string line, all;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      all += (all.empty() ? "" : "|") + line;
    }
    return all;
  }

  varnell::testing::TempFolder temp_{"tributa-densify"};
  fs::path dir_ = temp_.Path();
  std::string generate_;
  std::string join_;
};

struct WalkCase {
  const char* name;
  const char* arcs;     // as ungenerate writes them: x and y three blanks apart
  const char* records;  // one record a line
  int max;
  const char* generate;
  const char* join;
};

// Cut points worked out by hand: each piece runs max metres along the arc
// from its start (the arc's first vertex or the last cut).
const WalkCase kWalks[] = {
    {"straight 250 m in 100/100/50", "1\n0   0\n250   0\nEND\nEND\n", "  1,A\n", 100,
     "1|0 0|100  0|END|2|100  0|200  0|END|3|200  0|250  0|END|END", "1,1,A|2,1,A|3,1,A"},
    {"two 60 m segments cut 40 m into the second", "1\n0   0\n60   0\n120   0\nEND\nEND\n", "1,A\n", 100,
     "1|0 0|60  0|100  0|END|2|100  0|120  0|END|END", "1,1,A|2,1,A"},
    {"vertical, downwards", "7\n5   300\n5   50\nEND\nEND\n", "7,V\n", 100,
     "1|5 300|5  200|END|2|5  200|5  100|END|3|5  100|5  50|END|END", "1,7,V|2,7,V|3,7,V"},
    {"horizontal, to the left", "7\n300   5\n130   5\nEND\nEND\n", "7,H\n", 100,
     "1|300 5|200  5|END|2|200  5|130  5|END|END", "1,7,H|2,7,H"},
    // A 3-4-5 triangle in each direction: the cut lies 60 and 80 m along.
    {"north-east", "1\n0   0\n300   400\nEND\nEND\n", "1,a\n", 100,
     "1|0 0|60  80|END|2|60  80|120  160|END|3|120  160|180  240|END|4|180  240|240  320|END|5|240  320|300  400|"
     "END|END",
     "1,1,a|2,1,a|3,1,a|4,1,a|5,1,a"},
    {"south-west", "1\n0   0\n-150   -200\nEND\nEND\n", "1,a\n", 200, "1|0 0|-120  -160|END|2|-120  -160|-150  -200|END|END",
     "1,1,a|2,1,a"},
    {"south-east", "1\n0   0\n150   -200\nEND\nEND\n", "1,a\n", 200, "1|0 0|120  -160|END|2|120  -160|150  -200|END|END",
     "1,1,a|2,1,a"},
    {"north-west", "1\n0   0\n-150   200\nEND\nEND\n", "1,a\n", 200, "1|0 0|-120  160|END|2|-120  160|-150  200|END|END",
     "1,1,a|2,1,a"},
    {"shorter arc unchanged, next arc takes the next record",
     "1\n0   0\n30   0\n30   40\nEND\n2\n0   100\n0   150\nEND\nEND\n", "1,first\n2,second\n", 100,
     "1|0 0|30  0|30  40|END|2|0  100|0  150|END|END", "1,1,first|2,2,second"},
    {"vertex exactly at the maximum, more to follow", "1\n0   0\n100   0\n150   0\nEND\nEND\n", "1,A\n", 100,
     "1|0 0|100  0|END|2|100  0|150  0|END|END", "1,1,A|2,1,A"},
    // The last vertex at exactly the maximum opens no one-vertex arc, so the
    // next source arc keeps id 2 and its own record.
    {"last vertex exactly at the maximum", "1\n0   0\n100   0\nEND\n2\n0   10\n20   10\nEND\nEND\n", "1,A\n2,B\n", 100,
     "1|0 0|100  0|END|2|0  10|20  10|END|END", "1,1,A|2,2,B"},
    // Large map coordinates stay exact: single precision would move them by
    // up to half a metre.
    {"large coordinates", "1\n4500000.25   5300000.75\n4500250.25   5300000.75\nEND\nEND\n", "1,A\n", 100,
     "1|4500000.25 5300000.75|4500100.25  5300000.75|END|2|4500100.25  5300000.75|4500200.25  5300000.75|END|3|"
     "4500200.25  5300000.75|4500250.25  5300000.75|END|END",
     "1,1,A|2,1,A|3,1,A"},
};

TEST_F(Densifier, CutsArcsAtTheMaximumLength) {
  for (const WalkCase& c : kWalks) {
    SCOPED_TRACE(c.name);
    Walk(c.arcs, c.records, c.max);
    EXPECT_EQ(generate_, c.generate);
    EXPECT_EQ(join_, c.join);
  }
}

TEST_F(Densifier, RefusesWhatItCannotWalk) {
  struct Refusal {
    const char* arcs;
    const char* records;
    int max;
    const char* says;
  };
  const Refusal refusals[] = {
      {"1\n0   0\n10   0   5\nEND\nEND\n", "1,A\n", 100, "line 3"},        // three fields
      {"1\n0   0\nx   0\nEND\nEND\n", "1,A\n", 100, "line 3"},             // no number
      {"1\n0   0\n10   0\nEND\n2\n0   5\n9   5\nEND\nEND\n", "1,A\n", 100,  // one record for two arcs
       "the arc of line 5 has none"},
      {"1\n0   0\n10   0\nEND\nEND\n", "1,A\n", 0, "1 or more"},
      {"1\n0   0\n10   0\n", "1,A\n", 100, "without END"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.arcs);
    try {
      Walk(r.arcs, r.records, r.max);
      ADD_FAILURE() << "walked";
    } catch (const DensifyError& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
  }
}

// Records as the table manager unloads them after the table was reordered:
// the arc of internal number n takes the record whose third field ("#")
// holds n, not the n-th line. A quoted class holding a comma comes before
// the number and does not move it.
TEST_F(Densifier, PairsArcsWithTheRecordsOfTheirNumber) {
  const char* arcs = "11\n0   0\n150   0\nEND\n12\n0   10\n20   10\nEND\n13\n0   20\n30   20\nEND\nEND\n";
  const char* records =
      "  \"x, y\",      30.000,         3,        13\n"
      "dirt    ,     150.000,         1,        11\n"
      "paved   ,      20.000,         2,        12\n";
  EXPECT_EQ(Walk(arcs, records, 100, 2), 4);
  EXPECT_EQ(join_,
            "1,dirt    ,     150.000,         1,        11|2,dirt    ,     150.000,         1,        11|"
            "3,paved   ,      20.000,         2,        12|"
            "4,\"x, y\",      30.000,         3,        13");
  EXPECT_EQ(generate_, "1|0 0|100  0|END|2|100  0|150  0|END|3|0  10|20  10|END|4|0  20|30  20|END|END");

  // Without the number item the records go in order.
  Walk(arcs, records, 100, -1);
  EXPECT_EQ(join_.substr(0, join_.find('|')), "1,\"x, y\",      30.000,         3,        13");

  struct Refusal {
    const char* records;
    const char* says;
  };
  const Refusal refusals[] = {
      {"a,1\nb,3\n", "no record of arc 2"},
      {"a,1\nb,2\nc,2\nd,3\n", "two records of arc 2"},
      {"a,1\nb,x\nc,3\n", "Line 2 of the attribute table"},
      {"a,1\nb\nc,3\n", "Line 2 of the attribute table"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.records);
    try {
      Walk(arcs, r.records, 100, 1);
      ADD_FAILURE() << "walked";
    } catch (const DensifyError& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(Densifier, PointDistance) {
  EXPECT_EQ(CalcPointDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(CalcPointDistance(10, 10, 10, -15), 25);
}

}  // namespace
}  // namespace tributa
