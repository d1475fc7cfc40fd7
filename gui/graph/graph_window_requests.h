#pragma once
// A window-requests mixin: graph windows are made on the GUI thread, the
// asking thread waiting for them, and take their graph once it is built.
#include <map>
#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "platform/window_system.h"

class WindowHost;

// The graph windows by number while their graph is built.
class GraphWindowsBuilt {
 public:
  int Open(WindowHost& host, const std::string& title, double width, double height);
  void Finish(WindowHost& host, int window, std::unique_ptr<GraphWindowContent> content);
  void ReuseWhile(const int* preference) { reuse_ = preference; }

 private:
  // Windows are held by their frames: one the person closed meanwhile has
  // no document any more.
  std::map<int, platform::WindowId> building_;
  int lastNumber_ = 0;
  const int* reuse_ = nullptr;
  // The frame of the last window given a graph, with its number.
  platform::WindowId shown_ = platform::kNoWindow;
  int shownNumber_ = 0;
};

template <class Base>
class GraphWindowRequests : public Base {
 public:
  using Base::Base;

  int OpenGraphWindow(const std::string& title, double width, double height) override {
    return graphs_.Open(this->Host(), title, width, height);
  }
  void FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) override {
    graphs_.Finish(this->Host(), window, std::move(content));
  }
  // While the preference (the settings' ONEGRAPH) is nonzero, a new graph
  // is drawn in the last graph window still open instead of a new one.
  void ReuseGraphWindowsWhile(const int* preference) { graphs_.ReuseWhile(preference); }

 private:
  GraphWindowsBuilt graphs_;
};
