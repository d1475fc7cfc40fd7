// The data manager's graph commands on the recording window system:
// the transformations of one series against an independent computation
// in numpy, scatters against the X series, and the labels and types
// dialogs reaching the quick graphs.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"
#include "datamanager/data_manager_commands.h"
#include "datamanager/transform_value.h"
#include "graphics/picture/zgf_picture.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "graphics/window/graph_content.h"
#include "gui/framework/command_ids.h"
#include "gui/graph/graph_document.h"
#include "gui/graph/labels_dialog.h"
#include "gui/graph/types_dialog.h"
#include "tests/datamanager/data_manager_fixture.h"
#include "tests/support/graph_stream_decoder.h"

namespace {

using namespace datacommand;
using platform::RecordingDialogs;
using platform::WindowId;
using testsupport::GraphRecord;

// Opcodes by which the tests pick records out of the decoded graph stream.
constexpr int kGraphCommandsLineRecord = 37;
constexpr int kGraphCommandsScatterRecord = 36;
constexpr int kGraphCommandsLabelRecord = 41;

// For example, (4, 1990, 3) is a quarterly calendar that starts in 1990:3.
CalendarScheme GraphCommandsCalendar(int periods, int startYear, int startPeriod = 1) {
  CalendarScheme c;
  c.scheme = kSchemePeriodsPerYear;
  c.periods = periods;
  c.startYear = static_cast<std::int16_t>(startYear);
  c.startPeriod = static_cast<std::int16_t>(startPeriod);
  return c;
}

// The points of one series of a line-series record: entries and positions.
struct GraphCommandsCurve {
  // The two vectors run in parallel. Entries are numbered from 1 and kept as doubles so that they
  // compare directly with the numbers parsed from the numpy output.
  std::vector<double> entries, positions;
};

// Walks the flat field list of a line-series record. After seven leading fields, each series is a
// style, then entry and position pairs, then -1. For a series "style, 1, 0.2, 2, 0.5, -1" that
// starts at field 7, f goes 8, 10, 12 and then 13, where the next series begins. A series without
// points has -1 right after its style.
std::vector<GraphCommandsCurve> GraphCommandsCurves(const GraphRecord& r) {
  std::vector<GraphCommandsCurve> curves;
  std::size_t f = 7;  // count, first, last, style, colour, bar layout, base
  for (std::int64_t k = 0; k < r.fields.at(0).integer; ++k) {
    GraphCommandsCurve curve;
    ++f;  // the series' style
    while (r.fields.at(f).integer != -1) {
      curve.entries.push_back(static_cast<double>(r.fields.at(f).integer));
      curve.positions.push_back(r.fields.at(f + 1).value);
      f += 2;
    }
    // Steps over the closing -1.
    ++f;
    curves.push_back(curve);
  }
  return curves;
}

class GraphCommandsTest : public DataManagerTest {
 protected:
  // The quick graph and graph settings are shared by the whole process, so they are reset before
  // each test and again after it. Otherwise a header or type set in one test would show up in the
  // graphs of the next.
  void SetUp() override {
    DataManagerTest::SetUp();
    QuickGraphs() = QuickGraphSettings{};
    TheGraphSettings() = GraphSettings{};
  }
  void TearDown() override {
    QuickGraphs() = QuickGraphSettings{};
    TheGraphSettings() = GraphSettings{};
    DataManagerTest::TearDown();
  }

