// Cascade and tiling of document windows in the MDI area: the rectangles
// for one to seven windows, worked by hand, and the Window menu commands
// moving the open windows on the recording window system (a maximised one
// restored first).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_arrangement.h"
#include "gui/framework/windowed_application.h"
#include "language/interpreter/run_state.h"
#include "platform/recording_window_system.h"

namespace {

using platform::Rect;
using Rects = std::vector<Rect>;

TEST(MdiArrangement, TileRects) {
  struct Case {
    int count;
    bool horizontal;
    Rects rects;
  };
  const std::vector<Case> cases = {
      {1, true, {{0, 0, 900, 600}}},
      {3, true, {{0, 0, 900, 200}, {0, 200, 900, 200}, {0, 400, 900, 200}}},
      {3, false, {{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}},
      // From four on, a grid: ceil(sqrt(4)) = 2 rows of two.
      {4, true, {{0, 0, 450, 300}, {450, 0, 450, 300}, {0, 300, 450, 300}, {450, 300, 450, 300}}},
      // Five: three bands holding 1, 2 and 2.
      {5, false,
       {{0, 0, 300, 600}, {300, 0, 300, 300}, {300, 300, 300, 300}, {600, 0, 300, 300}, {600, 300, 300, 300}}},
      {0, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(TileRects(c.count, 900, 600, c.horizontal), c.rects);
  }
  // Seven windows cover the area exactly, without overlap.
  const Rects seven = TileRects(7, 901, 599, true);
  long area = 0;
  for (const Rect& r : seven) area += static_cast<long>(r.width) * r.height;
  EXPECT_EQ(area, 901L * 599);
}

TEST(MdiArrangement, CascadeStepsByATitleBar) {
  const Rects rects = CascadeRects(3, 900, 600);
  EXPECT_EQ(rects, (Rects{{0, 0, 675, 450}, {24, 24, 675, 450}, {48, 48, 675, 450}}));
  // In a small area the steps start again at the top left.
  const Rects small = CascadeRects(4, 100, 100);
  // 75-pixel windows in 100 pixels: two steps fit.
  EXPECT_EQ(small, (Rects{{0, 0, 75, 75}, {24, 24, 75, 75}, {0, 0, 75, 75}, {24, 24, 75, 75}}));
}

class Plain : public EDocument {
 public:
  explicit Plain(WindowHost& host) : EWindow(host), EDocument(host) {}
};

class ArrangeTest : public testing::Test {
 protected:
  void SetUp() override {
    RunState().stopFlag.store(false);
    app_ = std::make_unique<EWindowedApplication>("Arrange");
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    system_.Resize(app_->Frame(), 1000, 700);
    for (int i = 0; i < 3; ++i) docs_.push_back(new Plain(*app_));
  }
  void TearDown() override { app_->Documents().CloseDocuments(nullptr, 0); }
  Rects Frames() {
    Rects out;
    for (Plain* d : docs_) out.push_back(system_.FrameRect(d->GetFrameWindow()));
    return out;
  }
  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::vector<Plain*> docs_;
};

TEST_F(ArrangeTest, ThreeWindowsInA900By600Client) {
  TileWindows(*app_, {0, 0, 900, 600}, false);
  EXPECT_EQ(Frames(), (Rects{{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}));
  TileWindows(*app_, {0, 0, 900, 600}, true);
  EXPECT_EQ(Frames(), (Rects{{0, 0, 900, 200}, {0, 200, 900, 200}, {0, 400, 900, 200}}));
}

TEST_F(ArrangeTest, WindowMenuCommandsUseTheMdiClientAndPassMinimisedWindowsBy) {
  const Rect client = system_.Get(app_->Frame()).children.at(platform::FrameChild::kMdiClient);
  ASSERT_EQ(app_->GetMDIClientRect(), client);
  system_.ShowWindow(docs_[1]->GetFrameWindow(), platform::ShowMode::kMinimize);
  const Rect kept = system_.FrameRect(docs_[1]->GetFrameWindow());
  EXPECT_EQ(app_->DoCommand(command::kTileVertical), 1);
  const Rects frames = Frames();
  EXPECT_EQ(frames[0], (Rect{0, 0, client.width / 2, client.height}));
  EXPECT_EQ(frames[1], kept);
  EXPECT_EQ(frames[2].x, client.width / 2);
  EXPECT_EQ(app_->DoCommand(command::kTileHorizontal), 1);
  EXPECT_EQ(Frames()[2].y, client.height / 2);
  EXPECT_EQ(app_->DoCommand(command::kCascade), 1);
  EXPECT_EQ(Frames()[2], (Rect{24, 24, client.width * 3 / 4, client.height * 3 / 4}));
}

// A window maximised before the tiling takes its tile and is maximised no
// longer, so that activating it later (a click into it) keeps the tiles.
TEST_F(ArrangeTest, TilingRestoresAMaximisedWindow) {
  const platform::WindowId first = docs_[0]->GetFrameWindow();
  system_.ShowWindow(first, platform::ShowMode::kMaximize);
  ASSERT_EQ(system_.Get(first).showMode, platform::ShowMode::kMaximize);
  TileWindows(*app_, {0, 0, 900, 600}, false);
  EXPECT_NE(system_.Get(first).showMode, platform::ShowMode::kMaximize);
  EXPECT_EQ(Frames(), (Rects{{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}));
  docs_[0]->Activate();
  system_.Dispatch(false);
  EXPECT_EQ(system_.FrameRect(first), (Rect{0, 0, 300, 600}));
}

}  // namespace
