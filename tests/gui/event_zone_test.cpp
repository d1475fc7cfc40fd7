// The window parts on the recording window system: the readiness
// protocol, deferred invalidation, the focus box's redraw, the display's
// cell text, frames, scrolls and tab stops, and the cursor word.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/event_handler.h"
#include "core/text/tab_stops.h"
#include "platform/recording_window_system.h"

namespace {

using platform::ColourRole;
using platform::EventKind;
using platform::RecordingWindowSystem;

// A part as a document would hold it: zone and display over one window,
// a focus box the test places, and a paint that records what it saw.
class TestPart : public EEventHandler {
 public:
  void Initialize() override { ++initializations; }
  void Redraw() override { ++paints; }
  // When there is no box the caller's rectangle is left as it was, so only the result says whether
  // it may be read.
  bool GetFocusBox(ClientRect* box) override {
    if (!hasBox) return false;
    *box = focus;
    return true;
  }
  int initializations = 0, paints = 0;
  bool hasBox = false;
  ClientRect focus;
};

// Paints through the part only when its zone is ready, as documents do.
class PaintHandler : public platform::WindowHandler {
 public:
  long Handle(platform::WindowId, const platform::WindowEvent& event) override {
    // The fixture creates its windows before it sets the part, so an event arriving during
    // creation has to find a null part and stop here.
    if (event.kind != EventKind::kPaint || !part) return 0;
    // The event's rectangle is in client order, while the part keeps its update rectangle in zone
    // order.
    part->SetUpdateRect(part->ClientRectToZone(FromLayerRect(event.rect)));
    // The painter belongs to this one event, so EndPaintDC below has to take it away again before
    // the handler returns.
    part->UsePaintDC(event.painter);
    if (part->IsReady()) part->Redraw();
    if (draw) draw(*part);
    part->EndPaintDC();
    return 0;
  }
  TestPart* part = nullptr;
  std::function<void(TestPart&)> draw;
};

class PartsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Frame and document window share one handler, so a paint of either would reach the same part.
    const platform::WindowId frame = system_.CreateFrame("Parts", &handler_);
    window_ = system_.CreateDocumentWindow(frame, &handler_);
    handler_.part = &part_;
    const WindowRef ref{&system_, window_};
    part_.SetWindows(ref, ref);
    part_.SetDisplayWindow(ref);
    // Creating the windows leaves calls of its own in the record; clearing them lets each test
    // compare against exactly what it caused.
    system_.ClearCalls();
  }
  std::string W() const { return std::to_string(window_); }
  // Reading also clears, so a bare Calls() in a test serves to throw away what has been recorded
  // so far.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls = system_.Calls();
    system_.ClearCalls();
    return calls;
  }
  // Width of a text in the table font, from the layer's own measurer.
  double Width(const std::string& text) {
    return system_.Measurer().Measure(part_.TableFont(), text).width;
  }

  // Declared first and so destroyed last: the part, which refers to the window system, is gone
  // before it.
  RecordingWindowSystem system_;
  PaintHandler handler_;
  TestPart part_;
  platform::WindowId window_ = 0;
};

using Strings = std::vector<std::string>;

TEST_F(PartsTest, SizedBeforeCreatedInitializesOnceWhenCreatedArrives) {
  part_.MarkSized();
  EXPECT_EQ(part_.initializations, 0);
  EXPECT_EQ(Calls(), Strings{});
  // Goes to the window system directly, so that a paint really arrives while the part is not ready
  // and the gate in PaintHandler is what stops it.
  system_.Invalidate(window_, nullptr);
  system_.PaintPending(window_);
  EXPECT_EQ(part_.paints, 0) << "nothing paints before the zone is created";
  Calls();

  part_.MarkCreated();
  EXPECT_EQ(part_.initializations, 1);
  EXPECT_EQ(part_.ReadinessBits(), 7);
  // Becoming ready asks for one repaint of the whole window, which makes up for the paint that was
  // passed over above.
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " all"});
  system_.PaintPending(window_);
  EXPECT_EQ(part_.paints, 1);
  Calls();

  part_.MarkCreated();
  part_.MarkSized();
  EXPECT_EQ(part_.initializations, 1);
  EXPECT_EQ(Calls(), Strings{}) << "a second mark does nothing";
}

