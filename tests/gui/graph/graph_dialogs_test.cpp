// The small dialogs of graphs on the recording window system: the page
// list of printing, the quick graphs' labels with their fonts, and the
// graph types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/builder/quick_graph_titles.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "gui/graph/labels_dialog.h"
#include "gui/graph/types_dialog.h"
#include "gui/printer/print_page_dialog.h"
#include "graphics/printing/printer_job.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/graph_stream_decoder.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

// Both markers travel in the same int vector as the page numbers. The range marker stands between
// the two ends of a range, or straight before the end marker when the range is open, as in "1-".
constexpr int kPageRangeTo = EPrinterJob::kRangeTo, kPageListEnd = EPrinterJob::kListEnd;
using PageListFault = PrintPageDialogClass::ParseResult::Fault;

// Each row is parsed twice, once into a vector and once with a null one, which must report the
// same fault. A list that parses ends with the end marker; a faulty one keeps what was stored
// before the fault and gets no marker.
TEST(PageList, ListsRangesAndFaults) {
  struct Case {
    const char* text;
    std::vector<int> pages;  // what a list holds up to the fault
    PageListFault fault;
    std::size_t position;  // of the fault
  };
  // Blanks matter here. "3 -4" is still one range, but in "1-3 -4" the 3 already closes a range,
  // so the second minus is a fault at offset 4. That row has stored its 3, whereas "1-2-3" stops
  // at offset 3 with the 2 not yet stored.
  const Case cases[] = {
      {"1-3, 7", {1, kPageRangeTo, 3, 7, kPageListEnd}, PageListFault::kNone, 0},
      {"1-", {1, kPageRangeTo, kPageListEnd}, PageListFault::kNone, 0},
      {"", {kPageListEnd}, PageListFault::kNone, 0},
      {"3 -4", {3, kPageRangeTo, 4, kPageListEnd}, PageListFault::kNone, 0},
      {"2 5", {2, 5, kPageListEnd}, PageListFault::kNone, 0},
      {"1-3 , 7x", {1, kPageRangeTo, 3, 7, kPageListEnd}, PageListFault::kNone, 0},
      {",1", {}, PageListFault::kMisplacedComma, 0},
      {"1,,2", {1}, PageListFault::kMisplacedComma, 2},
      {"-1", {}, PageListFault::kMisplacedMinus, 0},
      {"1-2-3", {1, kPageRangeTo}, PageListFault::kMisplacedMinus, 3},
      {"1-3 -4", {1, kPageRangeTo, 3}, PageListFault::kMisplacedMinus, 4},
  };
  for (const Case& c : cases) {
    std::vector<int> pages;
    const auto result = PrintPageDialogClass::ParsePageList(c.text, &pages);
    EXPECT_EQ(result.fault, c.fault) << c.text;
    // Rows without a fault carry 0 only as a filler, so the position is compared just for the
    // faulty ones.
    if (c.fault != PageListFault::kNone) {
      EXPECT_EQ(result.position, c.position) << c.text;
    }
    EXPECT_EQ(pages, c.pages) << c.text;
    // Checking alone finds the same.
    EXPECT_EQ(PrintPageDialogClass::ParsePageList(c.text, nullptr).fault, c.fault) << c.text;
  }
}

// The quick graph and graph settings outlive a single test, so they are put back to their defaults
// on both sides of each one. Tests rely on this when they expect default fonts or types.
class GraphDialogsTest : public RecordingAppTest {
 protected:
  void SetUp() override {
    RecordingAppTest::SetUp();
    QuickGraphs() = QuickGraphSettings{};
    TheGraphSettings() = GraphSettings{};
  }
  void TearDown() override {
    QuickGraphs() = QuickGraphSettings{};
    TheGraphSettings() = GraphSettings{};
    RecordingAppTest::TearDown();
  }
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  // Gathers the texts of the recorded message boxes in the order they were shown, so a test can
  // compare the whole sequence.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(GraphDialogsTest, AFaultyPageListStaysOpenWithTheRestSelected) {
  // The 99 is a leftover that must be gone from the result, which shows that the dialog replaces
  // the caller's list and does not append to it.
  std::vector<int> pages{99};
  // The script is queued before the dialog runs, and its steps are carried out while
  // RunPrintPageDialog is waiting in its modal loop.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(PrintPageDialogClass::kPageList));
    for (const char* text : {"1-2-3", "4,,5"}) {
      // The fault raises a message box during PressEnter, so its answer has to be queued first.
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.Type(w, platform::DialogControlId(PrintPageDialogClass::kPageList), text);
      r.PressEnter(w);
      EXPECT_FALSE(r.Get(w).ended) << text;
      // The selection starts at the fault: offset 3 is the second minus of "1-2-3", offset 2 the
      // second comma of "4,,5". It runs to the end of the text.
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(PrintPageDialogClass::kPageList)).selStart, text[0] == '1' ? 3 : 2) << text;
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(PrintPageDialogClass::kPageList)).selEnd, static_cast<int>(std::string(text).size()))
          << text;
    }
    r.Type(w, platform::DialogControlId(PrintPageDialogClass::kPageList), "2-4, 9");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunPrintPageDialog(*app_, pages), 1);
  EXPECT_EQ(pages, (std::vector<int>{2, kPageRangeTo, 4, 9, kPageListEnd}));
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Misplaced -", "Misplaced ,"}));
  // All Pages ends the dialog at once with an empty list.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The 7 is typed only to show that All Pages ignores the field.
    r.Type(w, platform::DialogControlId(PrintPageDialogClass::kPageList), "7");
    r.Press(w, platform::DialogControlId(PrintPageDialogClass::kAllPages));
  });
  EXPECT_EQ(RunPrintPageDialog(*app_, pages), 1);
  EXPECT_EQ(pages, (std::vector<int>{kPageListEnd}));
}

