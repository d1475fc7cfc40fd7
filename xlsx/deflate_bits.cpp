// The bit writer of the compressor: codes go out least significant bit
// first through a 16-bit buffer into the archive writer's output buffer.
#include "xlsx/deflate.h"

namespace {

// A failed write leaves the count as it was; the bytes are dropped so the
// buffer is never written past its end, and the entry fails.
void HandOn(DeflateState& s) {
  if (s.outputCount == 0) return;
  s.flush(s.context, s.output, &s.outputCount);
  if (s.outputCount != 0) {
    s.error = "output write failed";
    s.outputCount = 0;
  }
}

inline void PutShort(DeflateState& s, unsigned value) {
  if (s.outputSize - s.outputCount < 2) HandOn(s);
  s.output[s.outputCount++] = static_cast<unsigned char>(value);
  s.output[s.outputCount++] = static_cast<unsigned char>(value >> 8);
}

inline void PutByte(DeflateState& s, unsigned value) {
  if (s.outputCount == s.outputSize) HandOn(s);
  s.output[s.outputCount++] = static_cast<unsigned char>(value);
}

}  // namespace

void BitsSend(DeflateState& state, unsigned value, int length) {
  if (length < 1 || length > 15) {
    state.error = "invalid length";
    return;
  }
  state.bitsSent += static_cast<unsigned>(length);
  value &= (1u << length) - 1;
  if (state.bitCount > 16 - length) {
    state.bitBuffer |= value << state.bitCount;
    PutShort(state, state.bitBuffer);
    state.bitBuffer = value >> (16 - state.bitCount);
    state.bitCount += length - 16;
  } else {
    state.bitBuffer |= value << state.bitCount;
    state.bitCount += length;
  }
}

void BitsAlign(DeflateState& state) {
  if (state.bitCount > 8)
    PutShort(state, state.bitBuffer);
  else if (state.bitCount > 0)
    PutByte(state, state.bitBuffer);
  HandOn(state);
  state.bitBuffer = 0;
  state.bitCount = 0;
  state.bitsSent = (state.bitsSent + 7) & ~std::uint64_t{7};
}

// The lengths go through the output buffer; the bytes are handed on
// straight from the window.
void StoredBytesSend(DeflateState& state, const unsigned char* bytes, unsigned length) {
  BitsAlign(state);
  PutShort(state, length);
  PutShort(state, ~length & 0xFFFF);
  HandOn(state);
  state.bitsSent += 32;
  if (length == 0) return;
  unsigned count = length;
  state.flush(state.context, const_cast<unsigned char*>(bytes), &count);
  if (count != 0) state.error = "output write failed";
  state.bitsSent += static_cast<std::uint64_t>(length) << 3;
}
