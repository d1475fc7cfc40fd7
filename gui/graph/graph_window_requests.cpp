#include "gui/graph/graph_window_requests.h"

#include "gui/framework/document_manager.h"
#include "gui/framework/window_host.h"
#include "gui/graph/graph_document.h"
#include "platform/gui_calls.h"

namespace {

// The graph window of the frame while it is open: frame ids are never
// given twice, so a window closed meanwhile is found as none, never as
// another window made where it was.
EGraphWindow* GraphWindowOfFrame(WindowHost& host, platform::WindowId frame) {
  return dynamic_cast<EGraphWindow*>(host.Documents().FindByWindow(frame));
}

}  // namespace

int GraphWindowsBuilt::Open(WindowHost& host, const std::string& title, double width, double height) {
  int number = 0;
  platform::GuiCalls::Instance().Call([&] {
    EGraphWindow* shown = reuse_ && *reuse_ ? GraphWindowOfFrame(host, shown_) : nullptr;
    if (shown) {
      // The old picture goes now; the window takes the new graph's title
      // and size.
      shown->TakeGraph(nullptr);
      shown->SetTitleFromPathAndMarkMenus(title);
      if (width != 0 && height != 0) shown->SizeClientInInches(width, height);
      number = shownNumber_;
      building_[number] = shown_;
      return;
    }
    number = ++lastNumber_;
    building_[number] = (new EGraphWindow(host, title, width, height))->GetFrameWindow();
  });
  return number;
}

void GraphWindowsBuilt::Finish(WindowHost& host, int window, std::unique_ptr<GraphWindowContent> content) {
  platform::GuiCalls::Instance().Call([&] {
    const auto found = building_.find(window);
    if (found == building_.end()) return;
    EGraphWindow* graphWindow = GraphWindowOfFrame(host, found->second);
    building_.erase(found);
    if (!graphWindow) return;
    if (!content) {
      graphWindow->Close();
      return;
    }
    graphWindow->TakeGraph(std::move(content));
    graphWindow->Activate();
    shown_ = graphWindow->GetFrameWindow();
    shownNumber_ = window;
  });
}
