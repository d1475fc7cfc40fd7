// The size series-list windows and series editors open at, on the
// recording window system: wide enough for the longest line (headings
// included) and tall enough for every line, within the frame's MDI area,
// never smaller than a window is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gui/data/data_document.h"
#include "gui/series_edit/ts_edit_document.h"
#include "platform/recording_window_system.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/gui/recording_app_test.h"

namespace {

using platform::Rect;

class SeriesList : public EDataDocument {
 public:
  explicit SeriesList(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Series");
  }
  // A quarterly series of four values named name, with the comment given.
  void Add(const std::string& name, const std::string& comment) {
    SeriesListEntry e;
    std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
    e.dates = calendartest::Quarterly(1990, 1);
    e.observations = 4;
    if (!comment.empty()) {
      e.commentCount = 1;
      std::snprintf(e.comment1, sizeof e.comment1, "%s", comment.c_str());
    }
    double* values = NewValueBuffer(4);
    for (int i = 0; i < 4; ++i) values[i] = i;
    InsertEntry(e, 0, 0, values);
  }
};

class SeriesEditor : public TSEditDocument {
 public:
  SeriesEditor(WindowHost& host, std::vector<double> values)
      : EWindow(host), EDocument(host), TSEditDocument(host), values_(std::move(values)) {}
  void LoadValues() override { std::copy(values_.begin(), values_.end(), Values()); }

 private:
  std::vector<double> values_;
};

class SeriesWindowSizeTest : public RecordingDocumentsTest {
 protected:
  // Activated as the windows are when opened; the frame's place before
  // the activation in *before.
  void Show(EDocument* d, Rect* before) {
    *before = system_.FrameRect(d->GetFrameWindow());
    d->Activate();
    system_.Dispatch(false);
  }
  SeriesList* List(int series, const std::string& comment, Rect* before) {
    auto* d = new SeriesList(*app_);
    for (int i = 1; i <= series; ++i) d->Add("S" + std::to_string(i), i == series ? comment : "");
    d->RefreshRows();
    Show(d, before);
    return d;
  }
  SeriesEditor* Editor(std::vector<double> values, const CalendarScheme& calendar, Rect* before) {
    auto* d = new SeriesEditor(*app_, values);
    d->SetSeries("GDP", calendar, static_cast<int>(values.size()));
    d->LoadSeries();
    Show(d, before);
    return d;
  }
  Rect Frame(EDocument* d) { return system_.FrameRect(d->GetFrameWindow()); }
  Rect Client(EDocument* d) { return system_.ClientRect(d->GetFrameWindow()); }
};

TEST_F(SeriesWindowSizeTest, AListShowsTheLongestCommentWholeAndEveryLine) {
  const std::string comment(60, 'c');
  Rect before;
  SeriesList* d = List(20, comment, &before);
  // The comment starts at the last column with half a gap either side.
  const TabStop& comments = d->Stop(d->TabStopCount() - 1);
  const int gap = d->GetFontMetrics().charWidth;
  EXPECT_EQ(Client(d).width, static_cast<int>(comments.start) + gap + d->TextWidth(comment));
  // The heading line and the twenty series, each on a line of its own.
  EXPECT_EQ(Client(d).height, d->GetTitleHeight() + 20 * d->GetRowHeight());
  EXPECT_GT(Frame(d).height, before.height);
  EXPECT_EQ(d->GetViewLength(), 20);
}

TEST_F(SeriesWindowSizeTest, ACommentLongerThanItsColumnWidensTheWindowOnlyToTheColumnsEnd) {
  Rect before;
  SeriesList* d = List(2, std::string(200, 'w'), &before);
  const TabStop& comments = d->Stop(d->TabStopCount() - 1);
  EXPECT_EQ(Client(d).width, static_cast<int>(comments.start + comments.width));
}

TEST_F(SeriesWindowSizeTest, ThousandsOfSeriesTakeTheWholeHeightOfTheMdiArea) {
  const Rect area = app_->GetMDIClientRect();
  Rect before;
  SeriesList* d = List(3000, "", &before);
  EXPECT_EQ(Frame(d).height, area.height);
  EXPECT_EQ(Frame(d).y, 0);
  EXPECT_LE(Frame(d).width, area.width);
}

TEST_F(SeriesWindowSizeTest, AnEditorShowsEveryRowOfValuesAndItsWholeHeader) {
  std::vector<double> values(120);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1000.25 * static_cast<double>(i);
  Rect before;
  SeriesEditor* d = Editor(values, calendartest::Quarterly(1990, 1), &before);
  ASSERT_EQ(d->ObservationsPerRow(), 4);
  // The edit line, the column titles and thirty rows of four quarters.
  EXPECT_EQ(Client(d).height, d->GetReservedHeight() + 31 * d->GetRowHeight());
  EXPECT_GT(Frame(d).height, before.height);
  // The four columns and the header beside the edit box both fit.
  ClientRect box;
  d->GetEditBoxRect(&box);
  const int columns = d->GetRowTitleWidth(0) + 4 * d->GetColumnWidth(0);
  const int header = box.right + 10 + d->TextWidth(d->HeaderText()) + d->CharWidth();
  EXPECT_EQ(Client(d).width, std::max(columns, header));
}

TEST_F(SeriesWindowSizeTest, AShortEditorKeepsTheSizeAWindowIsMadeAt) {
  Rect before;
  SeriesEditor* d = Editor({1, 2, 3}, calendartest::Undated(), &before);
  EXPECT_EQ(Frame(d), before);
}

}  // namespace
