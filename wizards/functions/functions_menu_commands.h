#pragma once
// The ids of the menu items that open the function wizard.

namespace command {
inline constexpr int kStandardFunctions = 10303;  // View/Standard Functions...
}  // namespace command
