// Work handed to the GUI thread: posts made for a window system that goes
// never run on the next one.
#include "platform/gui_calls.h"

#include <gtest/gtest.h>

#include "platform/recording_window_system.h"

namespace {

TEST(GuiCallsDetach, PostsForAWindowSystemThatWentAreDropped) {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  int ran = 0;
  {
    platform::RecordingWindowSystem first;
    calls.Attach(&first);
    calls.Post([&] { ++ran; });
    calls.Attach(nullptr);
  }
  platform::RecordingWindowSystem second;
  calls.Attach(&second);
  calls.RunPending();
  EXPECT_EQ(ran, 0);
  calls.Post([&] { ++ran; });
  calls.RunPending();
  EXPECT_EQ(ran, 1);
  calls.Attach(nullptr);
}

}  // namespace
