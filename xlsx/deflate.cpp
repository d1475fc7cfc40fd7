#include "xlsx/deflate.h"

namespace {

constexpr unsigned kReadSize = 65536;
constexpr int kWindowBits = -15;  // a raw stream: the zip headers carry the CRC
constexpr int kMemoryLevel = 9;

// Hands the output buffer on; false when the write failed.
bool FlushOutput(DeflateState& state) {
  if (state.outputCount == 0) return true;
  state.flush(state.context, state.output, &state.outputCount);
  if (state.outputCount == 0) return true;
  state.error = "output write failed";
  return false;
}

}  // namespace

DeflateState::~DeflateState() {
  if (streamReady) deflateEnd(&stream);
}

void ct_init(DeflateState& state, std::uint16_t* internalAttributes) {
  if (internalAttributes) *internalAttributes = 0;
  state.endOfInput = false;
  if (!state.streamReady) {
    state.stream = z_stream{};
    if (deflateInit2(&state.stream, state.level, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
      state.error = state.stream.msg ? state.stream.msg : "deflate could not start";
      return;
    }
    state.streamReady = true;
  } else if (deflateReset(&state.stream) != Z_OK) {
    state.error = state.stream.msg ? state.stream.msg : "deflate could not restart";
  }
  if (state.input.size() != kReadSize) state.input.resize(kReadSize);
}

void DeflateStart(DeflateState& state, int level, std::uint16_t* flags) {
  if (state.streamReady && level != state.level && deflateParams(&state.stream, level, Z_DEFAULT_STRATEGY) != Z_OK)
    state.error = "deflate level refused";
  state.level = level;
  if (flags && level == 8) *flags |= 0x0002;
  state.stream.next_in = state.input.data();
  state.stream.avail_in = 0;
}

std::uint64_t DeflateRun(DeflateState& state) {
  if (!state.streamReady || state.error) return 0;
  z_stream& s = state.stream;
  s.next_out = state.output + state.outputCount;
  s.avail_out = state.outputSize - state.outputCount;
  for (;;) {
    if (s.avail_in == 0 && !state.endOfInput) {
      const long n = state.read(state.context, state.input.data(), kReadSize);
      if (n <= 0) state.endOfInput = true;
      s.next_in = state.input.data();
      s.avail_in = n > 0 ? static_cast<uInt>(n) : 0;
    }
    const int result = deflate(&s, state.endOfInput ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_ERROR) {
      state.error = s.msg ? s.msg : "deflate failed";
      return s.total_out;
    }
    state.outputCount = state.outputSize - s.avail_out;
    if (s.avail_out == 0 || result == Z_STREAM_END) {
      if (!FlushOutput(state)) return s.total_out;
      s.next_out = state.output;
      s.avail_out = state.outputSize;
    }
    if (result == Z_STREAM_END) return s.total_out;
  }
}
