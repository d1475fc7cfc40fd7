// The archive writer's compressor or zlib's, from the command line, for the
// peer benchmark: compresses each file named (raw deflate, level 8, input
// in pieces of 65,536 bytes, output through a 16,384-byte buffer that is
// counted and dropped, or written to OUT) and prints the total compressed
// size.
//   deflate_run ours|zlib [-o OUT] FILE...
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "xlsx/deflate.h"

namespace {

// Shared by both compressors, so each hands on its output in pieces of the same size.
unsigned char outputBuffer[deflater::kOutputBufferSize];

struct Sink {
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;  // none: the output is dropped
  unsigned long long written = 0;
};

// Counts the bytes before writing them. Fails only on a short write, so with no output file it
// always succeeds.
bool Keep(Sink& sink, const unsigned char* bytes, unsigned count) {
  sink.written += count;
  return !sink.out || std::fwrite(bytes, 1, count, sink.out) == count;
}

long ReadFile(void* context, unsigned char* destination, unsigned size) {
  return static_cast<long>(std::fread(destination, 1, size, static_cast<Sink*>(context)->in));
}

// The count is cleared only once the bytes are kept. After a short write it stays as it was, the
// only sign of failure this callback gives.
void Flush(void* context, unsigned char* buffer, unsigned* count) {
  if (Keep(*static_cast<Sink*>(context), buffer, *count)) *count = 0;
}

// One DeflateState serves every file in turn, so the callbacks, counts and bit buffer are set
// afresh here before the start calls.
bool Ours(DeflateState& s, Sink& sink) {
  s.context = &sink;
  s.read = ReadFile;
  s.flush = Flush;
  s.error = nullptr;
  s.fixedTreesBuilt = false;
  s.windowSize = 0;
  s.output = outputBuffer;
  s.outputSize = sizeof outputBuffer;
  s.outputCount = 0;
  s.bitBuffer = 0;
  s.bitCount = 0;
  std::uint16_t attributes = 0, flags = 0;
  ct_init(s, &attributes);
  DeflateStart(s, 8, &flags);
  DeflateRun(s);
  if (s.error) std::fprintf(stderr, "%s\n", s.error);
  return s.error == nullptr;
}

bool Zlib(Sink& sink) {
  static unsigned char input[deflater::kReadPiece];
  z_stream z{};
  // Negative window bits ask for raw deflate, with a 32 KB window and no zlib header or trailer.
  if (deflateInit2(&z, 8, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  int flush = Z_NO_FLUSH;
  do {
    z.avail_in = static_cast<uInt>(std::fread(input, 1, sizeof input, sink.in));
    z.next_in = input;
    // Only an empty read finishes the stream: a file of 100,000 bytes takes rounds of 65,536,
    // 34,464 and 0 bytes.
    flush = z.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = outputBuffer;
      z.avail_out = sizeof outputBuffer;
      deflate(&z, flush);
      if (!Keep(sink, outputBuffer, static_cast<unsigned>(sizeof outputBuffer - z.avail_out))) return false;
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "zlib") != 0)) {
    std::fprintf(stderr, "usage: %s ours|zlib [-o OUT] FILE...\n", argv[0]);
    return 2;
  }
  const bool ours = std::strcmp(argv[1], "ours") == 0;
  auto state = std::make_unique<DeflateState>();
  unsigned long long total = 0;
  int first = 2;
  std::FILE* out = nullptr;
  // The option counts only when a FILE follows OUT: "ours -o OUT FILE" gives argc 5, and the files
  // start at index 4.
  if (argc > 4 && std::strcmp(argv[2], "-o") == 0) {
    out = std::fopen(argv[3], "wb");
    if (!out) {
      std::perror(argv[3]);
      return 1;
    }
    first = 4;
  }
  for (int i = first; i < argc; ++i) {
    // A new Sink per file starts its count at 0, while the shared output file receives the streams
    // one after another.
    Sink sink;
    sink.out = out;
    sink.in = std::fopen(argv[i], "rb");
    if (!sink.in) {
      std::perror(argv[i]);
      return 1;
    }
    const bool ok = ours ? Ours(*state, sink) : Zlib(sink);
    std::fclose(sink.in);
    if (!ok) return 1;
    total += sink.written;
  }
  // Buffered bytes may fail to reach the disk only at the close, so the total is printed after it
  // succeeds.
  if (out && std::fclose(out) != 0) return 1;
  std::printf("%llu\n", total);
  return 0;
}
