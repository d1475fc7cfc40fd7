/*
 * Decodes values in two steps: raw bytes are taken from the source, then assembled and, for
 * fractions and fixed values, scaled. The position lives in the source, so values must be asked
 * for in the order the record holds them. A failed read puts nothing back, so the reading cannot
 * resume after it.
 */
#include "graphics/stream/graph_stream_reader.h"

#include <cstring>

#include "graphics/stream/graph_value_encoding.h"

std::size_t GraphMemorySource::Read(void* out, std::size_t count) {
  const std::size_t n = count < size_ - position_ ? count : size_ - position_;
  // Skipping a zero count keeps memcpy away from a null pointer when the source is empty.
  if (n) std::memcpy(out, data_ + position_, n);
  position_ += n;
  return n;
}

bool GraphStreamReader::Header(std::int32_t& width, std::int32_t& height) {
  std::int32_t magic = 0;
  // The chain stops at the first failure, so width and height stay untouched when the magic is
  // wrong.
  return Int32(magic) && static_cast<std::uint32_t>(magic) == graphstream::kMagic && Int32(width) && Int32(height);
}

bool GraphStreamReader::Short(std::int16_t& v) {
  unsigned char b[2];
  if (!Bytes(b, 2)) return false;
  v = graphstream::LoadShort(b);
  return true;
}

bool GraphStreamReader::Int32(std::int32_t& v) {
  unsigned char b[4];
  if (!Bytes(b, 4)) return false;
  v = graphstream::LoadInt32(b);
  return true;
}

bool GraphStreamReader::FractionBits(std::uint16_t& bits) {
  unsigned char b[2];
  if (!Bytes(b, 2)) return false;
  bits = graphstream::LoadUnsignedShort(b);
  return true;
}

bool GraphStreamReader::Fraction(double& v) {
  std::uint16_t bits = 0;
  if (!FractionBits(bits)) return false;
  v = graphstream::FractionValue(bits);
  return true;
}

bool GraphStreamReader::Fixed(double& v) {
  std::int32_t bits = 0;
  if (!Int32(bits)) return false;
  v = graphstream::FixedValue(bits);
  return true;
}

bool GraphStreamReader::String(std::string& text) {
  text.clear();
  for (;;) {
    const int c = source_.ReadByte();
    if (c < 0) return false;
    if (c == 0) return true;
    // Characters beyond the limit are dropped but still consumed, so the next value starts after
    // the NUL.
    if (text.size() < static_cast<std::size_t>(graphstream::kMaxTextLength)) text.push_back(static_cast<char>(c));
  }
}

bool GraphStreamReader::Font(std::int32_t& spec, std::string& faceName) {
  unsigned char b[2];
  if (!Bytes(b, 2)) return false;
  // Loaded unsigned, because a face index of 8 or more sets the top bit and would make a short
  // negative.
  spec = graphstream::LoadUnsignedShort(b);
  return String(faceName);
}
