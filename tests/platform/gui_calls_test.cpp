// The GUI thread's queue of posted work: what was posted for one window
// system never runs on the next, whose windows may reuse the ids.
#include "platform/gui_calls.h"

#include <gtest/gtest.h>

#include "platform/recording_window_system.h"

namespace {

using platform::GuiCalls;
using platform::RecordingWindowSystem;

TEST(GuiCallsQueue, PostsForAWindowSystemThatWentAreDropped) {
  RecordingWindowSystem first, second;
  GuiCalls& calls = GuiCalls::Instance();
  calls.Attach(&first);
  const platform::WindowId frame = first.CreateFrame("First", nullptr);
  int ran = 0;
  calls.PostToWindow(frame, [&] { ++ran; });
  calls.Post([&] { ++ran; });
  // Detached and the next system attached: its frame has the same id.
  calls.Attach(nullptr);
  calls.Attach(&second);
  ASSERT_EQ(second.CreateFrame("Second", nullptr), frame);
  second.Dispatch(false);
  EXPECT_EQ(ran, 0);
  // Posts for the system attached still run.
  calls.PostToWindow(frame, [&] { ++ran; });
  second.Dispatch(false);
  EXPECT_EQ(ran, 1);
  calls.Attach(nullptr);
}

}  // namespace