  // A new window holding the series given; their entry numbers.
  struct Series {
    // Borrowed, not copied: the text has to live until WindowWith has put it into the entry.
    const char* name;
    CalendarScheme dates;
    std::vector<double> values;
  };
  // Opens a new data window, which becomes the current one, and fills it directly rather than
  // through a file. The numbers returned are those InsertEntry gave, in the order of the argument,
  // and are what Select expects.
  std::vector<int> WindowWith(const std::vector<Series>& series) {
    Command(command::kNewTextWindow);
    ZOLTFileDocument* w = Current();
    std::vector<int> items;
    for (const Series& s : series) {
      SeriesListEntry e;
      std::snprintf(e.name, sizeof e.name, "%s", s.name);
      e.dates = s.dates;
      e.observations = static_cast<std::int32_t>(s.values.size());
      // The window supplies the buffer, sized by the observation count, and it is filled before
      // InsertEntry receives it.
      double* values = w->NewValueBuffer(e.observations);
      std::copy(s.values.begin(), s.values.end(), values);
      items.push_back(w->InsertEntry(e, 0, 0, values));
    }
    // The entries went in without a menu command, so rows and menus are brought up to date here,
    // before a test selects rows or asks what is enabled.
    w->RefreshRows();
    RefreshMenus();
    return items;
  }
  // Replaces the selection. Items are entry numbers while the list selects by row, so each row is
  // looked up until RowEntry returns 0, which marks the end. The order of items has no influence;
  // an entry number that has no row is skipped silently.
  void Select(const std::vector<int>& items) {
    ZOLTFileDocument* w = Current();
    w->Items().SelectAll(0);
    for (int row = 0; w->RowEntry(row) != 0; ++row)
      for (int item : items)
        if (w->RowEntry(row) == item) w->Items().SelectRange(row, row, 1);
  }
  int GraphWindowCount() {
    int n = 0;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (dynamic_cast<EGraphWindow*>(d)) ++n;
    return n;
  }
  // The active graph window's title and records.
  struct ShownGraph {
    std::string title;
    std::vector<GraphRecord> records;
    // Returns the first record with the opcode, or null. The pointer leads into records, so it is
    // valid only as long as this ShownGraph lives.
    const GraphRecord* Find(int opcode) const {
      for (const GraphRecord& r : records)
        if (r.opcode == opcode) return &r;
      return nullptr;
    }
    std::string Text() const {
      std::string text;
      for (const GraphRecord& r : records) text += r.Text() + "\n";
      return text;
    }
  };
  // Gives an empty title and no records when the active document is not a graph window, so a
  // command that opened nothing fails on the title check.
  ShownGraph ActiveGraph() {
    ShownGraph shown;
    auto* window = dynamic_cast<EGraphWindow*>(app_->Documents().GetActiveDocument());
    if (!window) return shown;
    shown.title = window->GetName();
    const auto* picture = dynamic_cast<const PictureMem*>(window->Content()->Picture());
    if (picture) shown.records = testsupport::DecodeGraphStream({picture->Bytes().begin(), picture->Bytes().end()}).records;
    return shown;
  }
};

// Column k of want is transformation type k: x, 2*sqrt(x), log(x), -2/sqrt(x), -1/x. For 4 that
// gives 4, 4, ln 4, -1 and -0.25. At 0 the root is still defined but the log and both reciprocals
// are not; at -1 only x and -1/x are.
TEST(GraphCommandsTransformValue, EachTypeOfFourZeroMinusOneAndNA) {
  const double ln4 = std::log(4.0);
  const struct {
    double x;
    double want[5];
  } cases[] = {
      {4, {4, 4, ln4, -1, -0.25}},
      {0, {0, 0, NAValue, NAValue, NAValue}},
      {-1, {-1, NAValue, NAValue, NAValue, 1}},
      {NAValue, {NAValue, NAValue, NAValue, NAValue, NAValue}},
  };
  for (const auto& c : cases)
    for (int type = 0; type < 5; ++type) {
      const double got = TransformValue(type, c.x);
      if (IsNA(c.want[type])) {
        // Undefined values are the stored missing value itself.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), kNABits) << c.x << " type " << type;
      } else {
        EXPECT_DOUBLE_EQ(got, c.want[type]) << c.x << " type " << type;
      }
    }
}

TEST_F(GraphCommandsTest, TransformationsBandTheFiveCurvesAsNumpyDoes) {
  // 40 values with zeros, negatives and a missing value among them.
  std::mt19937 random(114);
  std::uniform_real_distribution<double> draw(-0.5, 4.0);
  std::vector<double> values(40);
  for (double& v : values) v = std::round(draw(random) * 100) / 100;
  // A certain zero, so that the log curve has a gap where the root curve has a point.
  values[3] = 0;
  // The missing value leaves entry 13 without a point in all five curves, hence 39 entries in the
  // first.
  values[12] = NAValue;
  const std::vector<int> items = WindowWith({{"GDP", GraphCommandsCalendar(4, 1990), values}});
  Select(items);
  Command(kTransformations);
  const ShownGraph graph = ActiveGraph();
  ASSERT_EQ(graph.title, "Data Transformations");
  const GraphRecord* series = graph.Find(kGraphCommandsLineRecord);
  ASSERT_NE(series, nullptr) << graph.Text();
  EXPECT_EQ(series->fields.at(3).integer, 1);  // Line
  const std::vector<GraphCommandsCurve> curves = GraphCommandsCurves(*series);
  ASSERT_EQ(curves.size(), 5u);

  // The expected curves come from numpy. With r the range of the raw series, each curve is
  // stretched to height r and raised by k * r / 2, so curve 0 fills 0 to r above the minimum and
  // curve 4 fills 2r to 3r. Divided by the plot height 3r, curve k lies between k/6 and (k + 2)/6.
  std::string input;
  for (double v : values) {
    char text[40];
    // Seventeen digits carry a double through text unchanged, and a missing value is sent as nan,
    // which the script leaves out of its ranges and points.
    std::snprintf(text, sizeof text, "%.17g\n", IsNA(v) ? NAN : v);
    input += text;
  }
  // Per curve: its entries, then its positions in the plot (lo..lo+3r);
  // then q.
  const std::string numpy = testsupport::RunPython(
      "import sys, numpy as np\n"
      "v = np.array([float(s) for s in sys.stdin.read().split()])\n"
      "with np.errstate(all='ignore'):\n"
      "    c = [v, np.where(v >= 0, 2*np.sqrt(v), np.nan), np.where(v > 0, np.log(v), np.nan),\n"
      "         np.where(v > 0, -2/np.sqrt(v), np.nan), np.where(v != 0, -1/v, np.nan)]\n"
      "lo, hi = np.nanmin(v), np.nanmax(v)\n"
      "r = hi - lo\n"
      "for k in range(5):\n"
      "    ok = ~np.isnan(c[k])\n"
      "    lk, hk = np.nanmin(c[k]), np.nanmax(c[k])\n"
      "    band = (c[k][ok] - lk) * r / (hk - lk) + lo + k * r / 2\n"
      "    print(' '.join(str(e + 1) for e in np.nonzero(ok)[0]))\n"
      "    print(' '.join(repr(float(p)) for p in (band - lo) / (3 * r)))\n"
      "p = v[~np.isnan(v)][0]\n"
      "print(int((p - lo) * 3 / (r / 2) + 0.5))\n",
      input);
  // Two lines for each of the five curves, entries then positions, and one last line with q make
  // eleven.
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = numpy.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(numpy.substr(at, end - at));
  ASSERT_EQ(lines.size(), 11u) << numpy;
  for (int k = 0; k < 5; ++k) {
    const std::string what = "curve " + std::to_string(k);
    EXPECT_EQ(curves[k].entries, testsupport::ParseNumbers(lines[2 * k])) << what;
    // Positions are stored in 1/65535 steps.
    testsupport::ExpectAllNear(curves[k].positions, testsupport::ParseNumbers(lines[2 * k + 1]), 0, 1.0 / 65535,
                               what);
  }
  // The sqrt curve has gaps only at the negative values, the others at 0 too.
  EXPECT_EQ(curves[0].entries.size(), 39u);
  EXPECT_LT(curves[2].entries.size(), curves[1].entries.size());

  // q is the height of the first value present, rounded to steps of r/6, of which the plot has 18.
  // Labels climb three steps, or r/2, per curve, like the bands. A first value halfway up the
  // range gives q = int(3 + 0.5) = 3 and labels at 3/18, 6/18, 9/18, 12/18 and 15/18.
  const int q = std::stoi(lines[10]);
  const char* labels[] = {"None", "Sqrt(x)", "Log(x)", "1/Sqrt(x)", "1/x"};
  int k = 0;
  for (const GraphRecord& r : graph.records) {
    if (r.opcode != kGraphCommandsLabelRecord) continue;
    // Stops before labels[k] would be read past its end if the graph holds a sixth label.
    ASSERT_LT(k, 5);
    EXPECT_EQ(r.fields.at(4).text, labels[k]);
    EXPECT_NEAR(r.fields.at(2).value, 0, 1e-9);
    EXPECT_NEAR(r.fields.at(3).value, (q + 3.0 * k) / 18, 1.0 / 65535) << labels[k];
    ++k;
  }
  EXPECT_EQ(k, 5);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(GraphCommandsTest, AConstantSeriesDrawsNothingAndAnEmptyOneSaysNoData) {
  const CalendarScheme annual = GraphCommandsCalendar(1, 2000);
  const std::vector<int> items = WindowWith({{"FLAT", annual, {2, 2, 2, 2}},
                                             {"EMPTY", annual, {NAValue, NAValue}},
                                             {"SIGNS", annual, {-1, 1, -1, 1}}});
  // Every curve of a constant series is constant: bands of height 1, no
  // points, labels from q = 0.
  Select({items[0]});
  Command(kTransformations);
  ShownGraph graph = ActiveGraph();
  ASSERT_EQ(graph.title, "Data Transformations");
  for (const GraphCommandsCurve& curve : GraphCommandsCurves(*graph.Find(kGraphCommandsLineRecord)))
    EXPECT_TRUE(curve.entries.empty());
  std::vector<double> heights;
  for (const GraphRecord& r : graph.records)
    if (r.opcode == kGraphCommandsLabelRecord) heights.push_back(r.fields.at(3).value);
  testsupport::ExpectAllNear(heights, {0, 3.0 / 18, 6.0 / 18, 9.0 / 18, 12.0 / 18}, 0, 1.0 / 65535, "labels");

  // The roots and the log of -1, 1, -1, 1 keep one value each: constant.
  Select({items[2]});
  Command(kTransformations);
  // The temporary graph lives to the end of this statement, and the curves are copies, so they
  // outlast the record they were read from.
  const std::vector<GraphCommandsCurve> curves = GraphCommandsCurves(*ActiveGraph().Find(kGraphCommandsLineRecord));
  EXPECT_EQ(curves[0].entries, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_TRUE(curves[1].entries.empty() && curves[2].entries.empty() && curves[3].entries.empty());
  // -1/x turns the values into 1, -1, 1, -1, which still has a range, so all four points are
  // drawn.
  EXPECT_EQ(curves[4].entries.size(), 4u);

  // Counted after the two graphs above, so the check below shows that the empty series opened no
  // further window.
  const int windows = GraphWindowCount();
  Select({items[1]});
  Command(kTransformations);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"No Data"});
  EXPECT_EQ(GraphWindowCount(), windows);
}

TEST_F(GraphCommandsTest, ScatterNeedsTheXSeriesAndPairsEachSelectedSeriesByDate) {
  const CalendarScheme quarterly = GraphCommandsCalendar(4, 1990);
  // X 1990:1-1991:4; Z starts two quarters later; M is monthly.
  const std::vector<int> items =
      WindowWith({{"X", quarterly, {1, 2, 3, 4, 5, 6, 7, 8}},
                  {"Y", quarterly, {10, 20, 30, 40, 50, 60, 70, 80}},
                  {"Z", GraphCommandsCalendar(4, 1990, 3), {-1, -2, -3, -4, -5, -6, -7, -8}},
                  {"M", GraphCommandsCalendar(12, 1990), std::vector<double>(24, 1.0)}});
  EXPECT_FALSE(Enabled(kScatter));
  Select({items[1]});
  // The handler is reached although the menu item is disabled, and it has its own check for the X
  // series.
  Command(kScatter);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Select X Series First"});
  EXPECT_EQ(GraphWindowCount(), 0);

  Select({items[0]});
  Command(kSetScatterX);
  EXPECT_TRUE(Enabled(kScatter));
  // Set X stores the entry number, not the row.
  EXPECT_EQ(Current()->ScatterX(), items[0]);

  // Another frequency ends the command before any window opens.
  Alerts().clear();
  // Y alone could be plotted against X. Putting it before the monthly M shows that one unsuitable
  // series stops the whole command, not just its own pair.
  Select({items[1], items[3]});
  Command(kScatter);
  ASSERT_EQ(Alerts().size(), 1u);
  // rfind with position 0 tests for a prefix, so only the message number is fixed here and not its
  // wording.
  EXPECT_EQ(Alerts()[0].rfind("1838", 0), 0u) << Alerts()[0];
  EXPECT_EQ(GraphWindowCount(), 0);

  Alerts().clear();
  QuickGraphs().header = "Against X";
  // X is selected too and is paired with itself, which makes three pairs. The title names only the
  // last selected series, Z.
  Select({items[0], items[1], items[2]});
  Command(kScatter);
  EXPECT_TRUE(Alerts().empty());
  const ShownGraph graph = ActiveGraph();
  EXPECT_EQ(graph.title, "X x Z");
  EXPECT_NE(graph.Text().find("\"Against X\""), std::string::npos) << graph.Text();
  const GraphRecord* pairs = graph.Find(kGraphCommandsScatterRecord);
  ASSERT_NE(pairs, nullptr) << graph.Text();
  EXPECT_EQ(pairs->fields.at(0).integer, 1);  // Dots
  EXPECT_EQ(pairs->fields.at(3).integer, 3);  // pairs
  // The graph spans 1990:1-1992:2: ten entries per pair, each point
  // flagged 1 (its two positions follow) or -1 (none).
  EXPECT_EQ(pairs->fields.at(2).integer, 10);
  std::vector<std::vector<double>> flags(3);
  // After four leading fields, each pair is a style, its flags and a closing 0. A flag of 1 is
  // followed by two positions, so the step is 3; a flag of -1 stands alone.
  std::size_t f = 4;
  for (auto& pair : flags) {
    ++f;  // the pair's style
    while (pairs->fields.at(f).integer != 0) {
      pair.push_back(static_cast<double>(pairs->fields.at(f).integer));
      f += pairs->fields.at(f).integer == 1 ? 3 : 1;
    }
    ++f;
  }
  // X ends in 1991:4, so the last two of the ten entries have no point in any pair, even where Z
  // has values.
  EXPECT_EQ(flags[0], (std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, -1, -1}));
  EXPECT_EQ(flags[1], flags[0]);
  // Z's values stand beside X's from 1990:3 on.
  EXPECT_EQ(flags[2], (std::vector<double>{-1, -1, 1, 1, 1, 1, 1, 1, -1, -1}));
}

