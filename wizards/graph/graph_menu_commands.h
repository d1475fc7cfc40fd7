#pragma once
// The ids of the menu items that open the graph wizard.

namespace command {
inline constexpr int kGraphWizard = 10412;  // Data/Graphics/Graph
}  // namespace command
