#pragma once
// The value encodings of graph streams, little-endian throughout: shorts,
// int32s, fractions (positions, int(v x 65535) in 16 bits), fixed values
// (int(v x 65535) in 32 bits) and texts of at most 255 characters ended
// by a NUL.
#include <cstdint>
#include <string>
#include <string_view>

namespace graphstream {

inline constexpr std::uint32_t kMagic = 0x12125656;  // bytes 56 56 12 12
inline constexpr int kHeaderBytes = 12;
inline constexpr int kMaxTextLength = 255;
inline constexpr double kFractionScale = 65535.0;

// int(v) truncated toward zero and held to the int32 range; NaN gives 0.
// Sizes and settings written as int32 go through here, never through a
// bare cast, which is undefined behaviour outside the range.
inline std::int32_t ClampToInt32(double v) {
  if (!(v == v)) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

// The low 16 bits of int(v x 65535): 0.5 is 32767, 1 is 65535. A position
// beyond the int32 range has no such bits and gives 0.
inline std::uint16_t FractionBits(double v) {
  const double scaled = v * kFractionScale;
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ClampToInt32(scaled)));
}
inline double FractionValue(std::uint16_t bits) { return bits / kFractionScale; }

inline std::int32_t FixedBits(double v) { return ClampToInt32(v * kFractionScale); }
inline double FixedValue(std::int32_t bits) { return bits / kFractionScale; }

inline void StoreShort(unsigned char* out, std::int32_t v) {
  out[0] = static_cast<unsigned char>(v & 0xFF);
  out[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
inline void StoreInt32(unsigned char* out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}
inline std::int16_t LoadShort(const unsigned char* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
inline std::uint16_t LoadUnsignedShort(const unsigned char* in) {
  return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}
inline std::int32_t LoadInt32(const unsigned char* in) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The text as a stream stores it (without its NUL): up to an embedded NUL,
// cut to 255 characters, then leading and trailing blanks removed.
std::string_view StreamText(std::string_view text);

}  // namespace graphstream
