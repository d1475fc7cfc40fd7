// A panel in long form (id, date, value: a row for each individual and
// date, as pandas' to_csv of a stacked frame writes it) is read into a
// dated panel workspace with each row at its individual's entry for its
// date, as pandas pivots it: an individual with a date left out or a late
// first date never takes another's values. Into a panel workspace without
// dates the rows go in order within each individual, and an individual
// whose dates skip is told.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

class LongPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"pandas"})) GTEST_SKIP() << "no python3 with pandas";
  }
  std::string Python(const std::string& script) {
    return testsupport::RunPython("import os\nimport pandas as pd\nos.chdir('" + folder_.path() + "')\n" + script);
  }
  ProgramFolder folder_;
};

// Three individuals of four periods: the second leaves its second period
// out, the third starts one period late; ids as texts or numbers; dates
// as years, quarter labels and ISO days. A line a case: the calendar, the
// file, and the twelve values pandas places.
constexpr const char* kMakePanels = R"(
forms = [('CALENDAR(PANELOBS=4,A) 2001', 'A', '2001', lambda p: p.strftime('%Y')),
         ('CALENDAR(PANELOBS=4,Q) 2001 1', 'Q', '2001Q1', lambda p: p.strftime('%Y-Q%q')),
         ('CALENDAR(PANELOBS=4,M) 2001 1', 'M', '2001-01', lambda p: p.start_time.strftime('%Y-%m-%d'))]
k = 0
for calendar, freq, first, write in forms:
  start = pd.Period(first, freq)
  for ids in (['at', 'be', 'ch'], [101, 102, 103]):
    rows = []
    for i, who in enumerate(ids):
      for t in range(4):
        if (i == 1 and t == 1) or (i == 2 and t == 0): continue
        rows.append((who, write(start + t), 100.0 * (i + 1) + t + 0.5))
    k += 1
    path = 'p%d.csv' % k
    pd.DataFrame(rows, columns=['id', 'date', 'value']).to_csv(path, index=False)
    d = pd.read_csv(path)
    d['period'] = pd.to_datetime(d['date'].astype(str).str.replace(r'-Q(\d)', lambda m: '-%02d' % (3 * int(m.group(1)) - 2), regex=True)).dt.to_period(freq) if freq != 'A' else d['date'].astype(str).map(lambda y: pd.Period(y, 'A'))
    who = {v: n for n, v in enumerate(pd.unique(d['id']))}
    want = [float('nan')] * 12
    for _, r in d.iterrows(): want[4 * who[r['id']] + (r['period'] - start).n] = r['value']
    print('|'.join([calendar, path] + [repr(v) for v in want]))
)";

TEST_F(LongPanelTest, EachRowGoesToItsIndividualAndDateAsPandasPivotsIt) {
  std::istringstream lines(Python(kMakePanels));
  std::string line;
  int cases = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part, '|');) f.push_back(part);
    ASSERT_EQ(f.size(), 14u) << line;
    std::vector<double> want;
    for (std::size_t i = 2; i < f.size(); ++i) want.push_back(f[i] == "nan" ? std::nan("") : std::stod(f[i]));
    const ProgramResult r = folder_.Run(f[0] + "\nALLOCATE 12\nOPEN DATA " + f[1] +
                                        "\nDATA(FORMAT=CDF,ORG=COL) 1 12 VALUE\nDO t=1,12\n  DISPLAY \"v\" *.#### "
                                        "VALUE(t)\nEND DO\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    ExpectAllNear(TaggedNumbers(r.output, "v"), want, 1e-12, 0, line + "\n" + r.output);
    ++cases;
  }
  EXPECT_EQ(cases, 6);
}

TEST_F(LongPanelTest, APanelWorkspaceWithoutDatesKeepsEachIndividualsRowsAndTellsASkip) {
  Python(
      "rows = [('at', 2001, 1.0), ('at', 2002, 2.0), ('at', 2003, 3.0), ('be', 2001, 11.0), ('be', 2003, 13.0),\n"
      "        ('ch', 2001, 21.0), ('ch', 2002, 22.0), ('ch', 2003, 23.0)]\n"
      "pd.DataFrame(rows, columns=['id', 'year', 'gdp']).to_csv('long.csv', index=False)\n");
  const ProgramResult r = folder_.Run(
      "CALENDAR(PANELOBS=3)\nALLOCATE 9\nOPEN DATA long.csv\nDATA(FORMAT=CDF,ORG=COL) / GDP\nDO t=1,9\n"
      "  DISPLAY \"v\" GDP(t)\nEND DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // be's two rows stay in be's entries; ch's start at ch's first.
  ExpectAllNear(TaggedNumbers(r.output, "v"), {1, 2, 3, 11, 13, std::nan(""), 21, 22, 23}, 0, 0, r.output);
  EXPECT_NE(r.output.find("## 3423 The rows of individual be have no row for 2002:01 (the next is 2003:01)"),
            std::string::npos)
      << r.output;
}

// A long panel of several megabytes, whose loader leaves out the label
// cells of columns no series is read from: its ids are still read, and
// the last individual's rows (one year left out) are still its own.
TEST_F(LongPanelTest, ALargeFilesIdsAreReadWhenNoSeriesIsReadFromThem) {
  const std::vector<double> want = testsupport::ParseNumbers(Python(R"(
rows = [('c%05d' % i, 2001 + t, 100.0 * i + t + 0.5, 'x' * 24, 'y' * 24)
        for i in range(4000) for t in range(20) if not (i == 3999 and t == 1)]
d = pd.DataFrame(rows, columns=['id', 'year', 'gdp', 'pad1', 'pad2'])
d.to_csv('big.csv', index=False)
d = pd.read_csv('big.csv')
assert os.path.getsize('big.csv') > 4 << 20
p = d.pivot(index='id', columns='year', values='gdp')
for who in ('c00000', 'c02500', 'c03999'):
  print(' '.join(repr(float(v)) for v in p.loc[who]))
)"));
  ASSERT_EQ(want.size(), 60u);
  const ProgramResult r = folder_.Run(
      "CALENDAR(PANELOBS=20,A) 2001\nALLOCATE 4000//20\nOPEN DATA big.csv\nDATA(FORMAT=CDF,ORG=COL) / GDP\n"
      "DO t=1,20\n  DISPLAY \"a\" *.## GDP(t)\nEND DO\nDO t=50001,50020\n  DISPLAY \"b\" *.## GDP(t)\nEND DO\n"
      "DO t=79981,80000\n  DISPLAY \"c\" *.## GDP(t)\nEND DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, {"a", "b", "c"}), want, 1e-12, 0, r.output);
  EXPECT_EQ(r.output.find("## 3421"), std::string::npos) << r.output;
}

}  // namespace
