// The one reader of typed numbers: plain numbers of the user's locale only,
// so that a group separator never turns "1,5" into 15.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "shell/PageInput.h"

namespace tributa {
namespace {

struct Case {
  const char* text;
  std::optional<double> point;  // in the "." locale
  std::optional<double> comma;  // in the "," locale
};

TEST(TypedNumber, PlainNumbersOfTheLocaleOnly) {
  const Case cases[] = {
      {"1.5", 1.5, std::nullopt},
      {"1,5", std::nullopt, 1.5},
      {"1000,5", std::nullopt, 1000.5},
      {"1,000", std::nullopt, 1},
      {"1.000", 1, std::nullopt},
      {"1,000.5", std::nullopt, std::nullopt},
      {"  3  ", 3, 3},
      {"-0.25", -0.25, std::nullopt},
      {"-0,25", std::nullopt, -0.25},
      {"2E3", 2000, 2000},
      {"717", 717, 717},
      {"", std::nullopt, std::nullopt},
      {" ", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::rt::ReadTypedNumber(c.text), c.point);
    platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
    EXPECT_EQ(platform::rt::ReadTypedNumber(c.text), c.comma);
  }
}

TEST(TypedNumber, FourDigitYearsReadTheSameWay) {
  EXPECT_EQ(FourDigitYear("1995"), 1995);
  EXPECT_EQ(FourDigitYear("1,995"), std::nullopt);
  EXPECT_EQ(FourDigitYear("999"), std::nullopt);
  EXPECT_EQ(FourDigitYear("10000"), std::nullopt);
}


// Numbers the program wrote with "." shown with the locale's separator;
// anything that is no such number stays as it is.
TEST(ShownNumber, TheLocalesSeparatorInNumbersOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"2.09", "2,09"}, {"-0.5", "-0,5"}, {"1792.50", "1792,50"}, {"717", "717"}, {"Rd.12Axy", "Rd.12Axy"},
      {"1.5e3", "1.5e3"}, {"1.2.3", "1.2.3"}, {".", "."}, {"", ""}, {"Mill, Upper", "Mill, Upper"},
  };
  for (const auto& [written, shown] : cases) {
    SCOPED_TRACE(written);
    EXPECT_EQ(ShownNumber(written), written);  // the "." locale
    platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
    EXPECT_EQ(ShownNumber(written), shown);
  }
}

// A name typed for a new dataset is refused when it names one of the run's
// datasets in any letter case, and the reason says which.
TEST(NameOfRunDataset, AnyLetterCaseAndTheRole) {
  const std::vector<RunDataset> datasets = {{"rds", "the road layer of this run"},
                                            {"", "a dataset not chosen"},
                                            {"sheds", "the watershed coverage of this run"}};
  EXPECT_EQ(NameOfRunDataset("New layer", "Sheds", datasets),
            "New layer: \"Sheds\" is the watershed coverage of this run.");
  EXPECT_EQ(NameOfRunDataset("New layer", "RDS", datasets), "New layer: \"RDS\" is the road layer of this run.");
  EXPECT_EQ(NameOfRunDataset("New layer", "rds2", datasets), std::nullopt);
  EXPECT_EQ(NameOfRunDataset("New layer", "", datasets), std::nullopt);
}

// Each kind of name is checked against the run's names of its kind; a
// table also against the attribute tables of the run's layers and of any
// layer, and every kind against the program's work datasets (those a run
// made: DataDirectoryTest, AWorkDatasetIsOneTheRunListNames).
TEST(NameOfRunDataset, EachKindAgainstItsOwnNames) {
  const std::vector<RunDataset> run = {{"rds", "the road layer of this run"},
                                       {"rates", "the look-up table of this run", DatasetKind::Table},
                                       {"CLASS", "the summary field of this run", DatasetKind::Item}};
  const struct {
    const char* name;
    DatasetKind kind;
    std::optional<std::string> why;
  } cases[] = {
      {"RATES", DatasetKind::Table, "Name: \"RATES\" is the look-up table of this run."},
      {"rates", DatasetKind::Layer, std::nullopt},
      {"Rds.AAT", DatasetKind::Table, "Name: \"Rds.AAT\" is the attribute table of the road layer of this run."},
      {"other.pat", DatasetKind::Table,
       "Name: \"other.pat\" names the attribute table of a layer, which a run would write over."},
      // Named like work datasets, but no run made them: a person's names.
      {"calc.tmp", DatasetKind::Table, std::nullopt},
      {"tmp_ACT", DatasetKind::Layer, std::nullopt},
      {"class", DatasetKind::Item, "Name: \"class\" is the summary field of this run."},
      {"class", DatasetKind::Table, std::nullopt},
      {"rds", DatasetKind::Item, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOfRunDataset("Name", c.name, run, c.kind), c.why) << c.name;
  std::vector<RunDataset> own = OwnItems("rds");
  for (const char* item : {"FNODE#", "length", "RDS#", "rds-id"})
    EXPECT_NE(NameOfRunDataset("SP field", item, own, DatasetKind::Item), std::nullopt) << item;
}

TEST(FourByteProblem, WhatA4ByteItemCannotHold) {
  EXPECT_EQ(FourByteProblem("Rate", "3e38"), std::nullopt);
  EXPECT_EQ(FourByteProblem("Rate", "-3e38"), std::nullopt);
  EXPECT_EQ(FourByteProblem("Rate", "abc"), std::nullopt);
  EXPECT_EQ(FourByteProblem("Rate", "1e39"),
            "Rate: \"1e39\" is more than the table can hold (a 4-byte number, at most 3.4E+38).");
  EXPECT_NE(FourByteProblem("Rate", "-1e308"), std::nullopt);
}

}  // namespace
}  // namespace tributa
