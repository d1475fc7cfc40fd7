#pragma once
// Readers of binary fields in a stated byte order: codes 1 and 4 mean the
// bytes are as stored in this machine's own order; any other code means
// they are reversed.
#include <cstdint>

std::int32_t ReadInt32Ordered(const unsigned char* bytes, int code);
float ReadFloat32Ordered(const unsigned char* bytes, int code);
double ReadDoubleOrdered(const unsigned char* bytes, int code);
