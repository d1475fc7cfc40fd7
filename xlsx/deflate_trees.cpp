// The compressor's blocks: symbols are tallied, then each block is sent
// stored, with the fixed codes or with Huffman codes built for it, by the
// least cost (RFC 1951, section 3.2).
#include <algorithm>
#include <iterator>

#include "xlsx/deflate.h"

namespace {

using namespace deflater;

constexpr std::uint8_t kLengthExtra[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kDistanceExtra[kDistanceCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kBitLengthExtra[kBitLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 2, 3, 7};
// The order in which the bit-length code lengths are sent.
constexpr std::uint8_t kBitLengthOrder[kBitLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr int kRepeat3To6 = 16;      // copy the previous length 3-6 times (2 extra bits)
constexpr int kZeros3To10 = 17;      // 3-10 zero lengths (3 extra bits)
constexpr int kZeros11To138 = 18;    // 11-138 zero lengths (7 extra bits)
constexpr int kStoredBlock = 0;
constexpr int kFixedBlock = 1;
constexpr int kDynamicBlock = 2;

// Codes are assigned most significant bit first but BitsSend sends the low bit first, so 110 must
// be stored as 011. The length must be at least 1: the loop body runs before the test.
unsigned Reverse(unsigned code, int length) {
  unsigned result = 0;
  do {
    result = result << 1 | (code & 1);
    code >>= 1;
  } while (--length > 0);
  return result;
}

// From 256 on, a distance code covers whole steps of 128 distances, so one entry per step is
// enough: 300 looks up entry 256 + 2.
inline unsigned DistanceCodeOf(const DeflateState& s, unsigned distanceMinus1) {
  return distanceMinus1 < 256 ? s.distanceCode[distanceMinus1] : s.distanceCode[256 + (distanceMinus1 >> 7)];
}

// A symbol that was not counted before its tree was built has length 0, which BitsSend refuses and
// records as an error.
inline void SendCode(DeflateState& s, int code, const DeflateTreeNode* tree) {
  BitsSend(s, tree[code].freqOrCode, tree[code].dadOrLength);
}

// Canonical codes from the count of codes of each length, bit-reversed for
// sending least significant bit first.
void CodesOf(DeflateState& s, DeflateTreeNode* tree, int maxCode, const std::uint16_t* counts) {
  unsigned next[kMaxBits + 1];
  unsigned code = 0;
  for (int bits = 1; bits <= kMaxBits; ++bits) {
    // The first code of a length follows the last code one bit shorter, with a zero appended. With
    // one code of length 1 and two of length 2, length 1 starts at 0 and length 2 at (0 + 1) << 1
    // = 2, giving 0, 10 and 11. The count for length 0 must be zero.
    code = (code + counts[bits - 1]) << 1;
    next[bits] = code;
  }
  // In a complete code the last code of the greatest length is all ones; any other sum means
  // lengths that leave a gap or overlap.
  if (code + counts[kMaxBits] - 1 != (1u << kMaxBits) - 1) s.error = "inconsistent bit counts";
  for (int n = 0; n <= maxCode; ++n) {
    const int length = tree[n].dadOrLength;
    if (length == 0) continue;
    tree[n].freqOrCode = static_cast<std::uint16_t>(Reverse(next[length]++, length));
  }
}

// Only the leaves are cleared, because BuildTree writes the inner nodes before it reads them. The
// end-of-block symbol starts at 1 since SendSymbols sends it once per block, which also keeps the
// largest literal code at 256 or more, as SendTrees requires.
void StartBlock(DeflateState& s) {
  for (int n = 0; n < kLiteralCodes; ++n) s.literalTree[n].freqOrCode = 0;
  for (int n = 0; n < kDistanceCodes; ++n) s.distanceTree[n].freqOrCode = 0;
  for (int n = 0; n < kBitLengthCodes; ++n) s.bitLengthTree[n].freqOrCode = 0;
  s.literalTree[kEndBlock].freqOrCode = 1;
  s.dynamicBits = s.fixedBits = 0;
  s.symbolCount = s.distanceCount = s.flagCount = 0;
  s.flagByte = 0;
  s.flagBit = 1;
}

void BuildTables(DeflateState& s) {
  int length = 0;
  int code = 0;
  for (; code < kLengthCodes - 1; ++code) {
    s.baseLength[code] = length;
    // A code with e extra bits covers 1 << e consecutive lengths, so the table is filled by
    // running through the codes in order.
    for (int n = 0; n < 1 << kLengthExtra[code]; ++n) s.lengthCode[length++] = static_cast<std::uint8_t>(code);
  }
  if (length != 256) s.error = "ct_init: length != 256";
  // 258 can also be said as 227 + 31; the last code says it in no extra bits.
  s.baseLength[code] = kMaxMatch - kMinMatch;
  s.lengthCode[255] = static_cast<std::uint8_t>(code);

  int distance = 0;
  for (code = 0; code < 16; ++code) {
    s.baseDistance[code] = distance;
    for (int n = 0; n < 1 << kDistanceExtra[code]; ++n) s.distanceCode[distance++] = static_cast<std::uint8_t>(code);
  }
  if (distance != 256) s.error = "ct_init: dist != 256";
  // From here on distance counts steps of 128, and the remaining codes have at least 7 extra bits.
  // It restarts at 256 >> 7 = 2, so entries 256 and 257 stay unused: DistanceCodeOf reads the
  // lower half for distances that small.
  distance >>= 7;
  for (; code < kDistanceCodes; ++code) {
    s.baseDistance[code] = distance << 7;
    for (int n = 0; n < 1 << (kDistanceExtra[code] - 7); ++n)
      s.distanceCode[256 + distance++] = static_cast<std::uint8_t>(code);
  }
  if (distance != 256) s.error = "ct_init: 256+dist != 512";

  std::uint16_t counts[kMaxBits + 1] = {};
  // The last two of these 288 codes are never sent, but they take part in the numbering: without
  // them the code is incomplete and CodesOf reports an error.
  for (int n = 0; n < kLiteralCodes + 2; ++n) {
    const int bits = n <= 143 ? 8 : n <= 255 ? 9 : n <= 279 ? 7 : 8;
    s.fixedLiteralTree[n].dadOrLength = static_cast<std::uint16_t>(bits);
    ++counts[bits];
  }
  CodesOf(s, s.fixedLiteralTree, kLiteralCodes + 1, counts);
  // With equal lengths the canonical code is the index itself. CodesOf would reject this set,
  // since 30 codes do not fill the 32 that 5 bits offer.
  for (int n = 0; n < kDistanceCodes; ++n) {
    s.fixedDistanceTree[n].dadOrLength = 5;
    s.fixedDistanceTree[n].freqOrCode = static_cast<std::uint16_t>(Reverse(static_cast<unsigned>(n), 5));
  }
  s.fixedTreesBuilt = true;
}

// The heap of the tree being built, least frequency on top; ties go to the
// shallower subtree, which keeps the codes short.
inline bool Smaller(const DeflateState& s, const DeflateTreeNode* tree, int n, int m) {
  return tree[n].freqOrCode < tree[m].freqOrCode ||
         (tree[n].freqOrCode == tree[m].freqOrCode && s.depth[n] <= s.depth[m]);
}

// The heap starts at index 1, so the children of k are 2k and 2k + 1. The sinking node is held in
// v and written once, where neither child is smaller.
void SiftDown(DeflateState& s, const DeflateTreeNode* tree, int k) {
  const int v = s.heap[k];
  int j = k << 1;
  while (j <= s.heapLength) {
    if (j < s.heapLength && Smaller(s, tree, s.heap[j + 1], s.heap[j])) ++j;
    if (Smaller(s, tree, v, s.heap[j])) break;
    s.heap[k] = s.heap[j];
    k = j;
    j <<= 1;
  }
  s.heap[k] = v;
}

// Code lengths from the built tree, limited to the descriptor's maximum;
// adds the block's cost with these codes and with the fixed ones.
void LengthsOf(DeflateState& s, DeflateTreeDesc& desc) {
  DeflateTreeNode* tree = desc.dynamicTree;
  const int maxLength = desc.maxLength;
  std::fill(std::begin(s.lengthCount), std::end(s.lengthCount), 0);

  // The removed nodes lie in heap[heapMax..], the root first: each parent
  // comes before its children.
  tree[s.heap[s.heapMax]].dadOrLength = 0;
  int overflow = 0;
  int h = s.heapMax + 1;
  for (; h < kHeapSize; ++h) {
    const int n = s.heap[h];
    // dadOrLength changes its meaning during this walk: for n it is still the parent's index,
    // while the parent, visited earlier, already holds its own length. Another order would take an
    // index for a length.
    int bits = tree[tree[n].dadOrLength].dadOrLength + 1;
    if (bits > maxLength) {
      bits = maxLength;
      ++overflow;
    }
    tree[n].dadOrLength = static_cast<std::uint16_t>(bits);
    // Inner nodes are numbered from the element count up, above any leaf. They can count as
    // overflow but have no code and no cost.
    if (n > desc.maxCode) continue;  // an inner node
    ++s.lengthCount[bits];
    const int extra = n >= desc.extraBase ? desc.extraBits[n - desc.extraBase] : 0;
    const std::uint64_t f = tree[n].freqOrCode;
    s.dynamicBits += f * static_cast<unsigned>(bits + extra);
    if (desc.fixedTree) s.fixedBits += f * static_cast<unsigned>(desc.fixedTree[n].dadOrLength + extra);
  }
  if (overflow == 0) return;

  // Make room at the maximum length: each step moves a leaf from the
  // deepest shorter length one level down, where it pairs with an
  // overflowing leaf.
  do {
    // A step keeps the number of leaves: with a maximum of 7 and no leaves at 6, one leaf leaves
    // length 5, two appear at 6 and one disappears from 7. The code space in use shrinks by one
    // code of the maximum length.
    int bits = maxLength - 1;
    while (s.lengthCount[bits] == 0) --bits;
    --s.lengthCount[bits];
    s.lengthCount[bits + 1] += 2;
    --s.lengthCount[maxLength];
    overflow -= 2;
  } while (overflow > 0);

  // Hand the lengths out again, the longest to the least frequent leaves
  // (the first the construction took from the heap).
  h = kHeapSize;
  for (int bits = maxLength; bits != 0; --bits) {
    int n = s.lengthCount[bits];
    while (n != 0) {
      const int m = s.heap[--h];
      if (m > desc.maxCode) continue;
      if (tree[m].dadOrLength != bits) {
        // Only the change is added, as the old length is already in the total: a leaf of frequency
        // 3 going from 6 to 7 bits adds 3. A negative change wraps in the unsigned sum and still
        // lowers it correctly.
        s.dynamicBits += (static_cast<std::int64_t>(bits) - tree[m].dadOrLength) * tree[m].freqOrCode;
        tree[m].dadOrLength = static_cast<std::uint16_t>(bits);
      }
      --n;
    }
  }
}

// Turns the frequencies in the descriptor's tree into codes and lengths, in place. The heap array
// is shared: the heap shrinks at the front while the removed nodes pile up from the back, which is
// the order LengthsOf walks. The frequencies are gone afterwards, so a tree is built once per
// block.
void BuildTree(DeflateState& s, DeflateTreeDesc& desc) {
  DeflateTreeNode* tree = desc.dynamicTree;
  const DeflateTreeNode* fixed = desc.fixedTree;
  const int elements = desc.elements;
  int maxCode = -1;

  s.heapLength = 0;
  s.heapMax = kHeapSize;
  for (int n = 0; n < elements; ++n) {
    if (tree[n].freqOrCode != 0) {
      s.heap[++s.heapLength] = maxCode = n;
      s.depth[n] = 0;
    } else {
      // Clears the length left by the block before, so that CodesOf and LengthRuns see an unused
      // code.
      tree[n].dadOrLength = 0;
    }
  }
  // A code needs at least two codes of length 1: add codes of frequency 1,
  // whose cost is taken back.
  while (s.heapLength < 2) {
    // A block without matches has no distance codes and gets 0 and 1; a block whose only distance
    // code is 5 gets 0 added.
    const int node = s.heap[++s.heapLength] = maxCode < 2 ? ++maxCode : 0;
    tree[node].freqOrCode = 1;
    s.depth[node] = 0;
    // The added code will cost 1 bit in LengthsOf, so this cancels it. For an empty input the
    // total wraps below zero here and comes back when LengthsOf adds the lengths.
    s.dynamicBits -= 1;
    if (fixed) s.fixedBits -= fixed[node].dadOrLength;
  }
  desc.maxCode = maxCode;

  // Entries past the middle have no children, so the heap is put in order from the last parent up
  // to the root.
  for (int n = s.heapLength / 2; n >= 1; --n) SiftDown(s, tree, n);

  int node = elements;
  do {
    const int n = s.heap[1];
    s.heap[1] = s.heap[s.heapLength--];
    SiftDown(s, tree, 1);
    // The second least node is read but not taken out: its place at the top goes to the new
    // parent, which saves one sift per round.
    const int m = s.heap[1];
    s.heap[--s.heapMax] = n;
    s.heap[--s.heapMax] = m;
    // The sum fits 16 bits, because ct_tally ends a block at 32,767 symbols and the end-of-block
    // symbol adds one.
    tree[node].freqOrCode = static_cast<std::uint16_t>(tree[n].freqOrCode + tree[m].freqOrCode);
    s.depth[node] = static_cast<std::uint8_t>(std::max(s.depth[n], s.depth[m]) + 1);
    tree[n].dadOrLength = tree[m].dadOrLength = static_cast<std::uint16_t>(node);
    s.heap[1] = node++;
    SiftDown(s, tree, 1);
  } while (s.heapLength >= 2);
  s.heap[--s.heapMax] = s.heap[1];

  // LengthsOf needs the frequencies for the costs and CodesOf overwrites them with the codes, so
  // the order is fixed.
  LengthsOf(s, desc);
  CodesOf(s, tree, maxCode, s.lengthCount);
}

// Walks a tree's code lengths as the runs the dynamic header sends; `emit`
// gets each bit-length code with its repeat count (0 for a plain length).
template <typename Emit>
void LengthRuns(const DeflateTreeNode* tree, int maxCode, Emit emit) {
  int previous = -1;
  int next = tree[0].dadOrLength;
  int count = 0;
  // A new non-zero length is sent plain before it can be copied, hence one more than the copy
  // code's 3 to 6. A run that continues the same length drops that one below.
  int maxCount = next == 0 ? 138 : 7;
  int minCount = next == 0 ? 3 : 4;
  for (int n = 0; n <= maxCode; ++n) {
    const int current = next;
    // The -1 matches no length and so forces out the last run.
    next = n < maxCode ? tree[n + 1].dadOrLength : -1;
    if (++count < maxCount && current == next) continue;
    if (count < minCount) {
      for (; count > 0; --count) emit(current, 0);
    } else if (current != 0) {
      if (current != previous) {
        emit(current, 0);
        --count;
      }
      emit(kRepeat3To6, count);
    } else if (count <= 10) {
      emit(kZeros3To10, count);
    } else {
      emit(kZeros11To138, count);
    }
    count = 0;
    previous = current;
    if (next == 0) {
      maxCount = 138;
      minCount = 3;
    } else if (current == next) {
      maxCount = 6;
      minCount = 3;
    } else {
      maxCount = 7;
      minCount = 4;
    }
  }
}

// Builds the bit-length tree over both trees' lengths; returns the index in
// the sending order of the last bit-length code to send (at least 3).
int BuildBitLengthTree(DeflateState& s) {
  auto count = [&s](int code, int) { ++s.bitLengthTree[code].freqOrCode; };
  LengthRuns(s.literalTree, s.literalDesc.maxCode, count);
  LengthRuns(s.distanceTree, s.distanceDesc.maxCode, count);
  BuildTree(s, s.bitLengthDesc);
  int last = kBitLengthCodes - 1;
  for (; last >= 3; --last)
    if (s.bitLengthTree[kBitLengthOrder[last]].dadOrLength != 0) break;
  // The header's own cost: 3 bits for each bit-length code's length and 14 for the three counts.
  // The runs and their extra bits were already added by BuildTree.
  s.dynamicBits += 3 * (static_cast<unsigned>(last) + 1) + 5 + 5 + 4;
  return last;
}

void SendTrees(DeflateState& s, int literalCodes, int distanceCodes, int bitLengthCodes) {
  if (literalCodes < 257 || distanceCodes < 1 || bitLengthCodes < 4) s.error = "not enough codes";
  if (literalCodes > kLiteralCodes || distanceCodes > kDistanceCodes || bitLengthCodes > kBitLengthCodes)
    s.error = "too many codes";
  // The counts go out less their smallest value: 286 literal codes are sent as 29.
  BitsSend(s, static_cast<unsigned>(literalCodes - 257), 5);
  BitsSend(s, static_cast<unsigned>(distanceCodes - 1), 5);
  BitsSend(s, static_cast<unsigned>(bitLengthCodes - 4), 4);
  for (int rank = 0; rank < bitLengthCodes; ++rank)
    BitsSend(s, s.bitLengthTree[kBitLengthOrder[rank]].dadOrLength, 3);
  auto send = [&s](int code, int repeat) {
    SendCode(s, code, s.bitLengthTree);
    if (code == kRepeat3To6) {
      if (repeat < 3 || repeat > 6) s.error = " 3_6?";
      BitsSend(s, static_cast<unsigned>(repeat - 3), 2);
    } else if (code == kZeros3To10) {
      BitsSend(s, static_cast<unsigned>(repeat - 3), 3);
    } else if (code == kZeros11To138) {
      BitsSend(s, static_cast<unsigned>(repeat - 11), 7);
    }
  };
  LengthRuns(s.literalTree, literalCodes - 1, send);
  LengthRuns(s.distanceTree, distanceCodes - 1, send);
}

// Replays the tallied symbols with the given codes. A match of length 13 at distance 10 is held as
// 10 and 9: length code 9 goes out as symbol 266 with extra bit 0, then distance code 6 with 9 - 8
// = 1 in two extra bits. Codes without extra bits skip BitsSend, which treats length 0 as an
// error.
void SendSymbols(DeflateState& s, const DeflateTreeNode* literals, const DeflateTreeNode* distances) {
  unsigned distanceIndex = 0;
  unsigned flags = 0;
  for (unsigned i = 0; i < s.symbolCount; ++i) {
    if ((i & 7) == 0) flags = s.flagBuffer[i >> 3];
    const unsigned value = s.literalBuffer[i];
    if ((flags & 1) == 0) {
      SendCode(s, static_cast<int>(value), literals);
    } else {
      unsigned code = s.lengthCode[value];
      SendCode(s, static_cast<int>(code) + kLiterals + 1, literals);
      if (kLengthExtra[code] != 0)
        BitsSend(s, value - static_cast<unsigned>(s.baseLength[code]), kLengthExtra[code]);
      const unsigned distance = s.distanceBuffer[distanceIndex++];
      code = DistanceCodeOf(s, distance);
      if (code >= kDistanceCodes) {
        s.error = "bad d_code";
        code = kDistanceCodes - 1;
      }
      SendCode(s, static_cast<int>(code), distances);
      if (kDistanceExtra[code] != 0)
        BitsSend(s, distance - static_cast<unsigned>(s.baseDistance[code]), kDistanceExtra[code]);
    }
    flags >>= 1;
  }
  SendCode(s, kEndBlock, literals);
}

}  // namespace

// The descriptors point into this state's own arrays; in a copied state they would still point at
// the source's trees, hence the deleted copy.
DeflateState::DeflateState() {
  literalDesc = {literalTree, fixedLiteralTree, kLengthExtra, kLiterals + 1, kLiteralCodes, kMaxBits, 0};
  distanceDesc = {distanceTree, fixedDistanceTree, kDistanceExtra, 0, kDistanceCodes, kMaxBits, 0};
  bitLengthDesc = {bitLengthTree, nullptr, kBitLengthExtra, 0, kBitLengthCodes, kMaxBitLengthBits, 0};
}

void ct_init(DeflateState& state, std::uint16_t* internalAttributes) {
  if (internalAttributes) *internalAttributes = 0;
  // Both bit totals restart together, because BlockFlush compares them after each block.
  state.compressedBits = 0;
  state.bitsSent = 0;
  if (!state.fixedTreesBuilt) BuildTables(state);
  StartBlock(state);
}

bool ct_tally(DeflateState& state, unsigned distance, unsigned literalOrLengthMinus3) {
  DeflateState& s = state;
  if (distance == 0) {
    s.literalBuffer[s.symbolCount++] = static_cast<std::uint8_t>(literalOrLengthMinus3);
    ++s.literalTree[literalOrLengthMinus3 & 0xFF].freqOrCode;
  } else {
    const unsigned d = distance - 1;
    // The distance test comes first, as it keeps the table lookup within bounds. A refused match
    // leaves no trace in the buffers or counts; the caller continues and the recorded error fails
    // the entry.
    if (d >= kMaxDistance || literalOrLengthMinus3 > 255 || DistanceCodeOf(s, d) >= kDistanceCodes) {
      s.error = "ct_tally: bad match";
      return false;
    }
    s.literalBuffer[s.symbolCount++] = static_cast<std::uint8_t>(literalOrLengthMinus3);
    ++s.literalTree[s.lengthCode[literalOrLengthMinus3] + kLiterals + 1].freqOrCode;
    ++s.distanceTree[DistanceCodeOf(s, d)].freqOrCode;
    s.distanceBuffer[s.distanceCount++] = static_cast<std::uint16_t>(d);
    s.flagByte |= s.flagBit;
  }
  s.flagBit = static_cast<std::uint8_t>(s.flagBit << 1);
  if ((s.symbolCount & 7) == 0) {
    s.flagBuffer[s.flagCount++] = s.flagByte;
    s.flagByte = 0;
    s.flagBit = 1;
  }
  // Every 4,096 symbols: end a block that is mostly literals and already
  // compresses well, before its statistics are diluted.
  if ((s.symbolCount & 0xFFF) == 0) {
    // The guess is 8 bits per symbol plus each match's distance bits. With 4,096 symbols, 1,000 of
    // them matches with 4 extra bits, that is 32,768 + 9,000 bits or 5,221 bytes, so the block
    // ends once it covers 10,444 bytes of input.
    std::uint64_t estimate = static_cast<std::uint64_t>(s.symbolCount) * 8;
    for (int code = 0; code < kDistanceCodes; ++code)
      estimate += static_cast<std::uint64_t>(s.distanceTree[code].freqOrCode) * (5u + kDistanceExtra[code]);
    estimate >>= 3;
    const long input = static_cast<long>(s.position) - s.blockStart;
    if (s.distanceCount < s.symbolCount / 2 && estimate < static_cast<std::uint64_t>(input / 2)) return true;
  }
  // Stopping one symbol short of the buffer leaves room for the unfinished flag byte: 32,767
  // symbols fill 4,095 bytes, and BlockFlush writes the last one at index 4,095.
  return s.symbolCount == kSymbolBufferSize - 1 || s.distanceCount == kSymbolBufferSize;
}

std::uint64_t BlockFlush(DeflateState& state, const unsigned char* block, unsigned long length, bool last) {
  DeflateState& s = state;
  s.flagBuffer[s.flagCount] = s.flagByte;

  BuildTree(s, s.literalDesc);
  BuildTree(s, s.distanceDesc);
  // This comes after the two other trees, since it counts the runs of their code lengths.
  const int lastBitLength = BuildBitLengthTree(s);

  // The 3 bits of the block header are added and the sum is rounded up to bytes: 100 bits become
  // 110 >> 3 = 13.
  const std::uint64_t dynamicBytes = (s.dynamicBits + 3 + 7) >> 3;
  const std::uint64_t fixedBytes = (s.fixedBits + 3 + 7) >> 3;
  const std::uint64_t cheapest = std::min(dynamicBytes, fixedBytes);

  const unsigned lastBit = last ? 1 : 0;
  // The 4 bytes are the length and its complement, which are 16 bits each and so limit the block
  // to 65,535 bytes. A tie goes to the stored form.
  if (block && length <= 0xFFFF && length + 4 <= cheapest) {
    BitsSend(s, (kStoredBlock << 1) + lastBit, 3);
    // StoredBytesSend aligns first, so the total moves to the next byte boundary: 13 bits plus the
    // header make 16, while 14 plus the header make 24.
    s.compressedBits = (s.compressedBits + 3 + 7) & ~std::uint64_t{7};
    s.compressedBits += (static_cast<std::uint64_t>(length) + 4) << 3;
    StoredBytesSend(s, block, static_cast<unsigned>(length));
  } else if (fixedBytes == cheapest) {
    BitsSend(s, (kFixedBlock << 1) + lastBit, 3);
    SendSymbols(s, s.fixedLiteralTree, s.fixedDistanceTree);
    s.compressedBits += 3 + s.fixedBits;
  } else {
    BitsSend(s, (kDynamicBlock << 1) + lastBit, 3);
    SendTrees(s, s.literalDesc.maxCode + 1, s.distanceDesc.maxCode + 1, lastBitLength + 1);
    SendSymbols(s, s.literalTree, s.distanceTree);
    s.compressedBits += 3 + s.dynamicBits;
  }
  // One total comes from the calculated costs, the other from the bits BitsSend really took; a
  // difference means the counts and the symbols sent disagree.
  if (s.compressedBits != s.bitsSent) s.error = "bad compressed size";
  // This must wait until the symbols are out, since it resets their count and the tree's codes.
  StartBlock(s);
  // Blocks follow each other without padding, so only the end of the stream is aligned.
  if (last) {
    BitsAlign(s);
    s.compressedBits = (s.compressedBits + 7) & ~std::uint64_t{7};
  }
  return s.compressedBits >> 3;
}
