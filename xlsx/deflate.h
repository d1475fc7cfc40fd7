#pragma once
// The compressor of the zip archive writer: one deflate stream (RFC 1951)
// per entry at level 8, pulled from a read callback and pushed through a
// flush callback, so neither the input nor the output is ever held whole.
// Lazy matching over a 32 KB sliding window with hash chains; each block of
// up to 32,767 symbols goes out stored, with fixed codes or with dynamic
// codes, whichever is the smallest. One state serves every entry of an
// archive; all its memory is in the state, allocated once.
//
// Internal checks never stop the work: a failing one records its text in
// `error` and the archive writer fails the entry.
#include <cstdint>

namespace deflater {
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 258;
inline constexpr unsigned kWindowHalf = 32768;  // the sliding window
inline constexpr unsigned kWindowMask = kWindowHalf - 1;
inline constexpr unsigned kWindowBytes = 2 * kWindowHalf;
inline constexpr int kHashBits = 15;
inline constexpr unsigned kHashSize = 1u << kHashBits;
inline constexpr unsigned kHashMask = kHashSize - 1;
inline constexpr int kHashShift = 5;  // three bytes fill the hash
inline constexpr unsigned kMinLookahead = kMaxMatch + kMinMatch + 1;
inline constexpr unsigned kMaxDistance = kWindowHalf - kMinLookahead;
// A match of three bytes further back than this costs more than literals.
inline constexpr unsigned kTooFar = 4096;

inline constexpr int kLiterals = 256;
inline constexpr int kEndBlock = 256;
inline constexpr int kLengthCodes = 29;
inline constexpr int kLiteralCodes = kLiterals + 1 + kLengthCodes;  // 286
inline constexpr int kDistanceCodes = 30;
inline constexpr int kBitLengthCodes = 19;
inline constexpr int kHeapSize = 2 * kLiteralCodes + 1;  // 573
inline constexpr int kMaxBits = 15;
inline constexpr int kMaxBitLengthBits = 7;

inline constexpr unsigned kSymbolBufferSize = 32768;
inline constexpr unsigned kOutputBufferSize = 16384;
inline constexpr unsigned kReadPiece = 65536;
}  // namespace deflater

// One node of a Huffman tree: a leaf's frequency, then its code; the
// parent while the tree is built, then the code length.
struct DeflateTreeNode {
  std::uint16_t freqOrCode = 0;
  std::uint16_t dadOrLength = 0;
};

struct DeflateTreeDesc {
  DeflateTreeNode* dynamicTree = nullptr;
  const DeflateTreeNode* fixedTree = nullptr;  // none for the bit-length tree
  const std::uint8_t* extraBits = nullptr;
  int extraBase = 0;  // first code with extra bits
  int elements = 0;
  int maxLength = 0;
  int maxCode = 0;  // largest code with a non-zero frequency
};

struct DeflateState {
  DeflateState();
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
  const char* error = nullptr;  // null while nothing failed
  bool fixedTreesBuilt = false;

  // Code trees.
  DeflateTreeNode literalTree[deflater::kHeapSize];
  DeflateTreeNode distanceTree[2 * deflater::kDistanceCodes + 1];
  DeflateTreeNode bitLengthTree[2 * deflater::kBitLengthCodes + 1];
  DeflateTreeNode fixedLiteralTree[deflater::kLiteralCodes + 2];
  DeflateTreeNode fixedDistanceTree[deflater::kDistanceCodes];
  DeflateTreeDesc literalDesc, distanceDesc, bitLengthDesc;
  std::uint16_t lengthCount[deflater::kMaxBits + 1] = {};
  int heap[deflater::kHeapSize] = {};
  int heapLength = 0;
  int heapMax = 0;
  std::uint8_t depth[deflater::kHeapSize] = {};

  std::uint8_t lengthCode[256] = {};  // by match length - 3
  std::uint8_t distanceCode[512] = {};  // by distance - 1 below 256, else 256 + (distance - 1) / 128
  int baseLength[deflater::kLengthCodes] = {};
  int baseDistance[deflater::kDistanceCodes] = {};

