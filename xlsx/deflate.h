#pragma once
// The compressor of the zip archive writer: one deflate stream (RFC 1951)
// per entry at level 8, pulled from a read callback and pushed through a
// flush callback, so neither the input nor the output is ever held whole.
// zlib does the compressing; one state serves every entry of an archive.
#include <cstdint>
#include <vector>

#include <zlib.h>

struct DeflateState {
  DeflateState() = default;
  ~DeflateState();
  DeflateState(const DeflateState&) = delete;
  DeflateState& operator=(const DeflateState&) = delete;

  // Bytes read into `destination` (at most `size`); 0 at the end of the
  // input, and -1 is taken as 0.
  using ReadFn = long (*)(void* context, unsigned char* destination, unsigned size);
  // Writes `*count` bytes of `buffer` and sets `*count` to 0 when the write
  // took them; a count left as it was is a failed write.
  using FlushFn = void (*)(void* context, unsigned char* buffer, unsigned* count);

  // Set by the archive writer before each entry.
  void* context = nullptr;
  int level = 8;
  ReadFn read = nullptr;
  FlushFn flush = nullptr;
  unsigned char* output = nullptr;  // the writer's buffer of outputSize bytes
  unsigned outputSize = 16384;
  unsigned outputCount = 0;
  const char* error = nullptr;  // null while nothing failed

  // zlib's stream, made with the first entry and reset for the next.
  z_stream stream{};
  bool streamReady = false;
  bool endOfInput = false;
  std::vector<unsigned char> input;  // one read's worth
};

// Prepares the state for an entry: the stream is made on first use and
// reset afterwards. The entry's internal attributes are set to binary (0).
void ct_init(DeflateState& state, std::uint16_t* internalAttributes);
// Sets the level and adds flag bit 1 (maximum compression) to the entry's
// general-purpose flags.
void DeflateStart(DeflateState& state, int level, std::uint16_t* flags);
// Compresses all input and hands all output to the flush callback; returns
// the compressed size in bytes. The entry succeeded when `error` is still
// null.
std::uint64_t DeflateRun(DeflateState& state);
