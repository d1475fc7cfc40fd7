/*
 * Copies a field's bytes out before ordering them, so the source stays unchanged and need not be
 * aligned.
 */
#include "core/text/byte_order.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T>
T ReadOrdered(const unsigned char* bytes, int code) {
  unsigned char copy[sizeof(T)];
  std::memcpy(copy, bytes, sizeof(T));
  // With code 2, bytes 00 00 00 01 become 01 00 00 00, which a little-endian machine reads as 1.
  if (code != 1 && code != 4) std::reverse(copy, copy + sizeof(T));
  T value;
  std::memcpy(&value, copy, sizeof(T));
  return value;
}

}  // namespace

std::int32_t ReadInt32Ordered(const unsigned char* bytes, int code) { return ReadOrdered<std::int32_t>(bytes, code); }

float ReadFloat32Ordered(const unsigned char* bytes, int code) { return ReadOrdered<float>(bytes, code); }

double ReadDoubleOrdered(const unsigned char* bytes, int code) { return ReadOrdered<double>(bytes, code); }
