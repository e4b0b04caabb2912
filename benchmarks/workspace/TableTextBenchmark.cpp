// Reading a table's text form: a long column of numbers (each value is read
// as a number once, and its range judged on that number) and many small
// tables (the head's ITEMS and RECORDS lines read without copying their
// words, each item's definition judged without making the words of a
// refusal it does not make).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/workspace/Table.h"

namespace {

using platform::workspace::Table;

// A table of an ID and a number of two decimals, `rows` records.
std::string NumberColumnText(long rows) {
  std::string text = "INFO 1\nITEMS 2\nID 4 5 B 0\nVALUE 8 9 N 2\nRECORDS " + std::to_string(rows) + "\n";
  for (long r = 0; r < rows; ++r) text += std::to_string(r + 1) + "\t" + std::to_string(r % 1000) + ".25\n";
  return text;
}

void TableTextNumbers(benchmark::State& state) {
  const std::string text = NumberColumnText(state.range(0));
  for (auto _ : state) {
    Table table = Table::Parse(text);
    benchmark::DoNotOptimize(table.Rows());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A small table of eight items of every type and two records, as a
// command's work table is.
void TableTextSmall(benchmark::State& state) {
  const std::string text =
      "INFO 1\nITEMS 8\nAREA 8 18 F 5\nPERIMETER 8 18 F 5\nCOV# 4 5 B 0\nCOV-ID 4 5 B 0\nNAME 16 16 C 0\n"
      "LENGTH 8 10 N 2\nCOUNT 6 6 I 0\nDAY 8 10 D 0\nRECORDS 2\n"
      "1.5\t5\t1\t1\troad\t12.25\t3\t20240229\n2.5\t6\t2\t2\ttrail\t0.5\t4\t\n";
  for (auto _ : state) {
    Table table = Table::Parse(text);
    benchmark::DoNotOptimize(table.Rows());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(TableTextNumbers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TableTextSmall)->Unit(benchmark::kMicrosecond);
