#pragma once
// The title texts of quick graphs written into a graph being built.
class GraphBuilder;

// The header and subheader (no footer), then the bottom and left axis
// titles (no right one); empty texts are left out.
void WriteQuickGraphTitles(GraphBuilder& builder);
// Whether any of the four texts is set.
bool HasQuickGraphTitles();
