#pragma once
// The ids of the menu items that open the variable pickers.

namespace command {
inline constexpr int kStandardVariables = 10302;  // View/Standard Variables...
inline constexpr int kUserVariables = 10304;  // View/User Variables...
}  // namespace command
