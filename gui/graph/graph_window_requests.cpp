#include "gui/graph/graph_window_requests.h"

#include "gui/framework/document_manager.h"
#include "gui/framework/window_host.h"
#include "gui/graph/graph_document.h"
#include "platform/gui_calls.h"

int GraphWindowsBuilt::Open(WindowHost& host, const std::string& title, double width, double height) {
  int number = 0;
  platform::GuiCalls::Instance().Call([&] {
    if (reuse_ && *reuse_ && shown_ && host.Documents().IsRegistered(shown_)) {
      // The old picture goes now; the window takes the new graph's title
      // and size.
      shown_->TakeGraph(nullptr);
      shown_->SetTitleFromPathAndMarkMenus(title);
      if (width != 0 && height != 0) shown_->SizeClientInInches(width, height);
      number = shownNumber_;
      building_[number] = shown_;
      return;
    }
    number = ++lastNumber_;
    building_[number] = new EGraphWindow(host, title, width, height);
  });
  return number;
}

void GraphWindowsBuilt::Finish(WindowHost& host, int window, std::unique_ptr<GraphWindowContent> content) {
  platform::GuiCalls::Instance().Call([&] {
    const auto found = building_.find(window);
    if (found == building_.end()) return;
    EGraphWindow* graphWindow = found->second;
    building_.erase(found);
    if (!host.Documents().IsRegistered(graphWindow)) return;
    if (!content) {
      graphWindow->Close();
      return;
    }
    graphWindow->TakeGraph(std::move(content));
    graphWindow->Activate();
    shown_ = graphWindow;
    shownNumber_ = window;
  });
}