TEST_F(GraphCommandsTest, ScatterPlotsTheFirstHundredSeriesAndSaysHowManyWereLeftOut) {
  std::vector<Series> series;
  // Sized once, before any c_str() is taken. Series keeps only the pointers, and growing this
  // vector would move the strings and leave them dangling.
  std::vector<std::string> names(103);
  for (int i = 0; i < 103; ++i) {
    names[i] = "S" + std::to_string(i);
    series.push_back({names[i].c_str(), GraphCommandsCalendar(1, 2000), {1.0 * i, 2.0 * i}});
  }
  const std::vector<int> items = WindowWith(series);
  Select({items[0]});
  Command(kSetScatterX);
  // The X series is part of this selection and counts towards the limit: 103 selected, 100 drawn,
  // 3 reported as left out.
  Select(items);
  Command(kScatter);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"1985 Scatter plots at most 100 series: the first 100 selected are "
                                               "drawn and the 3 after them are left out; select them apart to plot them"});
  const ShownGraph graph = ActiveGraph();
  ASSERT_NE(graph.Find(kGraphCommandsScatterRecord), nullptr);
  EXPECT_EQ(graph.Find(kGraphCommandsScatterRecord)->fields.at(3).integer, 100);
}

TEST_F(GraphCommandsTest, LabelsAndTypesRunWithoutAWindowAndReachTheNextGraphs) {
  // The script is registered before the command, because the modal dialog runs inside Command and
  // is answered from there.
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(LabelsDialogClass::kHeaderText), "Output Per Head");
    // The font dialog's answer has to be waiting before the button is pressed, since the press is
    // what opens that dialog.
    system_.Dialogs().Script(platform::FontDialogAnswer{false, {"DejaVu Sans", 9, 700, true}});
    r.Press(w, platform::DialogControlId(LabelsDialogClass::kHeaderFont));
    r.PressEnter(w);
  });
  Command(kSetLabels);
  const GraphFontSpec header(TheGraphSettings()[GraphSettings::kHeaderFont]);
  EXPECT_EQ(header.Size(), 9);
  EXPECT_EQ(header.Get() & 0x300, 0x300);  // bits 8 and 9: bold, italic
  EXPECT_EQ(header.FaceIndex(), FindOrAddFontFace("DejaVu Sans"));

  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The button's offset from the first type is the value stored, so offset 2 becomes
    // timeSeriesType 2.
    r.Press(w, platform::DialogControlId(TypesDialogClass::kFirstTimeSeriesType + 2));  // Bar
    r.PressEnter(w);
  });
  Command(kSetTypes);
  EXPECT_EQ(QuickGraphs().timeSeriesType, 2);

  const std::vector<int> items = WindowWith({{"GDP", GraphCommandsCalendar(4, 1990), {3, 1, 4, 1, 5, 9, 2, 6}}});
  Select(items);
  Command(kTimeSeriesGraph);
  ShownGraph graph = ActiveGraph();
  EXPECT_NE(graph.Text().find("\"Output Per Head\""), std::string::npos) << graph.Text();
  ASSERT_NE(graph.Find(kGraphCommandsLineRecord), nullptr) << graph.Text();
  // The record's style is one more than the quick graph type: type 2 is written as 3.
  EXPECT_EQ(graph.Find(kGraphCommandsLineRecord)->fields.at(3).integer, 3);  // style: bar
  // Transformations follow the same type.
  Current()->Activate();
  Command(kTransformations);
  graph = ActiveGraph();
  ASSERT_EQ(graph.title, "Data Transformations");
  EXPECT_EQ(graph.Find(kGraphCommandsLineRecord)->fields.at(3).integer, 3);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
