// Binary readers in both byte orders.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/text/byte_order.h"

namespace {

// Reads the same kinds of number from byte arrays stored in either order and compares the values
// exactly. Codes 1 and 4 take the bytes as stored on a little-endian machine; 0, 2, 3 and 5
// reverse them.
TEST(ByteOrder, ReadersHonourTheOrderCode) {
  // Little-endian as stored (this machine's order), and big-endian.
  const unsigned char intLittle[] = {0x04, 0x03, 0x02, 0xFE};
  const unsigned char intBig[] = {0xFE, 0x02, 0x03, 0x04};
  const unsigned char floatLittle[] = {0x00, 0x00, 0xC0, 0x3F};               // 1.5f
  const unsigned char floatBig[] = {0xC0, 0x20, 0x00, 0x00};                  // -2.5f
  const unsigned char doubleLittle[] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};        // 1.5
  const unsigned char doubleBig[] = {0xC0, 0x59, 0, 0, 0, 0, 0, 0};           // -100
  // Both integer arrays spell 0xFE020304. The top bit is set, so the result is negative, which
  // also checks the sign.
  const std::int32_t expectedInt = static_cast<std::int32_t>(0xFE020304u);
  for (const int native : {1, 4}) {
    EXPECT_EQ(ReadInt32Ordered(intLittle, native), expectedInt);
    EXPECT_EQ(ReadFloat32Ordered(floatLittle, native), 1.5f);
    EXPECT_EQ(ReadDoubleOrdered(doubleLittle, native), 1.5);
  }
  for (const int reversed : {0, 2, 3, 5}) {
    EXPECT_EQ(ReadInt32Ordered(intBig, reversed), expectedInt);
    EXPECT_EQ(ReadFloat32Ordered(floatBig, reversed), -2.5f);
    EXPECT_EQ(ReadDoubleOrdered(doubleBig, reversed), -100.0);
  }
}

}  // namespace
