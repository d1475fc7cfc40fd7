// The compressor's matcher: lazy evaluation of the longest match over a
// sliding window of two 32 KB halves, with hash chains of three-byte
// strings; matches and literals go to ct_tally.
#include "xlsx/deflate.h"

#include <cstring>

namespace {

using namespace deflater;

// Level 8: search chains up to 1,024 links, a quarter of that once a good
// match is in hand, no search past a pending match of 128, stop at 258.
constexpr unsigned kLevel8GoodLength = 32;
constexpr unsigned kLevel8MaxLazy = 128;
constexpr unsigned kLevel8NiceLength = 258;
constexpr unsigned kLevel8MaxChain = 1024;
constexpr long kBadMatchDistance = 40000;

inline void UpdateHash(unsigned& hash, unsigned char next) { hash = ((hash << kHashShift) ^ next) & kHashMask; }

// Enters the string at `position` in its hash chain; returns the previous
// head of that chain (0 when none).
inline unsigned InsertString(DeflateState& s, unsigned position) {
  UpdateHash(s.hash, s.window[position + kMinMatch - 1]);
  const unsigned head = s.hashHead[s.hash];
  s.chain[position & kWindowMask] = static_cast<std::uint16_t>(head);
  s.hashHead[s.hash] = static_cast<std::uint16_t>(position);
  return head;
}

// Bytes that agree from `a` and `b` on, up to `limit`, eight at a time.
inline unsigned CommonLength(const unsigned char* a, const unsigned char* b, unsigned limit) {
  unsigned n = 0;
  while (n + 8 <= limit) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (const std::uint64_t diff = x ^ y) return n + static_cast<unsigned>(__builtin_ctzll(diff) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// The longest match for the string at the position along the chain from
// `candidate`; at least the previous length. Sets the match start.
unsigned MatchSearch(DeflateState& s, unsigned candidate) {
  unsigned chainLength = s.maxChainLength;
  if (s.prevLength >= s.goodMatch) chainLength >>= 2;
  unsigned nice = s.niceMatch;
  if (nice > s.lookahead) nice = s.lookahead;
  unsigned best = s.prevLength;
  const unsigned position = s.position;
  const unsigned char* const window = s.window;
  const std::uint16_t* const chain = s.chain;
  const unsigned char* scan = window + position;
  const unsigned limit = position > kMaxDistance ? position - kMaxDistance : 0;
  if (position > s.windowSize - kMinLookahead) {
    s.error = "insufficient lookahead";
    return best;
  }
  unsigned char scanEnd1 = scan[best - 1], scanEnd = scan[best];
  unsigned bestStart = s.matchStart;
  do {
    if (candidate >= position) {
      s.error = "no future";
      break;
    }
    const unsigned char* match = window + candidate;
    if (match[best] != scanEnd || match[best - 1] != scanEnd1 || match[0] != scan[0] || match[1] != scan[1]) continue;
    const unsigned length = 2 + CommonLength(scan + 2, match + 2, kMaxMatch - 2);
    if (scan + length > window + s.windowSize) s.error = "wild scan";
    if (length > best) {
      bestStart = candidate;
      best = length;
      if (length >= nice) break;
      scanEnd1 = scan[best - 1];
      scanEnd = scan[best];
    }
  } while ((candidate = chain[candidate & kWindowMask]) > limit && --chainLength != 0);
  s.matchStart = bestStart;
  return best;
}

// Moves the upper half of the window down, with everything that points
// into it; positions that fall out become "none".
void Slide(DeflateState& s) {
  std::memcpy(s.window, s.window + kWindowHalf, kWindowHalf);
  s.matchStart -= kWindowHalf;
  s.position -= kWindowHalf;
  s.blockStart -= static_cast<long>(kWindowHalf);
  for (std::uint16_t& head : s.hashHead) head = static_cast<std::uint16_t>(head >= kWindowHalf ? head - kWindowHalf : 0);
  for (std::uint16_t& link : s.chain) link = static_cast<std::uint16_t>(link >= kWindowHalf ? link - kWindowHalf : 0);
}

// Reads until the minimum lookahead is ahead or the input has ended,
// sliding the window when the position has passed its upper half.
void WindowFill(DeflateState& s) {
  do {
    unsigned room = s.windowSize - s.lookahead - s.position;
    if (s.position >= kWindowHalf + kMaxDistance) {
      Slide(s);
      room += kWindowHalf;
    }
    if (s.endOfInput) return;
    if (room < 2) {
      s.error = "more < 2";
      return;
    }
    const long n = s.read(s.context, s.window + s.position + s.lookahead, room < kReadPiece ? room : kReadPiece);
    if (n <= 0)
      s.endOfInput = true;
    else
      s.lookahead += static_cast<unsigned>(n);
  } while (s.lookahead < kMinLookahead && !s.endOfInput);
}

bool TallyMatch(DeflateState& s, unsigned distance, unsigned length) {
  DeflateFaultPlan& faults = DeflateFaults();
  if (faults.badMatchAt != 0 && ++faults.matches == faults.badMatchAt) distance = kBadMatchDistance;
  return ct_tally(s, distance, length - kMinMatch);
}

void EndBlock(DeflateState& s, bool last) {
  const unsigned char* block = s.blockStart >= 0 ? s.window + s.blockStart : nullptr;
  BlockFlush(s, block, static_cast<unsigned long>(static_cast<long>(s.position) - s.blockStart), last);
  s.blockStart = s.position;
}

}  // namespace

DeflateFaultPlan& DeflateFaults() {
  static DeflateFaultPlan plan;
  return plan;
}

void DeflateStart(DeflateState& state, int level, std::uint16_t* flags) {
  DeflateState& s = state;
  if (s.windowSize == 0) s.windowSize = kWindowBytes;
  std::memset(s.hashHead, 0, sizeof s.hashHead);
  if (level != 8) s.error = "level must be 8";
  s.level = level;
  s.goodMatch = kLevel8GoodLength;
  s.maxLazyMatch = kLevel8MaxLazy;
  s.niceMatch = kLevel8NiceLength;
  s.maxChainLength = kLevel8MaxChain;
  if (flags) *flags |= 0x0002;  // maximum compression

  s.blockStart = 0;
  s.position = 0;
  s.matchStart = 0;
  s.prevLength = s.matchLength = kMinMatch - 1;
  s.endOfInput = false;
  s.lookahead = 0;
  const long n = s.read(s.context, s.window, kReadPiece);
  if (n <= 0) {
    s.endOfInput = true;
    return;
  }
  s.lookahead = static_cast<unsigned>(n);
  if (s.lookahead < kMinLookahead) WindowFill(s);
  s.hash = ((static_cast<unsigned>(s.window[0]) << kHashShift) ^ s.window[1]) & kHashMask;
}

std::uint64_t DeflateRun(DeflateState& state) {
  DeflateState& s = state;
  bool pending = false;  // the byte before the position awaits a literal or match
  s.matchLength = kMinMatch - 1;
  while (s.lookahead != 0) {
    unsigned candidate = 0;
    if (s.lookahead >= static_cast<unsigned>(kMinMatch)) candidate = InsertString(s, s.position);

    s.prevLength = s.matchLength;
    s.prevMatch = s.matchStart;
    s.matchLength = kMinMatch - 1;
    if (candidate != 0 && s.prevLength < s.maxLazyMatch && s.position - candidate <= kMaxDistance) {
      s.matchLength = MatchSearch(s, candidate);
      if (s.matchLength > s.lookahead) s.matchLength = s.lookahead;
      if (s.matchLength == static_cast<unsigned>(kMinMatch) && s.position - s.matchStart > kTooFar)
        s.matchLength = kMinMatch - 1;
    }

    if (s.prevLength >= static_cast<unsigned>(kMinMatch) && s.matchLength <= s.prevLength) {
      // The match of the byte before stands: emit it and enter the strings
      // it covers, as far as they lie within the input.
      const bool full = TallyMatch(s, s.position - 1 - s.prevMatch, s.prevLength);
      const unsigned end = s.position + s.lookahead;
      s.lookahead -= s.prevLength - 1;
      for (unsigned left = s.prevLength - 2; left != 0; --left) {
        ++s.position;
        if (s.position + kMinMatch - 1 < end) InsertString(s, s.position);
      }
      ++s.position;
      pending = false;
      s.matchLength = kMinMatch - 1;
      if (full) EndBlock(s, false);
    } else if (pending) {
      if (ct_tally(s, 0, s.window[s.position - 1])) EndBlock(s, false);
      ++s.position;
      --s.lookahead;
    } else {
      pending = true;
      ++s.position;
      --s.lookahead;
    }
    if (s.lookahead < kMinLookahead) WindowFill(s);
  }
  if (pending) ct_tally(s, 0, s.window[s.position - 1]);
  const unsigned char* block = s.blockStart >= 0 ? s.window + s.blockStart : nullptr;
  return BlockFlush(s, block, static_cast<unsigned long>(static_cast<long>(s.position) - s.blockStart), true);
}