TEST_F(PartsTest, HeldReadinessInitializesWithoutRepaint) {
  // Both marks fall inside the hold, and in the opposite order to the test above. The part is
  // initialized once all the same, but the repaint is left out, so whoever holds has to ask for it
  // afterwards.
  part_.BeginPaintHold();
  part_.MarkCreated();
  part_.MarkSized();
  part_.EndPaintHold();
  EXPECT_EQ(part_.initializations, 1);
  EXPECT_EQ(Calls(), Strings{});
  part_.RepaintIfCreated();
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " all"});
}

TEST_F(PartsTest, DeferredInvalidationAppearsAtItsEnd) {
  part_.BeginDeferredInvalidation();
  part_.EndDeferredInvalidation();
  EXPECT_EQ(Calls(), Strings{}) << "an empty region invalidates nothing";

  part_.BeginDeferredInvalidation();
  part_.InvalidateRegion({{0, 0, 50, 16}});
  // Moving a rectangle 160 high up by 16 uncovers a strip at its foot: top 160 - 16 = 144, height
  // 16. That strip is invalidated at once, although the deferral is still open.
  part_.InvalidateScrolled({0, 0, 100, 160}, 0, -16);  // the display's own strip goes straight through
  const Strings scrolled = Calls();
  // A fatal check, because the two lines below index into the list.
  ASSERT_EQ(scrolled.size(), 2u);
  EXPECT_EQ(scrolled[0], "Scroll " + W() + " 0,0,100,160 0,-16");
  EXPECT_EQ(scrolled[1], "Invalidate " + W() + " 0,144,100,16");
  // The second rectangle is empty and leaves no call behind when the region is sent.
  part_.InvalidateRegion({{0, 16, 50, 16}, {0, 0, 0, 0}});
  EXPECT_EQ(Calls(), Strings{});
  part_.EndDeferredInvalidation();
  // The rectangles touch but are not merged; they come out one by one in the order they were
  // added.
  EXPECT_EQ(Calls(), (Strings{"Invalidate " + W() + " 0,0,50,16", "Invalidate " + W() + " 0,16,50,16"}));
  part_.InvalidateRegion({{1, 2, 3, 4}});
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " 1,2,3,4"});
}

TEST_F(PartsTest, RedrawFocusBoxInvalidatesWhereTheBoxWasAndIs) {
  part_.hasBox = true;
  // This is left, top, right, bottom, while the recorded calls give left, top, width, height. The
  // box from 16 to 32 therefore reads as 0,16,100,16.
  part_.focus = {0, 16, 100, 32};
  part_.RedrawFocusBox(0);
  EXPECT_EQ(Calls(), Strings{}) << "no request, not forced: nothing";

  part_.RedrawFocusBox(1);
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " 0,16,100,16"});
  EXPECT_TRUE(part_.FocusBoxShown());
  EXPECT_EQ(part_.FocusBox(), (ZoneRect{16, 0, 32, 100})) << "stored in zone order";

  part_.focus = {0, 48, 100, 64};
  // The part still holds the old box at this point, which is how the redraw can invalidate the
  // place the box has left as well as the new one.
  part_.RequestFocusRedraw();
  part_.RedrawFocusBox(0);
  EXPECT_EQ(Calls(), (Strings{"Invalidate " + W() + " 0,16,100,16", "Invalidate " + W() + " 0,48,100,16"}))
      << "a moved box invalidates both";

  part_.SetFocusState(1);  // a change of state asks for a redraw
  part_.RedrawFocusBox(0);
  // The box has not moved, so old and new place are the same and one call covers both.
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " 0,48,100,16"});

  part_.RequestFocusHide();
  part_.RedrawFocusBox(0);
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " 0,48,100,16"});
  EXPECT_FALSE(part_.FocusBoxShown()) << "-1 erases the old box and shows none";
  // The redraw uses the request up, so a further unforced call would have nothing to do.
  EXPECT_EQ(part_.FocusRedrawRequest(), 0);

  part_.hasBox = false;
  // Forcing does not help when no box was shown and the part gives none: there is nothing to erase
  // and nothing to draw.
  part_.RedrawFocusBox(1);
  EXPECT_EQ(Calls(), Strings{});
}

