/*
 * Encodes each value into a few bytes and appends them to the caller's buffer, which must outlive
 * the writer. Nothing marks the kind of a value, so the order of calls must match the opcode's
 * layout.
 */
#include "graphics/stream/graph_stream_writer.h"

#include "graphics/stream/graph_value_encoding.h"

void GraphStreamWriter::Header(std::int32_t width, std::int32_t height) {
  Int32(static_cast<std::int32_t>(graphstream::kMagic));
  Int32(width);
  Int32(height);
}

void GraphStreamWriter::Short(std::int32_t v) {
  unsigned char b[2];
  graphstream::StoreShort(b, v);
  bytes_.insert(bytes_.end(), b, b + 2);
}

void GraphStreamWriter::Int32(std::int32_t v) {
  unsigned char b[4];
  graphstream::StoreInt32(b, v);
  bytes_.insert(bytes_.end(), b, b + 4);
}

// Short keeps the low 16 bits, so 1.0 goes out as 65535, bytes FF FF.
void GraphStreamWriter::Fraction(double v) { Short(graphstream::FractionBits(v)); }

void GraphStreamWriter::Fixed(double v) { Int32(graphstream::FixedBits(v)); }

void GraphStreamWriter::String(std::string_view text) {
  // Cutting at an embedded NUL leaves the one pushed below as the only terminator.
  const std::string_view stored = graphstream::StreamText(text);
  bytes_.insert(bytes_.end(), stored.begin(), stored.end());
  bytes_.push_back(0);
}

void GraphStreamWriter::Font(std::int32_t spec, std::string_view faceName) {
  Short(spec & 0xFFFF);
  String(faceName);
}
