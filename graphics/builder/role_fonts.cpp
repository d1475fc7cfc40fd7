// PROVISIONAL until the settings block lands.
#include "graphics/builder/graph_builder.h"

std::uint16_t GraphBuilder::RoleFontSpec(FontRole role) {
  static const std::uint16_t k[] = {0x118, 0x212, 0x114, 0x114, 0x12, 0xE, 0xE, 0x112, 0x12};
  return k[role];
}
