/*
 * Decodes the string bytes of Excel records into UTF-8. ReadBiff8String works within one body and
 * keeps what a cut string still has, whereas ParseSharedStrings walks a list of bodies with a
 * SegmentCursor and fails on a cut string, leaving the strings before it in the output. Both take
 * the character width from the option byte and pass runs of characters to AppendCharacters, which
 * relies on them for the bounds.
 */
#include "dataio/formats/biff_strings.h"

#include <algorithm>

#include "core/text/text_encodings.h"
#include "dataio/formats/biff_records.h"

namespace {

constexpr unsigned char kWideCharacters = 0x01;
constexpr unsigned char kExtension = 0x04;
constexpr unsigned char kRichText = 0x08;

void AppendCharacters(std::string& out, const unsigned char* p, std::size_t n, bool wide) {
  if (!wide) {
    // 8-bit characters of BIFF8 are UTF-16 units without their zero high byte.
    for (std::size_t i = 0; i < n; ++i) AppendUtf8(out, p[i]);
    return;
  }
  // Gathered whole before conversion, so that both halves of a surrogate pair in the run are seen
  // together.
  std::u16string units(n, u'\0');
  for (std::size_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(LittleEndian16(p + 2 * i));
  out += Utf16ToUtf8(units);
}

// Reads across the bodies of an SST and its CONTINUE records.
class SegmentCursor {
 public:
  explicit SegmentCursor(const std::vector<std::vector<unsigned char>>& bodies) : bodies_(bodies) {}

  bool AtEnd() {
    SkipEmpty();
    return segment_ >= bodies_.size();
  }
  // Raw bytes, crossing from one body into the next.
  bool Bytes(unsigned char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      SkipEmpty();
      if (segment_ >= bodies_.size()) return false;
      out[i] = bodies_[segment_][at_++];
    }
    return true;
  }
  bool Skip(std::uint64_t n) {
    while (n > 0) {
      SkipEmpty();
      if (segment_ >= bodies_.size()) return false;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, Left()));
      at_ += take;
      n -= take;
    }
    return true;
  }
  // Characters of a string: when a body ends among them, the next body
  // opens with a new option byte that may change their width.
  bool Characters(std::size_t count, bool wide, std::string& out) {
    // Five 16-bit characters with 7 bytes left: three fit and take 6 bytes, then none fits in the
    // last byte, so the cursor moves on and reads the option byte before the other two. SkipEmpty
    // must not be used here, as it would step into the next body and leave that byte to be taken
    // for a character.
    while (count > 0) {
      const std::size_t width = wide ? 2 : 1;
      const std::size_t fit = std::min(count, Left() / width);
      if (fit > 0) {
        AppendCharacters(out, bodies_[segment_].data() + at_, fit, wide);
        at_ += fit * width;
        count -= fit;
        continue;
      }
      if (++segment_ >= bodies_.size()) return false;
      at_ = 0;
      if (bodies_[segment_].empty()) return false;
      wide = (bodies_[segment_][at_++] & kWideCharacters) != 0;
    }
    return true;
  }

 private:
  // at_ never passes the end of its body, so the subtraction cannot wrap.
  std::size_t Left() const { return segment_ < bodies_.size() ? bodies_[segment_].size() - at_ : 0; }
  void SkipEmpty() {
    while (segment_ < bodies_.size() && at_ >= bodies_[segment_].size()) {
      ++segment_;
      at_ = 0;
    }
  }

  const std::vector<std::vector<unsigned char>>& bodies_;
  std::size_t segment_ = 0, at_ = 0;
};

}  // namespace

std::string BiffByteText(const unsigned char* p, std::size_t n) {
  return Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

bool ReadBiff8String(const unsigned char* body, std::size_t length, std::size_t& pos, int countBytes,
                     std::string& out) {
  out.clear();
  if (pos + countBytes + 1 > length) return false;
  const std::size_t count = countBytes == 2 ? LittleEndian16(body + pos) : body[pos];
  pos += countBytes;
  const unsigned char options = body[pos++];
  std::size_t runs = 0;
  std::uint64_t extension = 0;
  if ((options & kRichText) && pos + 2 <= length) {
    runs = LittleEndian16(body + pos);
    pos += 2;
  }
  if ((options & kExtension) && pos + 4 <= length) {
    extension = LittleEndian32(body + pos);
    pos += 4;
  }
  const bool wide = (options & kWideCharacters) != 0;
  const std::size_t width = wide ? 2 : 1;
  const std::size_t fit = std::min(count, (length - pos) / width);
  AppendCharacters(out, body + pos, fit, wide);
  // With a 2-byte count of 3, 16-bit characters and one run, pos goes from 0 to 5, and end is 5 +
  // 6 + 4 = 15. The sum is 64-bit and cut to length, so a large extension cannot carry pos outside
  // the body.
  const std::uint64_t end = pos + static_cast<std::uint64_t>(fit) * width + 4ull * runs + extension;
  pos = static_cast<std::size_t>(std::min<std::uint64_t>(end, length));
  return true;
}

bool ParseSharedStrings(const std::vector<std::vector<unsigned char>>& bodies, std::uint32_t count,
                        std::vector<std::string>& out) {
  out.clear();
  // count may claim more than the bodies hold: for 30 bytes and a count of 1000, room for ten
  // strings is reserved.
  std::size_t total = 0;
  for (const auto& b : bodies) total += b.size();
  // Every string takes three bytes at least.
  out.reserve(std::min<std::size_t>(count, total / 3));
  SegmentCursor cursor(bodies);
  while (out.size() < count && !cursor.AtEnd()) {
    unsigned char head[3];
    if (!cursor.Bytes(head, 3)) return false;
    const std::size_t characters = LittleEndian16(head);
    const unsigned char options = head[2];
    unsigned char word[4];
    std::uint64_t runs = 0, extension = 0;
    if (options & kRichText) {
      if (!cursor.Bytes(word, 2)) return false;
      runs = LittleEndian16(word);
    }
    if (options & kExtension) {
      if (!cursor.Bytes(word, 4)) return false;
      extension = LittleEndian32(word);
    }
    std::string text;
    if (!cursor.Characters(characters, (options & kWideCharacters) != 0, text)) return false;
    // Runs and extension go on in the next body without an option byte, so they are passed over as
    // plain bytes.
    if (!cursor.Skip(4 * runs + extension)) return false;
    out.push_back(std::move(text));
  }
  return true;
}