TEST_F(PartsTest, DrawCellTextAlignsOnThePointAndMarksPointlessCellsRight) {
  part_.MarkCreated();
  part_.MarkSized();
  // The three numbers are the alignment, the places kept after the point, and the borders. Each
  // cell gets its own format because drawing may write to it.
  CellFormat decimal{5, 2, 0};
  CellFormat whole{5, 2, 0};
  handler_.draw = [&](TestPart& p) {
    // The first number is the scroll offset and the second the cell's state. Of the two
    // rectangles, the text is placed in the first and the background fills the second, which is
    // two pixels wider on either side.
    p.DrawCellText({0, 0, &decimal, "12.5", {10, 20, 110, 36}, {8, 20, 112, 36}});
    p.DrawCellText({3, 2, &whole, "17", {10, 40, 110, 56}, {8, 40, 112, 56}});
  };
  // This clears only the record of calls. The repaint asked for when the part became ready is
  // still pending, and PaintPending below carries it out.
  Calls();
  const std::vector<RecordedDrawing> drawn = system_.PaintPending(window_);
  std::vector<RecordedDrawing> texts, fills;
  for (const RecordedDrawing& d : drawn) {
    if (d.kind == RecordedDrawing::kText) texts.push_back(d);
    if (d.kind == RecordedDrawing::kFillRectangle) fills.push_back(d);
  }
  ASSERT_EQ(texts.size(), 2u);
  // The point's left edge stands two widths of "0" left of the right edge.
  EXPECT_NEAR(texts[0].points[0].x + Width("12"), 110 - 2 * Width("0"), 1.0);
  EXPECT_EQ(texts[0].points[0].y, 20);
  EXPECT_EQ(texts[0].font.face, "Verdana");
  EXPECT_EQ(texts[0].pen.colour, system_.SystemColour(ColourRole::kWindowText));
  // The text has a point, so its format keeps alignment 5; the cell without one is turned to 1
  // below.
  EXPECT_EQ(decimal.alignment, 5);
  // No point: right-aligned (less the scroll offset), and the format now says so.
  EXPECT_NEAR(texts[1].points[0].x, 110 - Width("17") - 3, 1.0);
  EXPECT_EQ(whole.alignment, 1);
  EXPECT_EQ(texts[1].pen.colour, system_.SystemColour(ColourRole::kHighlightText));
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].brush.colour, system_.SystemColour(ColourRole::kWindow));
  EXPECT_EQ(fills[1].brush.colour, system_.SystemColour(ColourRole::kHighlight));
  EXPECT_EQ(fills[1].points[0].x, 8) << "the background covers the cell";
  EXPECT_EQ(fills[1].points[1].x, 112);
}

