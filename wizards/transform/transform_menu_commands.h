#pragma once
// The ids of the menu items that open the transformation and X11 wizards.

namespace command {
inline constexpr int kTransformationsWizard = 10406;  // Data/Graphics/Transformations
inline constexpr int kX11Wizard = 10410;  // Data/Graphics/X11
}  // namespace command
