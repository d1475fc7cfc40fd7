// The quick graphs of data windows, read back as graph records: the series
// limit, the histogram's bins, the autocorrelations against numpy, the box
// slots; and each view written to PNG for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/app/batch_requests.h"
#include "core/calendar/calendar_scheme.h"
#include "core/io/replacing_write.h"
#include "core/text/na_value.h"
#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "graphics/stream/graph_opcodes.h"
#include "graphics/window/graph_content.h"
#include "gui/data/data_views.h"
#include "platform/painter/recording_painter.h"
#include "tests/support/alert_capture.h"
#include "tests/support/graph_stream_decoder.h"
#include "tests/support/oracle.h"

namespace {

// Finished graphs arrive as the PLOT unit's bytes; graph windows are kept
// so that a test can export their pictures.
class ViewGraphs : public BatchRequests {
 public:
  // The stream list is static and outlives each instance, so it is emptied here; otherwise a
  // test's graph 0 could be one left by the test before it.
  ViewGraphs() {
    Streams().clear();
    InstallWindowRequests(this);
    // The bytes are copied into a vector of their own, so a test can decode them long after this
    // call has returned. The lambda captures nothing, which is why Streams() is static.
    SetGraphPlotWriter([](const std::uint8_t* bytes, std::size_t count) {
      Streams().emplace_back(bytes, bytes + count);
    });
  }
  // Both hooks are taken back here, so that no graph drawn later calls into a destroyed object.
  // The streams themselves stay until the next instance clears them.
  ~ViewGraphs() override {
    SetGraphPlotWriter(nullptr);
    InstallWindowRequests(nullptr);
  }
  // Numbers windows from 1 by the count already kept. The numbers differ only as long as each
  // window is finished before the next one is opened.
  int OpenGraphWindow(const std::string&, double, double) override { return static_cast<int>(kept.size()) + 1; }
  // Takes ownership of the content. The window number is ignored: a window's index in kept is the
  // order in which it was finished.
  void FinishGraphWindow(int, std::unique_ptr<GraphWindowContent> content) override {
    kept.push_back(std::move(content));
  }
  static std::vector<std::vector<unsigned char>>& Streams() {
    static std::vector<std::vector<unsigned char>> streams;
    return streams;
  }
  // Decodes afresh on each call and returns the records by value. Asking for a graph that was not
  // drawn throws through at() instead of reading past the end.
  std::vector<testsupport::GraphRecord> Records(std::size_t graph) const {
    return testsupport::DecodeGraphStream(Streams().at(graph)).records;
  }
  // Throws std::bad_cast if the window kept at i does not hold a GraphContent.
  GraphContent& Graph(std::size_t i) { return dynamic_cast<GraphContent&>(*kept.at(i)); }