TEST_F(PartsTest, CellColoursAlignmentsAndBorders) {
  part_.MarkCreated();
  part_.MarkSized();
  struct Case {
    int state, alignment, borders;
    ColourRole background, text;
    double x;  // expected text x as a function of the width below
  };
  const double w = Width("ab");
  // The text rectangle runs from 10 to 110. Alignment 2 halves the room left over, 10 + (100 - w)
  // / 2, alignment 1 ends the text at 110, and alignments 0 and 3 both start it at 10.
  const std::vector<Case> cases = {
      {0, 0, 0, ColourRole::kWindow, ColourRole::kWindowText, 10},
      {1, 2, 0, ColourRole::kButtonFace, ColourRole::kButtonText, 10 + (100 - w) / 2},
      {2, 1, 0, ColourRole::kHighlight, ColourRole::kHighlightText, 110 - w},
      {7, 3, 15, ColourRole::kWindow, ColourRole::kMid, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    CellFormat format{c.alignment, 0, c.borders};
    // The format is captured by reference, so the paint has to happen within this turn of the
    // loop.
    handler_.draw = [&](TestPart& p) { p.DrawCellText({0, c.state, &format, "ab", {10, 0, 110, 16}, {10, 0, 110, 16}}); };
    // Only the first case could count on the repaint from becoming ready; asking here gives each
    // case a paint of its own.
    part_.InvalidateAll();
    std::vector<RecordedDrawing> drawn = system_.PaintPending(window_);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, RecordedDrawing::kFillRectangle);
    EXPECT_EQ(drawn[0].brush.colour, system_.SystemColour(c.background));
    EXPECT_EQ(drawn[1].kind, RecordedDrawing::kText);
    EXPECT_EQ(drawn[1].pen.colour, system_.SystemColour(c.text));
    EXPECT_NEAR(drawn[1].points[0].x, c.x, 1.0);
    if (c.borders) {
      ASSERT_EQ(drawn.size(), 3u);
      ASSERT_EQ(drawn[2].kind, RecordedDrawing::kStroke);
      // Left, right, top and bottom edges, each inside the cell.
      const std::vector<PainterPoint>& p = drawn[2].points;
      // All four borders go into one stroke, as four lines of two points each.
      ASSERT_EQ(p.size(), 8u);
      // The cell's right and bottom, 110 and 16, are the first pixels outside it, so the lines lie
      // at 109 and 15.
      EXPECT_EQ(std::vector<double>({p[0].x, p[1].x, p[2].x, p[3].x}), std::vector<double>({10, 10, 109, 109}));
      EXPECT_EQ(std::vector<double>({p[4].y, p[5].y, p[6].y, p[7].y}), std::vector<double>({0, 0, 15, 15}));
    } else {
      EXPECT_EQ(drawn.size(), 2u);
    }
  }
}

TEST_F(PartsTest, NothingDrawsOutsideAPaint) {
  CellFormat format{5, 2, 0};
  part_.DrawCellText({0, 0, &format, "7", {0, 0, 50, 16}, {0, 0, 50, 16}});
  part_.InvertFrame(0, 0, 10, 10);
  // No paint is under way, so there is nothing to draw on and the answer is null. The ReleaseDC
  // that follows must not take the nesting count below 0.
  EXPECT_EQ(part_.AcquireDC(), nullptr);
  part_.ReleaseDC();
  EXPECT_EQ(format.alignment, 1) << "the layout still happens";
  EXPECT_EQ(part_.DCNesting(), 0);
}

TEST_F(PartsTest, InvertFrameShowsTheHighlightAlongTheEdges) {
  part_.MarkCreated();
  part_.MarkSized();
  handler_.draw = [](TestPart& p) {
    p.SetClip(0, 0, 60, 40);
    p.InvertFrame(10, 10, 50, 30);
    p.ClearClip();
    p.ClearClip();  // a second clear finds nothing selected
  };
  const std::vector<RecordedDrawing> drawn = system_.PaintPending(window_);
  // The clip, four edges and a single clear make six; the second ClearClip leaves no record.
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[0].kind, RecordedDrawing::kClip);
  EXPECT_EQ(drawn[5].kind, RecordedDrawing::kClearClip);
  // The four edges cover exactly the one-pixel frame: 2*40 + 2*18 pixels.
  double area = 0;
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(drawn[i].kind, RecordedDrawing::kFillRectangle);
    EXPECT_EQ(drawn[i].brush.colour, system_.SystemColour(ColourRole::kHighlight));
    // Adding up areas shows overlaps. The frame is 40 by 20, so the upright edges must be 18 high;
    // at 20 they would cover the corners twice and the sum would be 120 instead of 116.
    area += (drawn[i].points[1].x - drawn[i].points[0].x) * (drawn[i].points[1].y - drawn[i].points[0].y);
  }
  EXPECT_EQ(area, 2 * 40 + 2 * 18);
}

