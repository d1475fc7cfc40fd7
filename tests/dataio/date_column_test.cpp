// The decision whether a column's cells are dates, in which form (the
// DATEFORM text the import dialog shows) and at what frequency, and the
// date each cell then holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataio/date_column.h"
#include "dataio/read_records.h"

namespace {

// A column as a loader leaves it: texts classified, numbers with their
// value; "" an empty cell.
struct Column {
  std::vector<std::string> texts;
  std::vector<DateCell> Cells() const {
    std::vector<DateCell> cells;
    for (const std::string& t : texts) {
      DateCell c;
      char buffer[260] = {};
      std::strncpy(buffer, t.c_str(), 255);
      c.kind = t.empty() ? kReadEmptyAlt : ClassifyCellText(buffer, std::strlen(buffer)) & 0xFF;
      if (c.kind == kReadInteger || c.kind == kReadReal) c.value = std::stod(t);
      else normalised_.push_back(buffer);
      cells.push_back(c);
    }
    // The texts live in normalised_, in the order of the text cells.
    std::size_t k = 0;
    for (DateCell& c : cells)
      if (c.kind != kReadInteger && c.kind != kReadReal) c.text = normalised_[k++];
    return cells;
  }
  mutable std::vector<std::string> normalised_;
};

DateColumnForm Decide(const Column& column, const char* dateForm = nullptr, bool guessNumbers = true) {
  const std::vector<DateCell> cells = column.Cells();
  return DecideDateColumn(static_cast<int>(cells.size()), [&](int i) { return cells[static_cast<std::size_t>(i)]; },
                          dateForm, guessNumbers);
}

TEST(DateColumnTest, FormsFrequenciesAndTheDatesRead) {
  const struct {
    std::vector<std::string> texts;  // the heading first
    const char* dateForm;
    DateColumnKind kind;
    int periods;
    const char* formText;
    int year, period;  // the date of the last cell
  } cases[] = {
      {{"date", "1970-Q1", "1970-Q2", "1971-Q1"}, nullptr, DateColumnKind::kLabels, 4, "y-Qq", 1971, 1},
      {{"date", "1970 Q3", "", "1970 Q4"}, nullptr, DateColumnKind::kLabels, 4, "y-Qq", 1970, 4},
      {{"date", "Q2 1970", "Q3 1970"}, nullptr, DateColumnKind::kLabels, 4, "Qq y", 1970, 3},
      {{"date", "1970/q1", "1970/q2"}, nullptr, DateColumnKind::kLabels, 4, "y-Qq", 1970, 2},
      {{"date", "Jan 2020", "February 2020", "Sept 2020"}, nullptr, DateColumnKind::kLabels, 12, "m y", 2020, 9},
      {{"date", "2020-Jan", "2020-Mar"}, nullptr, DateColumnKind::kLabels, 12, "y-m", 2020, 3},
      {{"date", "2020.01", "2020.02", "2020.10"}, nullptr, DateColumnKind::kLabels, 12, "y.m", 2020, 10},
      {{"date", "202011", "202012", "202101"}, nullptr, DateColumnKind::kLabels, 12, "ym", 2021, 1},
      {{"year", "2000", "2001", "2003"}, nullptr, DateColumnKind::kLabels, 1, "y", 2003, 1},
      {{"year", "'2003'", "'2000'"}, nullptr, DateColumnKind::kLabels, 1, "y", 2000, 1},
      {{"date", "1970Q1", "1970Q2"}, nullptr, DateColumnKind::kCellDates, 4, "", 1970, 2},
      {{"date", "2020M1", "2020M2"}, nullptr, DateColumnKind::kCellDates, 12, "", 2020, 2},
      {{"date", "2020-01-31", "2020-02-29"}, nullptr, DateColumnKind::kCellDates, 0, "", 2020, 2},
      // A DATEFORM reads its own forms, whatever their order.
      {{"date", "19703", "19701"}, "yq", DateColumnKind::kLabels, 4, "yq", 1970, 1},
      {{"date", "03 2020", "01 2020"}, "m y", DateColumnKind::kLabels, 12, "m y", 2020, 1},
      {{"date", "2003", "2001"}, "y", DateColumnKind::kLabels, 1, "y", 2001, 1},
      {{"date", "1970-2", "1970-3"}, "y-q", DateColumnKind::kCellDates, 4, "y-q", 1970, 3},
      // No dates: ids, quoted ids, numbers that do not run as dates,
      // numbers where none are guessed, codes, texts of no form.
      {{"id", "3", "1", "2"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"id", "'3'", "'1'"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"x", "2003", "2001", "2002"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"x", "1.25", "2.5"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"x", "2020.5", "2021.5"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"code", "b7", "a1"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"date", "2020-W05", "2020-W06"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"date", "Jan-20", "Feb-20"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
      {{"date", "1970-Q5", "1970-Q6"}, nullptr, DateColumnKind::kNone, 0, "", 0, 0},
  };
  for (const auto& c : cases) {
    const Column column{c.texts, {}};
    const std::string what = c.texts[1] + (c.dateForm ? std::string(" under ") + c.dateForm : std::string());
    const DateColumnForm form = Decide(column, c.dateForm);
    EXPECT_EQ(form.kind, c.kind) << what;
    if (form.kind != c.kind) continue;
    EXPECT_EQ(form.periods, c.periods) << what;
    if (c.kind == DateColumnKind::kLabels) {
      EXPECT_EQ(form.formText, c.formText) << what;
    }
    if (c.kind == DateColumnKind::kNone) continue;
    const std::vector<DateCell> cells = column.Cells();
    CalendarDate date;
    ASSERT_TRUE(ReadDateCell(cells.back(), form, date)) << what;
    EXPECT_EQ(date.year, c.year) << what;
    EXPECT_EQ(date.period, c.period) << what;
    // The heading is no date of the column.
    EXPECT_FALSE(ReadDateCell(cells.front(), form, date)) << what;
  }
}

TEST(DateColumnTest, NumbersAreDatesOnlyWhereTheyMayBe) {
  // Years wanted as a series: no guess; quoted years still read.
  EXPECT_FALSE(Decide(Column{{"year", "2000", "2001"}, {}}, nullptr, false).IsDates());
  EXPECT_TRUE(Decide(Column{{"year", "'2000'", "'2001'"}, {}}, nullptr, false).IsDates());
  // A panel's years start again for each individual.
  EXPECT_TRUE(Decide(Column{{"year", "2000", "2001", "2000", "2001"}, {}}).IsDates());
  // The first text that looks like a date and reads in no form is named.
  const DateColumnForm weeks = Decide(Column{{"date", "2020-W05", "2020-W06"}, {}});
  EXPECT_EQ(weeks.firstUnread, 1);
  EXPECT_EQ(Decide(Column{{"code", "b7", "a1"}, {}}).firstUnread, -1);
}

}  // namespace
