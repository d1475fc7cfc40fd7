#pragma once
// The graph window: the document a graphics instruction's graph is shown
// in. It is made, titled and sized when the graph begins and takes the
// graph's picture holder when the graph is finished. It does not draw the
// picture yet: the window shows an empty client area until the screen
// player is attached.
#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "gui/document.h"

class EGraphWindow : public virtual EDocument {
 public:
  // Titled; with both sizes nonzero its client area is width by height
  // inches.
  EGraphWindow(WindowHost& host, const std::string& title, double width, double height);

  // The finished graph; the window keeps it from now on.
  void TakeGraph(std::unique_ptr<GraphWindowContent> graph);
  const GraphWindowContent* Graph() const { return graph_.get(); }

 private:
  std::unique_ptr<GraphWindowContent> graph_;
};
