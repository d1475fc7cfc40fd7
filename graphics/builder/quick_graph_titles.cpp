/*
 * Passes the quick-graph texts to the graph builder, turning each empty one into a null pointer,
 * which the builder's title writers skip.
 */
#include "graphics/builder/quick_graph_titles.h"

#include <string>

#include "graphics/builder/graph_builder.h"
#include "graphics/settings/quick_graph_settings.h"

namespace {

constexpr int kQuickTitleSides = 1;

// The pointer is into the string passed in, so it holds only while that text is unchanged.
const char* QuickTitleText(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

void WriteQuickGraphTitles(GraphBuilder& builder) {
  const QuickGraphSettings& q = QuickGraphs();
  builder.WriteTitles(QuickTitleText(q.header), QuickTitleText(q.subheader), nullptr);
  builder.WriteAxisTitles(QuickTitleText(q.bottom), QuickTitleText(q.left), nullptr, kQuickTitleSides);
}

bool HasQuickGraphTitles() {
  const QuickGraphSettings& q = QuickGraphs();
  return !q.header.empty() || !q.subheader.empty() || !q.bottom.empty() || !q.left.empty();
}
