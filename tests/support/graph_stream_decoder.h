#pragma once
// Decodes a graph stream or a graph file into records (opcode and typed
// payload values) for tests to compare with what they expect. A stream
// that does not decode exactly to its last byte is refused with
// std::runtime_error naming the offset.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct GraphField {
  enum Kind { kShort, kInt32, kFraction, kFixed, kString, kFont, kByte };
  Kind kind;
  std::int64_t integer = 0;  // short, int32, fraction bits, fixed bits, font spec, byte
  double value = 0;          // fraction or fixed value
  std::string text;          // string, or the font's face name
};

struct GraphRecord {
  int opcode = 0;  // -1: a header (fields width, height) of a following graph
  std::size_t offset = 0;
  std::vector<GraphField> fields;
  // "OPCODE NAME field field ..." ("GRAPH width height" for a header):
  // shorts and int32s as integers,
  // fractions and fixed values with four decimals, strings quoted,
  // fonts as font(0xSPEC,"face").
  std::string Text() const;
};

struct DecodedGraph {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<GraphRecord> records;
};

// Records only, no header.
std::vector<GraphRecord> DecodeGraphRecords(const unsigned char* data, std::size_t size);
// A header, then records; a further header at a record boundary (graphs
// appended one after another, as in a PLOT file) becomes a record -1.
DecodedGraph DecodeGraphStream(const std::vector<unsigned char>& bytes);
DecodedGraph DecodeGraphFile(const std::string& path);

}  // namespace testsupport