TEST_F(PartsTest, FocusRectangleIsADottedFrameInsideTheRectangle) {
  part_.MarkCreated();
  part_.MarkSized();
  handler_.draw = [](TestPart& p) { p.DrawFocusRectangle({0, 16, 100, 32}); };
  const std::vector<RecordedDrawing> drawn = system_.PaintPending(window_);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, RecordedDrawing::kStrokeRectangle);
  EXPECT_FALSE(drawn[0].pen.dashes.empty());
  EXPECT_EQ(drawn[0].points[0].x, 0);
  EXPECT_EQ(drawn[0].points[0].y, 16);
  // The far edges are drawn one pixel in, at 99 and 31, because 100 and 32 already belong to the
  // neighbouring cells.
  EXPECT_EQ(drawn[0].points[1].x, 99);
  EXPECT_EQ(drawn[0].points[1].y, 31);
}

TEST_F(PartsTest, FontMetricsComeFromTheLayersMeasurer) {
  const DisplayFontMetrics m = part_.GetFontMetrics();
  const PainterFont font = part_.TableFont();
  EXPECT_EQ(font.face, "Verdana");
  // Nine points at 72 to the inch: with 96 pixels to the inch this comes to 12 pixels.
  EXPECT_DOUBLE_EQ(font.pixelSize, 9.0 * system_.PixelsPerInch() / 72);
  const int average = static_cast<int>(std::lround(Width("x")));
  const int widest = static_cast<int>(std::lround(Width("W")));
  // The mean of a narrow and a wide letter, with a half rounded up: widths 6 and 11 give (6 + 11 +
  // 1) / 2 = 9.
  EXPECT_EQ(m.charWidth, (average + widest + 1) / 2);
  EXPECT_EQ(m.lineHeight, static_cast<int>(std::lround(system_.Measurer().Measure(font, "X").height)));
  // The whole run is measured and rounded once. If a digit were 6.4 wide, twenty would give 128,
  // while twenty rounded widths would give only 120.
  EXPECT_EQ(part_.RepeatedCharWidth(20, '0'), static_cast<int>(std::lround(Width(std::string(20, '0')))));
  EXPECT_EQ(part_.RepeatedCharWidth(0, '0'), 0);
  EXPECT_TRUE(part_.SelectTableFont());
  // Selecting answers true only when it changes something. Releases are not counted either: one
  // too many does no harm, and the next select starts afresh.
  EXPECT_FALSE(part_.SelectTableFont());
  part_.ReleaseTableFont();
  part_.ReleaseTableFont();
  EXPECT_TRUE(part_.SelectTableFont());
  part_.ReleaseTableFont();
}

TEST_F(PartsTest, ZoneConversionsReorderAndZoneRectReadsTheClient) {
  // Zone order is top, left, bottom, right and client order left, top, right, bottom, so
  // converting swaps the members of each pair, and doing it twice gives back the original.
  EXPECT_EQ(part_.ZoneRectToClient({1, 2, 3, 4}), (ClientRect{2, 1, 4, 3}));
  EXPECT_EQ(part_.ClientRectToZone({2, 1, 4, 3}), (ZoneRect{1, 2, 3, 4}));
  const platform::Rect client = system_.ClientRect(window_);
  // The height comes before the width, since bottom precedes right in zone order.
  EXPECT_EQ(part_.GetZoneRect(), (ZoneRect{0, 0, client.height, client.width}));
  part_.InvalidateZoneRect(16, 0, 32, 100);
  part_.ValidateZoneRect(16, 0, 32, 100);
  EXPECT_EQ(Calls(), (Strings{"Invalidate " + W() + " 0,16,100,16", "Validate " + W() + " 0,16,100,16"}));
  part_.TakeFocus();
  EXPECT_EQ(system_.FocusWindow(), window_);
}