  std::vector<std::unique_ptr<GraphWindowContent>> kept;
};

// The pointers refer into the caller's vector, so that vector must outlive the result. The tests
// therefore hold the records in a named variable and do not pass the result of Records() directly.
std::vector<const testsupport::GraphRecord*> RecordsOf(const std::vector<testsupport::GraphRecord>& records,
                                                       int opcode) {
  std::vector<const testsupport::GraphRecord*> found;
  for (const auto& r : records)
    if (r.opcode == opcode) found.push_back(&r);
  return found;
}

// The title is the second field of the first record with opcode 32. Without such a record the
// result is an empty string, which fails the title comparisons below.
std::string TitleOf(const std::vector<testsupport::GraphRecord>& records) {
  for (const auto& r : records)
    if (r.opcode == 32) return r.fields.at(1).text;
  return {};
}

// values[1..n] of a fixed-seed random walk (index 0 unused).
std::vector<double> ViewWalk(int n, unsigned seed) {
  // The seed fixes the generator's sequence, but the standard leaves the method of
  // normal_distribution to the library. The walk may thus differ between toolchains, so tests
  // compare it with computed results and not with literal values.
  std::mt19937 generator(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
  double level = 100;
  // Each step is added to level and the new level is stored in the same expression. v[0] stays 0,
  // and callers pass data() + 1 so that entry 1 is the first value seen.
  for (int e = 1; e <= n; ++e) v[static_cast<std::size_t>(e)] = level += step(generator);
  return v;
}

CalendarScheme ViewMonthly(int year, int period) {
  CalendarScheme c;
  c.scheme = kSchemePeriodsPerYear;
  c.periods = 12;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(period);
  c.base = 0;
  return c;
}

TEST(DataViews, TimeSeriesGraphTakesAtMostNineSeries) {
  ViewGraphs graphs;
  testsupport::AlertCapture alerts;
  const CalendarScheme monthly = ViewMonthly(1995, 1);
  std::vector<std::vector<double>> data;
  for (unsigned i = 0; i < 10; ++i) data.push_back(ViewWalk(24, 100 + i));
  std::vector<ViewedSeries> ten;
  // Each entry holds bare pointers to its values and its calendar, so data and monthly must stay
  // alive and unchanged while ten is in use.
  for (unsigned i = 0; i < 10; ++i) ten.push_back({"S", data[i].data() + 1, 1, 24, &monthly});
  // Too many series refuse the whole graph: the result is 0, there is one alert and no stream, and
  // the first nine are not drawn in their place.
  EXPECT_EQ(GraphSeriesTogether(ten), 0);
  ASSERT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{"Sorry.  I Can Graph At Most 9"});
  EXPECT_TRUE(ViewGraphs::Streams().empty());

  // Nine are drawn: one line record of nine series, the second one (from
  // 1995:07) placed six entries into the graph.
  ten.pop_back();
  ten[0].name = "FIRST";
  // The range counts in the series' own calendar. Its entry 1 is 1995:07, which is entry 1 + 6 = 7
  // of the graph, and its entry 12 is entry 18. Both lie inside 1 to 24, so the graph's range does
  // not grow.
  ten[1].first = 1;
  ten[1].last = 12;
  const CalendarScheme july = ViewMonthly(1995, 7);
  ten[1].calendar = &july;
  EXPECT_EQ(GraphSeriesTogether(ten), 1);
  ASSERT_EQ(ViewGraphs::Streams().size(), 1u);
  const auto records = graphs.Records(0);
  EXPECT_EQ(TitleOf(records), "Time:FIRST..");
  const auto lines = RecordsOf(records, graphop::kLineSeries);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->fields.at(0).integer, 9);  // series
  EXPECT_EQ(lines[0]->fields.at(1).integer, 1);  // entries
  EXPECT_EQ(lines[0]->fields.at(2).integer, 24);
  EXPECT_EQ(lines[0]->fields.at(3).integer, 1);  // style: line
  // The second series' points: style number, then (entry, position) pairs.
  std::size_t at = 7;
  // Walks the fields one by one until an integer -1, the mark that ends a series, has been passed.
  // The kind is tested first so that only integer fields are compared with the mark. Afterwards at
  // stands on the field behind the mark; if there were no mark, at() would throw.
  for (int skipped = 0; skipped < 1;) {  // past the first series' 24 points and its end
    if (lines[0]->fields.at(at).kind == testsupport::GraphField::kInt32 && lines[0]->fields.at(at).integer == -1)
      ++skipped;
    ++at;
  }
  EXPECT_EQ(lines[0]->fields.at(at).integer, 2);      // style number of series 2
  EXPECT_EQ(lines[0]->fields.at(at + 1).integer, 7);  // its first entry: 1995:07

  // A quarterly series cannot join a monthly graph.
  CalendarScheme quarterly = monthly;
  quarterly.periods = 4;
  // Only FIRST and the second series remain, so the one thing that can refuse this graph is the
  // clash of 4 and 12 periods a year.
  ten.resize(2);
  ten[1].calendar = &quarterly;
  EXPECT_EQ(GraphSeriesTogether(ten), 0);
  EXPECT_EQ(ViewGraphs::Streams().size(), 1u);
  // The capture still holds the alert about nine series, so the new one is the second text. The
  // size is asserted before index 1 is read.
  ASSERT_EQ(testsupport::AlertCapture::Texts().size(), 2u);
  EXPECT_NE(testsupport::AlertCapture::Texts()[1].find("1838"), std::string::npos);
}

// The texts a graph stream draws, played on the recording painter.
std::vector<std::string> DrawnTexts(const std::vector<unsigned char>& stream) {
  PictureMem picture(std::vector<std::uint8_t>(stream.begin(), stream.end()));
  RecordingPainter painter;
  WMFPlayer player(painter);
  player.Attach(&picture);
  player.SetupGraphics(0, 0, 720, 540);
  player.Play(0);
  std::vector<std::string> texts;
  // A text with a point in it is dropped. That removes number labels such as 0.5 from the value
  // axis, while the title and whole numbers such as 7 or 1940 stay.
  for (const RecordedDrawing& d : painter.Drawings())
    if (d.kind == RecordedDrawing::kText && d.text.find('.') == std::string::npos) texts.push_back(d.text);
  return texts;
}