TEST_F(GraphDialogsTest, LabelsTakeTheirTextsAndTheChosenFonts) {
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Labels");
    r.Type(w, platform::DialogControlId(LabelsDialogClass::kHeaderText), "Sales by Quarter");
    // Ten characters more than the label keeps: the stored text is expected to be cut to 80.
    r.Type(w, platform::DialogControlId(LabelsDialogClass::kLeftText), std::string(90, 'y'));
    // The answer must be waiting before the font button is pressed, because the font dialog opens
    // within that press.
    system_.Dialogs().Script(platform::FontDialogAnswer{false, {"DejaVu Sans", 9, 700, true}});
    r.Press(w, platform::DialogControlId(LabelsDialogClass::kHeaderFont));
    EXPECT_FALSE(r.Get(w).ended);
    r.PressEnter(w);
  });
  EXPECT_EQ(RunLabelsDialog(*app_), 1);
  // The font dialog started from the header's font: 24 points bold.
  ASSERT_EQ(system_.Dialogs().FontRequests().size(), 1u);
  EXPECT_EQ(system_.Dialogs().FontRequests()[0].font.points, 24);
  EXPECT_EQ(system_.Dialogs().FontRequests()[0].font.weight, 700);
  const GraphFontSpec header(TheGraphSettings()[GraphSettings::kHeaderFont]);
  EXPECT_EQ(header.Size(), 9);
  // Comparing with the whole mask demands both bits; a plain non-zero test would pass with just
  // one of them.
  EXPECT_EQ(header.Get() & 0x300, 0x300);  // bits 8 and 9
  EXPECT_EQ(header.FaceIndex(), FindOrAddFontFace("DejaVu Sans"));
  EXPECT_EQ(GetFontFaceName(header.Get()), "DejaVu Sans");
  EXPECT_EQ(QuickGraphs().header, "Sales by Quarter");
  EXPECT_EQ(QuickGraphs().left, std::string(80, 'y'));
  // The next quick graph carries the texts, the header in its new font.
  GraphBuilder builder(0, 0);
  builder.WriteHeader(0, 0);
  WriteQuickGraphTitles(builder);
  const auto graph = testsupport::DecodeGraphStream({builder.Bytes().begin(), builder.Bytes().end()});
  std::string records;
  for (const auto& record : graph.records) records += record.Text() + "\n";
  EXPECT_NE(records.find("Sales by Quarter"), std::string::npos) << records;
  EXPECT_NE(records.find(std::string(80, 'y')), std::string::npos) << records;
  // No subheader was typed, and an empty label must not leave a record in the graph.
  EXPECT_EQ(records.find("SUBHEADER"), std::string::npos) << records;
}

// The font dialog is accepted here, but Escape in the outer dialog must still discard that font
// along with the typed text.
TEST_F(GraphDialogsTest, CancelledLabelsChangeNothing) {
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(LabelsDialogClass::kBottomText), "Years");
    system_.Dialogs().Script(platform::FontDialogAnswer{false, {"DejaVu Serif", 30, 400, false}});
    r.Press(w, platform::DialogControlId(LabelsDialogClass::kBottomFont));
    r.PressEscape(w);
  });
  EXPECT_EQ(RunLabelsDialog(*app_), 0);
  EXPECT_EQ(QuickGraphs().bottom, "");
  EXPECT_EQ(TheGraphSettings()[GraphSettings::kHorizontalTitleFont], GraphSettings{}[GraphSettings::kHorizontalTitleFont]);
}

TEST_F(GraphDialogsTest, TypesAreChosenOnePerGroup) {
  using Types = TypesDialogClass;
  // Control ids in a group run in the order of the stored values, so offset 5 from the first one
  // is read back as timeSeriesType 5.
  constexpr int kHighLowClose = Types::kFirstTimeSeriesType + 5;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Graph Types");
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Types::kFirstTimeSeriesType)).checked);  // Line
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Types::kFirstScatterType)).checked);  // Dots
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Types::kFirstRepresentation + 1)).checked);  // Colors
    r.Press(w, platform::DialogControlId(Types::kFirstTimeSeriesType + 2));  // Bar
    r.Press(w, platform::DialogControlId(kHighLowClose));
    r.Press(w, platform::DialogControlId(Types::kFirstScatterType + 2));  // Connected
    r.Press(w, platform::DialogControlId(Types::kFirstRepresentation));  // Patterns
    // Covers the ids from the first time-series type up to, but not including, the scatter group.
    // Bar was pressed first and must have been cleared by the later press.
    for (int n = Types::kFirstTimeSeriesType; n < Types::kScatterGroup; ++n)
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(n)).checked, n == kHighLowClose) << n;
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Types::kFirstRepresentation + 1)).checked);
    r.PressEnter(w);
  });
  EXPECT_EQ(RunTypesDialog(*app_), 1);
  EXPECT_EQ(QuickGraphs().timeSeriesType, 5);
  EXPECT_EQ(QuickGraphs().scatterType, 2);
  // Patterns is offset 0 in its group and Colors offset 1, so the choice is stored as 0.
  EXPECT_EQ(TheGraphSettings()[GraphSettings::kColor], 0);
}

}  // namespace