TEST_F(PartsTest, ScrollWithoutMoveAnswersTheWholeRectangle) {
  // With no distance to move, the whole rectangle comes back as needing a repaint and the window
  // system is not called at all.
  EXPECT_EQ(part_.ScrollRegion({0, 0, 100, 50}, 0, 0), (Region{{0, 0, 100, 50}}));
  EXPECT_EQ(Calls(), Strings{});
  // Moving 8 to the left uncovers the right-hand strip, which begins at 100 - 8 = 92.
  EXPECT_EQ(part_.ScrollRegion({0, 0, 100, 50}, -8, 0), (Region{{92, 0, 8, 50}}));
  EXPECT_EQ(part_.ScrollRegion({0, 0, 100, 50}, 0, 80), (Region{{0, 0, 100, 50}})) << "a move past the rectangle";
}

class WidthTabStops : public ETabStops {
 public:
  // Supplies the widths for the layout: 7.5 for each unit of length in kind 1 and 4.25 in any
  // other. The fractions make it visible where positions are cut to whole pixels.
  double ColumnOffset(int kind, int length) override { return kind == 1 ? 7.5 * length : 4.25 * length; }
};

TEST(TabStops, LayOutLeftToRightAndAnswerTheirAlignment) {
  WidthTabStops stops;
  // The arguments are length, alignment and kind. The three stops are 4 * 7.5 = 30, 2 * 4.25 = 8.5
  // and 10 * 7.5 = 75 wide, each starting where the one before ends.
  stops.AddTabStop(4, 1, 1);
  stops.AddTabStop(2, 5, 0);
  stops.AddTabStop(10, 0, 1);
  EXPECT_DOUBLE_EQ(stops.LayoutTabStops(), 30 + 8.5 + 75);
  int left = 9, right = 9;
  // Stops are counted from 0, so this is the second one, from 30 to 38.5, and the answer is its
  // alignment.
  EXPECT_EQ(stops.GetTabStop(1, left, right), 5);
  EXPECT_EQ(left, 30);
  EXPECT_EQ(right, 38);  // 38.5 truncated
  EXPECT_EQ(stops.GetTabStop(2, left, right), 0);
  EXPECT_EQ(left, 38);
  // The running position keeps its fraction: 38.5 + 75 is 113.5, cut to 113 only when handed out.
  EXPECT_EQ(right, 113);
  EXPECT_EQ(stops.GetTabStop(3, left, right), ETabStops::kNoTabStop);
  EXPECT_EQ(left, 38);  // untouched past the last
  // The base class gives its columns no width, so a length of 5 lays out to 0 until a derived
  // class overrides ColumnOffset.
  ETabStops plain;
  plain.AddTabStop(5, 0, 0);
  EXPECT_DOUBLE_EQ(plain.LayoutTabStops(), 0.0);
}

TEST(CursorShape, KindsMapToTheLayersShapes) {
  RecordingWindowSystem system;
  // Kind 0 comes last, after three other shapes, so the arrow has to be set again and cannot just
  // be left from the start.
  const std::vector<std::pair<int, platform::CursorShape>> cases = {
      {1, platform::CursorShape::kWait},
      {2, platform::CursorShape::kNoDrop},
      {3, platform::CursorShape::kDropFiles},
      {0, platform::CursorShape::kArrow},
  };
  for (const auto& [kind, shape] : cases) {
    SetCursorShape(&system, kind);
    EXPECT_EQ(system.Cursor(), shape);
    // The kind is read back without naming a window system: it is kept apart from the shape, so
    // both have to be checked.
    EXPECT_EQ(CursorShapeKind(), kind);
  }
}

}  // namespace
