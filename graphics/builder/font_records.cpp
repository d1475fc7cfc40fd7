// PROVISIONAL until the style tables land: not for commit.
#include "graphics/builder/graph_builder.h"
#include "graphics/stream/graph_stream_writer.h"

void GraphBuilder::WriteFont(std::uint16_t spec) { GraphStreamWriter(bytes_).Font(spec, "Helvetica"); }

std::uint16_t GraphBuilder::RoleFontSpec(FontRole role) {
  static const std::uint16_t k[] = {0x118, 0x212, 0x114, 0x114, 0x12, 0xE, 0xE, 0x112, 0x12};
  return k[role];
}
