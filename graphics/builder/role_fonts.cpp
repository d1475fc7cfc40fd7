// The font of each text role, as GRPARM set it.
#include "graphics/builder/graph_builder.h"
#include "graphics/settings/graph_settings.h"

std::uint16_t GraphBuilder::RoleFontSpec(FontRole role) {
  static_assert(static_cast<int>(GraphBuilder::kHeader) == static_cast<int>(GraphSettings::kHeaderFont) &&
                static_cast<int>(GraphBuilder::kFooter) == static_cast<int>(GraphSettings::kFooterFont));
  return static_cast<std::uint16_t>(TheGraphSettings()[role] & 0xFFFF);
}