TEST(DataViews, APanelSeriesIsGraphedByIndividualOrByTheYearsOfOne) {
  ViewGraphs graphs;
  CalendarScheme panel;  // ten individuals of twenty years from 1935
  panel.scheme = kSchemePeriodsPerYear;
  panel.startYear = 1935;
  panel.base = 0;
  panel.panelKind = kPanelIndividuals;
  panel.panelSize = 20;
  panel.UpdatePanelDigits();
  CalendarScheme annual = panel;
  // The same years without the panel: entry 1 is 1935 and entry 20 is 1954.
  annual.panelKind = kPanelNone;
  annual.panelSize = 1;
  std::vector<double> v(201);
  for (int e = 1; e <= 200; ++e) v[static_cast<std::size_t>(e)] = 1.0 / e;
  DrawSeriesGraph("INVEST", v.data() + 1, 1, 200, panel);
  // Individual 3 starts at entry 2 * 20 + 1 = 41 and ends at 60. The pointer addresses the value
  // of the first entry drawn, not entry 1 of the series, which is why the next call passes the
  // same pointer with entries 1 to 20.
  DrawSeriesGraph("INVEST", v.data() + 41, 41, 60, panel);  // the third individual
  DrawSeriesGraph("INVEST", v.data() + 41, 1, 20, annual);  // its years off the panel
  ASSERT_EQ(ViewGraphs::Streams().size(), 3u);
  // The title, then the axis.
  const std::vector<std::string> all = DrawnTexts(ViewGraphs::Streams()[0]);
  // With all individuals on the graph the axis shows their numbers 1 to 10 and no years. The first
  // text is skipped because it is the title.
  EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  const std::vector<std::string> third = DrawnTexts(ViewGraphs::Streams()[1]);
  const std::vector<std::string> years = DrawnTexts(ViewGraphs::Streams()[2]);
  // Guards the begin() + 1 below and makes sure that there are at least three axis labels to
  // compare; two empty axes would otherwise count as equal.
  ASSERT_GT(third.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(third.begin() + 1, third.end()),
            std::vector<std::string>(years.begin() + 1, years.end()));
  for (std::size_t i = 1; i < third.size(); ++i) {
    // Twenty years from 1935 end in 1935 + 19 = 1954. std::stoi throws on a label that does not
    // start with a number.
    EXPECT_GE(std::stoi(third[i]), 1935) << third[i];
    EXPECT_LE(std::stoi(third[i]), 1954) << third[i];
  }
}

TEST(DataViews, HistogramCountsAValueOnTheLastTick) {
  // Ten values 0..9: d = 6 (sqrt(14) < 6); the scale ends on 9, the
  // largest value, which counts in the last bin.
  const std::vector<double> v = {0, 3, 1, 4, 1, 5, 9, 2, 6, 5, 0};
  FrequencyBins bins;
  ASSERT_TRUE(ComputeFrequencyBins(v.data() + 1, 1, 10, bins));
  EXPECT_EQ(bins.d, 6);
  double low, high;
  AxisScale::Range(bins.scale, low, high);
  ASSERT_EQ(high, 9.0) << "the fixture needs its largest value on the last tick";
  ASSERT_EQ(low, 0.0);
  int total = 0;
  // The sum shows that no value falls outside the bins. A 9 treated as beyond the last bin would
  // leave 9 here and not 10.
  for (const int c : bins.counts) total += c;
  EXPECT_EQ(total, 10);
  // Nine bins of width 1, each taking its lower end, would count 1, 2, 1, 1, 1, 2, 1, 0, 1. The
  // last bin then holds just the 9, and the largest count is 2, from the two ones and the two
  // fives.
  EXPECT_EQ(bins.counts.back(), 1);
  EXPECT_EQ(bins.largest, 2);
  EXPECT_GE(bins.scale.intervals, 6);
  EXPECT_LE(bins.scale.intervals, 9);

  ViewGraphs graphs;
  EXPECT_EQ(DrawFrequencyPlot(1, 10, v.data() + 1, "DIGITS"), 1);
  const auto records = graphs.Records(0);
  EXPECT_EQ(TitleOf(records), "Frequency Plot: DIGITS");
  const auto bars = RecordsOf(records, graphop::kLineSeries);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->fields.at(2).integer, bins.scale.intervals);  // one entry per bin
  EXPECT_EQ(bars[0]->fields.at(3).integer, 3);                     // bars
  EXPECT_EQ(RecordsOf(records, graphop::kHorizontalAxis).size(), 1u);

  testsupport::AlertCapture alerts;
  // Element 0 is an ordinary number, but the pointer passed skips it, so both values seen are
  // missing. The plot must then return 0 with an alert and leave the stream count at 1.
  const double none[] = {0, NAValue, NAValue};
  EXPECT_EQ(DrawFrequencyPlot(1, 2, none + 1, "NONE"), 0);
  EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{"No Data"});
  EXPECT_EQ(ViewGraphs::Streams().size(), 1u);
}

