// Fonts in records: the packed spec, then the name of its face.
#include "graphics/builder/graph_builder.h"
#include "graphics/stream/graph_stream_writer.h"
#include "graphics/styles/font_faces.h"

void GraphBuilder::WriteFont(std::uint16_t spec) { GraphStreamWriter(bytes_).Font(spec, GetFontFaceName(spec)); }