  // The block's symbols: a literal or match length - 3 each, the distance
  // - 1 of each match, and one bit per symbol saying which.
  std::uint8_t literalBuffer[deflater::kSymbolBufferSize] = {};
  std::uint16_t distanceBuffer[deflater::kSymbolBufferSize] = {};
  std::uint8_t flagBuffer[deflater::kSymbolBufferSize / 8] = {};
  unsigned symbolCount = 0;
  unsigned distanceCount = 0;
  unsigned flagCount = 0;
  std::uint8_t flagByte = 0;
  std::uint8_t flagBit = 1;

  // Bits of the block with dynamic and with fixed codes; output so far.
  std::uint64_t dynamicBits = 0;
  std::uint64_t fixedBits = 0;
  std::uint64_t compressedBits = 0;

  // Bit output: a 16-bit buffer, low bits first, into the writer's buffer.
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  unsigned char* output = nullptr;
  unsigned outputSize = deflater::kOutputBufferSize;
  unsigned outputCount = 0;
  std::uint64_t bitsSent = 0;

  // Matcher. Positions are window offsets, which 16 bits hold (half the
  // cache of wider links); 0 doubles as "none" in the chain links and hash
  // heads.
  unsigned char window[deflater::kWindowBytes] = {};
  unsigned windowSize = 0;
  std::uint16_t chain[deflater::kWindowHalf] = {};
  std::uint16_t hashHead[deflater::kHashSize] = {};
  unsigned hash = 0;
  unsigned matchLength = 0;
  unsigned prevLength = 0;
  unsigned prevMatch = 0;
  unsigned position = 0;
  unsigned matchStart = 0;
  long blockStart = 0;  // negative once the block's start has slid out
  bool endOfInput = false;
  unsigned lookahead = 0;  // bytes ahead of the position

  unsigned maxChainLength = 0;
  unsigned maxLazyMatch = 0;
  unsigned goodMatch = 0;
  unsigned niceMatch = 0;
};

// Builds the code tables and fixed trees unless built for this entry, and
// starts the first block. The entry's internal attributes are set to
// binary (0): no text detection takes place.
void ct_init(DeflateState& state, std::uint16_t* internalAttributes);
// Sets the level's parameters, adds flag bit 1 (maximum compression) to the
// entry's general-purpose flags, clears the hash heads and reads the first
// input. Level 8 is the only one.
void DeflateStart(DeflateState& state, int level, std::uint16_t* flags);
// Compresses all input and hands all output to the flush callback; returns
// the compressed size in bytes. The entry succeeded when `error` is still
// null.
std::uint64_t DeflateRun(DeflateState& state);

// Records one symbol: a literal (distance 0) or a match of `lengthMinus3`
// + 3 bytes `distance` back. True when the block must end.
bool ct_tally(DeflateState& state, unsigned distance, unsigned literalOrLengthMinus3);
// Ends the block of `length` bytes that starts at `block` in the window
// (null once they have slid out); returns the compressed size in bytes so
// far, the last block padded to a byte.
std::uint64_t BlockFlush(DeflateState& state, const unsigned char* block, unsigned long length, bool last);
// The first `length` (1 to 15) bits of `value`, least significant first.
void BitsSend(DeflateState& state, unsigned value, int length);
// Writes out the bits held and hands the output on: the stream is at a
// byte boundary.
void BitsAlign(DeflateState& state);
// A stored block's body: aligns, sends its length and the length's
// complement, then its bytes.
void StoredBytesSend(DeflateState& state, const unsigned char* bytes, unsigned length);

// Test seam: the `badMatchAt`-th match (counted from 1 over all entries
// since the plan was set) goes to ct_tally with a distance out of range.
struct DeflateFaultPlan {
  long badMatchAt = 0;
  long matches = 0;
};
DeflateFaultPlan& DeflateFaults();