// Each input line gives the number of lags and then the values; the answer is r(1) to r(lags) on
// one line. Deviations are taken from the mean of the whole sample, and each sum of products is
// divided by the full sum of squares, although lag k has only n - k products.
constexpr const char* kAutocorrelationOracle = R"(
import sys, numpy as np
for line in sys.stdin:
    w = line.split()
    lags, x = int(w[0]), np.array([float(v) for v in w[1:]])
    e = x - x.mean()
    c0 = np.dot(e, e)
    print(' '.join(repr(np.dot(e[:len(e) - k], e[k:]) / c0) for k in range(1, lags + 1)))
)";

TEST(DataViews, AutocorrelationLagsAndValuesEqualNumpys) {
  // Skipping leaves the whole test, so without numpy the checks of the drawn graph further down do
  // not run either.
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no numpy";
  struct Case {
    int n, lags;
  };
  // The expected lags fit a sixth of the observations, rounded down, with a ceiling of 30: 12 / 6
  // = 2, 179 / 6 = 29.8 gives 29, and 200 / 6 = 33.3 is held at 30.
  const Case cases[] = {{12, 2}, {179, 29}, {200, 30}};
  std::string input;
  std::vector<AutocorrelationView> views;
  for (const Case& c : cases) {
    const std::vector<double> v = ViewWalk(c.n, 17);
    views.push_back(ComputeAutocorrelationView(v.data() + 1, 1, c.n));
    EXPECT_EQ(views.back().lags, c.lags) << c.n << " observations";
    // Python is asked for as many lags as the view reports, not as many as the case expects. A
    // wrong lag count then fails once above and does not shift the comparison of the later cases.
    input += std::to_string(views.back().lags);
    for (int e = 1; e <= c.n; ++e) {
      char text[40];
      // Seventeen significant digits carry a double through text without loss, so both sides work
      // on identical values. The longest such text, with its space and end, fits well within 40
      // characters.
      std::snprintf(text, sizeof text, " %.17g", v[static_cast<std::size_t>(e)]);
      input += text;
    }
    input += "\n";
  }
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(kAutocorrelationOracle, input));
  std::size_t at = 0;
  for (const AutocorrelationView& view : views) {
    // The numbers come back as one flat list. Output that is too short stops the test here, before
    // the iterators below run past its end.
    ASSERT_LE(at + view.lags, want.size());
    // acf[0] belongs to lag 0, which the oracle does not print, so the comparison starts at lag 1.
    const std::vector<double> got(view.acf.begin() + 1, view.acf.end());
    testsupport::ExpectAllNear(got, std::vector<double>(want.begin() + at, want.begin() + at + view.lags), 1e-12,
                               1e-14, "r(k)");
    // The band widens with the correlations below each lag.
    double squares = 0;
    // The square of r(k) is added only after band k has been checked, so each band uses the lags
    // below it. At k = 1 the sum is 0 and the band is 2 / sqrt(usable), about 0.577 for 12.
    for (int k = 1; k <= view.lags; ++k) {
      EXPECT_NEAR(view.band[k], 2 * std::sqrt((1 + 2 * squares) / view.usable), 1e-15);
      squares += view.acf[k] * view.acf[k];
    }
    // Moves to the next case's numbers: the three cases start at 0, 2 and 2 + 29 = 31.
    at += view.lags;
  }

  // The graph: lags 0..2 as entries 1..3, two panels of bars and bands.
  ViewGraphs graphs;
  const std::vector<double> v = ViewWalk(12, 17);
  DrawAutocorrelations("WALK", v.data() + 1, 1, 12);
  const auto records = graphs.Records(0);
  EXPECT_EQ(TitleOf(records), "Autocorrelations of WALK");
  const auto axis = RecordsOf(records, graphop::kDateAxis);
  ASSERT_EQ(axis.size(), 1u);
  EXPECT_EQ(axis[0]->fields.at(2).integer, 1);
  EXPECT_EQ(axis[0]->fields.at(3).integer, 3);
  const auto series = RecordsOf(records, graphop::kLineSeries);
  // Each of the two panels gives one record for its bars and one for its pair of bands. The
  // assertion also guards the indexing below.
  ASSERT_EQ(series.size(), 4u);
  EXPECT_EQ(series[0]->fields.at(3).integer, 3);  // correlations as bars
  EXPECT_EQ(series[1]->fields.at(0).integer, 2);  // their two bands
  EXPECT_EQ(series[1]->fields.at(3).integer, 1);
  const auto axes = RecordsOf(records, graphop::kVerticalAxis);
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(axes[0]->fields.at(2).integer, 257);
  EXPECT_EQ(axes[1]->fields.at(2).integer, 258);
}

