#include "gui/graph/graph_document.h"

EGraphWindow::EGraphWindow(WindowHost& host, const std::string& title, double width, double height)
    : EWindow(host), EDocument(host) {
  SetTitleFromPathAndMarkMenus(title);
  if (width != 0 && height != 0) SizeClientInInches(width, height);
}

void EGraphWindow::TakeGraph(std::unique_ptr<GraphWindowContent> graph) { graph_ = std::move(graph); }