TEST(DataViews, OneBoxSpansTheMiddleOfItsSlot) {
  double x0, x1;
  BoxPlotSpan(0, 1, x0, x1);
  EXPECT_NEAR(x0, 3.5 / 9, 1e-15);  // (1 - 2/9)/2 = 0.389
  EXPECT_NEAR(x1, 5.5 / 9, 1e-15);
  // Slots count from 0, so slot 2 of 4 runs from 0.5 to 0.75. A sixth of its width, about 0.042,
  // is left free at either side, and the box spans about 0.542 to 0.708.
  BoxPlotSpan(2, 4, x0, x1);  // four or more: a sixth of the slot
  EXPECT_NEAR(x0, 0.5 + 0.25 / 6, 1e-15);
  EXPECT_NEAR(x1, 0.75 - 0.25 / 6, 1e-15);

  ViewGraphs graphs;
  const std::vector<double> v = ViewWalk(40, 5);
  const CalendarScheme undated;
  DrawBoxPlots({{"WALK", v.data() + 1, 1, 40, &undated}});
  const auto records = graphs.Records(0);
  EXPECT_EQ(TitleOf(records), "Box Plot");
  const auto moves = RecordsOf(records, graphop::kMoveTo);
  ASSERT_FALSE(moves.empty());
  // The stream is matched to the span computed above only within 0.001: 3.5 / 9 = 0.3889 for the
  // first move and 5.5 / 9 = 0.6111 for the first line.
  EXPECT_NEAR(moves[0]->fields.at(0).value, 0.389, 1e-3);
  const auto lines = RecordsOf(records, graphop::kLineTo);
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR(lines[0]->fields.at(0).value, 0.611, 1e-3);
  const auto labels = RecordsOf(records, graphop::kCategoryLabels);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->fields.back().text, "WALK");
}

// Each view as a picture in the build's program-runs folder, for a person
// to look at; here only that a PNG was written.
TEST(DataViews, EachViewExportsToPng) {
  const std::filesystem::path folder = testsupport::BuildDir() + "/program-runs/data_views";
  // Does nothing when the folder already exists, so repeated runs write over the earlier pictures.
  std::filesystem::create_directories(folder);
  ViewGraphs graphs;
  const CalendarScheme monthly = ViewMonthly(1990, 4);
  const std::vector<double> a = ViewWalk(120, 1), b = ViewWalk(96, 2);
  DrawSeriesGraph("A", a.data() + 1, 1, 120, monthly);
  GraphSeriesTogether({{"A", a.data() + 1, 1, 120, &monthly}, {"B", b.data() + 1, 1, 96, &monthly}});
  DrawFrequencyPlot(1, 120, a.data() + 1, "A");
  DrawBoxPlots({{"A", a.data() + 1, 1, 120, &monthly}, {"B", b.data() + 1, 1, 96, &monthly}});
  DrawAutocorrelations("A", a.data() + 1, 1, 120);
  // The names stand in the order of the five drawing calls above, since kept is filled in that
  // order. A view added or moved there needs the same change here.
  const char* names[] = {"series", "together", "histogram", "boxes", "autocorrelations"};
  ASSERT_EQ(graphs.kept.size(), 5u);
  for (std::size_t i = 0; i < graphs.kept.size(); ++i) {
    const std::string path = (folder / (std::string(names[i]) + ".png")).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string reason;
    const WriteOutcome outcome = graphs.Graph(i).ExportAs(file, 211, reason);
    // Closing flushes the buffered bytes, so it has to come before the file's size is read below.
    std::fclose(file);
    // When the reason for a failed export mentions a module, the rest of the test is skipped,
    // including the views not yet exported. Other failures are reported and the loop goes on.
    if (outcome != WriteOutcome::kWritten && reason.find("module") != std::string::npos) GTEST_SKIP() << reason;
    EXPECT_EQ(outcome, WriteOutcome::kWritten) << names[i] << ": " << reason;
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << names[i];
  }
}

}  // namespace
