/*
 * Turns the bytes of a graph stream into records with typed fields, and writes a record as one
 * line of text for comparison. A single read position moves through the data: an opcode byte
 * selects a fixed layout, and some opcodes then have a variable tail whose length and shape depend
 * on fields already read. The order of a record's fields therefore matters to the decoding itself.
 * Damaged data throws a runtime_error that names the offset, while a layout or opcode the decoder
 * has no case for throws a logic_error.
 */
#include "tests/support/graph_stream_decoder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "graphics/stream/graph_opcodes.h"
#include "graphics/stream/graph_value_encoding.h"

namespace testsupport {
namespace {

// The decoder borrows the bytes, so they must outlive it. The position must never pass the size:
// the checks compute size_ - position_ in unsigned arithmetic, which would wrap round to a huge
// number.
class Decoder {
 public:
  Decoder(const unsigned char* data, std::size_t size, std::size_t position)
      : data_(data), size_(size), position_(position) {}

  std::size_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= size_; }
  // Only looks ahead and moves nothing. The length is tested first, so the load cannot read past
  // the end.
  bool HeaderFollows() const {
    return size_ - position_ >= static_cast<std::size_t>(graphstream::kHeaderBytes) &&
           static_cast<std::uint32_t>(graphstream::LoadInt32(data_ + position_)) == graphstream::kMagic;
  }

  // Opcode -1 marks a header among the records. The first four bytes, the magic number, are
  // skipped, so width and height become fields 0 and 1.
  GraphRecord Header() {
    GraphRecord r;
    r.opcode = -1;
    r.offset = position_;
    Take(4);
    Int32(r);
    Int32(r);
    return r;
  }

  // Call it only when AtEnd is false, because the opcode byte is read without a bounds check. An
  // ignored opcode yields a record without fields.
  GraphRecord Record() {
    GraphRecord r;
    r.offset = position_;
    r.opcode = data_[position_++];
    switch (ClassifyGraphOpcode(r.opcode)) {
      case GraphOpcodeKind::kIgnored: return r;
      case GraphOpcodeKind::kEndsPage:
        Fail(r.offset, "opcode " + std::to_string(r.opcode) + " ends the page before the last byte");
      case GraphOpcodeKind::kRecord: break;
    }
    const char* layout = FindGraphOpcode(r.opcode)->layout;
    // Each layout letter reads one item, and a star hands over to Variable. A layout of "sp*", for
    // example, gives three fields, a short and two fractions, before the tail is read.
    for (; *layout && *layout != '*'; ++layout) Item(*layout, r);
    if (*layout == '*') Variable(r);
    return r;
  }

 private:
  [[noreturn]] void Fail(std::size_t at, const std::string& why) const {
    throw std::runtime_error("graph stream: " + why + " at offset " + std::to_string(at));
  }
  const unsigned char* Take(std::size_t n) {
    // Comparing with the bytes left avoids an overflow in position_ + n. With size 10 and position
    // 8, a request for 4 fails because only 2 remain.
    if (size_ - position_ < n) Fail(position_, "the data ends inside a record");
    const unsigned char* p = data_ + position_;
    position_ += n;
    return p;
  }
  // The value is stored and also returned, so callers can branch on a flag or end mark that stays
  // visible in the record.
  std::int64_t Short(GraphRecord& r) {
    GraphField f{GraphField::kShort, 0, 0, {}};
    f.integer = graphstream::LoadShort(Take(2));
    r.fields.push_back(f);
    return f.integer;
  }
  std::int64_t Int32(GraphRecord& r) {
    GraphField f{GraphField::kInt32, 0, 0, {}};
    f.integer = graphstream::LoadInt32(Take(4));
    r.fields.push_back(f);
    return f.integer;
  }
  // Keeps both forms: the raw 16 bits in integer and the converted number in value.
  void Fraction(GraphRecord& r) {
    GraphField f{GraphField::kFraction, 0, 0, {}};
    f.integer = graphstream::LoadUnsignedShort(Take(2));
    f.value = graphstream::FractionValue(static_cast<std::uint16_t>(f.integer));
    r.fields.push_back(f);
  }
  void Fixed(GraphRecord& r) {
    GraphField f{GraphField::kFixed, 0, 0, {}};
    f.integer = graphstream::LoadInt32(Take(4));
    f.value = graphstream::FixedValue(static_cast<std::int32_t>(f.integer));
    r.fields.push_back(f);
  }
  std::string Text() {
    const std::size_t start = position_;
    while (position_ < size_ && data_[position_] != 0) ++position_;
    // Both failures report where the string starts, not where the scan stopped. On success the
    // position moves past the NUL.
    if (position_ >= size_) Fail(start, "a string has no NUL");
    if (position_ - start > static_cast<std::size_t>(graphstream::kMaxTextLength))
      Fail(start, "a string is longer than 255 characters");
    std::string text(reinterpret_cast<const char*>(data_ + start), position_ - start);
    ++position_;
    return text;
  }
  void String(GraphRecord& r) {
    GraphField f{GraphField::kString, 0, 0, {}};
    f.text = Text();
    r.fields.push_back(f);
  }
  // The 16-bit number and the name that follows share one field, so a font counts once in the
  // field indexes.
  void Font(GraphRecord& r) {
    GraphField f{GraphField::kFont, 0, 0, {}};
    f.integer = graphstream::LoadUnsignedShort(Take(2));
    f.text = Text();
    r.fields.push_back(f);
  }
  void Item(char code, GraphRecord& r) {
    switch (code) {
      case 's': Short(r); break;
      case 'i': Int32(r); break;
      case 'f': Fraction(r); break;
      // A pair takes two places in the fields, which shifts the index of everything after it.
      case 'p': Fraction(r); Fraction(r); break;
      case 'x': Fixed(r); break;
      case 't': String(r); break;
      case 'F': Font(r); break;
      case 'b': {
        GraphField f{GraphField::kByte, 0, 0, {}};
        f.integer = *Take(1);
        r.fields.push_back(f);
        break;
      }
      default: throw std::logic_error(std::string("graph opcode layout item ") + code);
    }
  }
  // A count read from the stream: never more items than bytes remain.
  std::int64_t Count(std::int64_t n, std::size_t at) const {
    // Each counted item takes at least one byte, so this limit turns away no well-formed count and
    // keeps a damaged one from driving a huge loop. With 5 bytes left, both 6 and -1 fail.
    if (n < 0 || static_cast<std::size_t>(n) > size_ - position_) Fail(at, "a count runs past the data");
    return n;
  }
  std::int64_t Field(const GraphRecord& r, std::size_t i) const { return r.fields[i].integer; }
  bool Overlay(std::int64_t sides) const { return sides == graphop::kOverlayLeft || sides == graphop::kOverlayRight; }

  // Numeric axes: fields from `intervals` on are n, sides, tick mode,
  // first and last label.
  void AxisRest(GraphRecord& r, std::size_t intervals) {
    const std::size_t at = r.offset;
    if (Overlay(Field(r, intervals + 1))) {
      Fixed(r);
      Fixed(r);
    }
    const std::int64_t n = Count(Field(r, intervals), at);
    // The loop includes n because n intervals have n + 1 ends: 4 intervals read 5 labels.
    for (std::int64_t i = 0; i <= n; ++i) String(r);
    // The closing short is -1 when nothing follows; any other value is followed by one fraction.
    if (Short(r) != -1) Fraction(r);
  }
  void ValueLabelsRest(GraphRecord& r, std::size_t sides) {
    if (Overlay(Field(r, sides))) {
      Fixed(r);
      Fixed(r);
    }
    for (;;) {
      const std::int64_t flag = Short(r);
      if (flag == -1) return;
      if (flag != 1) Fail(r.offset, "a value label does not start with 1");
      Fraction(r);
      String(r);
    }
  }

  void Variable(GraphRecord& r) {
    const std::size_t at = r.offset;
    switch (r.opcode) {
      case graphop::kVerticalAxis: AxisRest(r, 1); break;
      case graphop::kHorizontalAxis: AxisRest(r, 2); break;
      case graphop::kScatterSeries: {
        const std::int64_t style = Field(r, 0);
        // The extra number is appended after the layout's fields, so the pair count is still found
        // at index 3.
        if (style >= 4 && style <= 7) Fixed(r);
        const std::int64_t pairs = Count(Field(r, 3), at);
        for (std::int64_t k = 0; k < pairs; ++k) {
          Short(r);
          // Entries run until a 0. A 1 brings two fractions, while -1 stands alone without
          // coordinates.
          for (;;) {
            const std::int64_t flag = Short(r);
            if (flag == 0) break;
            if (flag == 1) {
              Fraction(r);
              Fraction(r);
            } else if (flag != -1) {
              Fail(at, "a scatter entry is neither 1, -1 nor 0");
            }
          }
        }
        break;
      }
      case graphop::kLineSeries: {
        const std::int64_t n = Count(Field(r, 0), at);
        for (std::int64_t k = 0; k < n; ++k) {
          // After this short come integers, each followed by a fraction, until a -1, which is
          // stored as well. The integers 0, 1, -1 thus bring two fractions.
          Short(r);
          while (Int32(r) != -1) Fraction(r);
        }
        break;
      }
      case graphop::kBarSeries: {
        const std::int64_t n = Count(Field(r, 0), at);
        for (std::int64_t k = 0; k < n; ++k) Short(r);
        // Both ends of the range count: 3 to 7 is 5 entries, which need at least 10 bytes. A
        // negative result is treated as no entries.
        const std::int64_t entries = Field(r, 2) - Field(r, 1) + 1;
        // Each entry takes at least its two-byte end mark.
        for (std::int64_t e = 0, count = Count(entries < 0 ? 0 : entries * 2, at) / 2; e < count; ++e)
          while (Short(r) != -1) Fraction(r);
        break;
      }
      case graphop::kKey: {
        const std::int64_t n = Count(Field(r, 1), at);
        for (std::int64_t k = 0; k < n; ++k) {
          Short(r);
          Short(r);
          String(r);
        }
        break;
      }
      case graphop::kCategoryLabels: {
        const std::int64_t n = Count(Field(r, 6), at);
        for (std::int64_t k = 0; k < n; ++k) String(r);
        break;
      }
      case graphop::kPageGridLabels: {
        // Each count is checked by itself before the two are added, and the labels are then read
        // as one run.
        const std::int64_t n = Count(Field(r, 1), at) + Count(Field(r, 4), at);
        for (std::int64_t k = 0; k < n; ++k) String(r);
        break;
      }
      case graphop::kEntryShading:
        while (Int32(r) != -1) Int32(r);
        // The second list holds single integers, not pairs, so the condition does all the reading
        // and the body stays empty.
        while (Int32(r) != -1) {
        }
        break;
      case graphop::kVerticalValueLabels: ValueLabelsRest(r, 1); break;
      case graphop::kHorizontalValueLabels: ValueLabelsRest(r, 2); break;
      default: throw std::logic_error("graph opcode without a variable payload: " + std::to_string(r.opcode));
    }
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t position_;
};

// Quotes and backslashes get a backslash in front, so the end of the string stays clear: a"b
// becomes "a\"b". Other characters pass unchanged.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// Four decimals give a fixed form for comparison, 0.5 becoming 0.5000; snprintf cuts off anything
// longer than the buffer.
std::string Decimal(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  return buffer;
}

}  // namespace

std::string GraphRecord::Text() const {
  std::string line = std::to_string(opcode);
  // The negative opcode must be caught before the table lookup. An opcode the table does not hold
  // is written with its number and IGNORED.
  if (opcode < 0) line = "GRAPH";
  else if (const GraphOpcodeInfo* info = FindGraphOpcode(opcode)) line += std::string(" ") + info->name;
  else line += " IGNORED";
  for (const GraphField& f : fields) {
    line += ' ';
    switch (f.kind) {
      case GraphField::kShort:
      case GraphField::kInt32:
      case GraphField::kByte: line += std::to_string(f.integer); break;
      case GraphField::kFraction:
      case GraphField::kFixed: line += Decimal(f.value); break;
      case GraphField::kString: line += Quoted(f.text); break;
      case GraphField::kFont: {
        char spec[16];
        std::snprintf(spec, sizeof spec, "0x%04X", static_cast<unsigned>(f.integer));
        line += std::string("font(") + spec + "," + Quoted(f.text) + ")";
        break;
      }
    }
  }
  return line;
}

// For records without a header in front: the magic number is not looked for, so a header's first
// byte would be taken as an opcode.
std::vector<GraphRecord> DecodeGraphRecords(const unsigned char* data, std::size_t size) {
  Decoder decoder(data, size, 0);
  std::vector<GraphRecord> records;
  while (!decoder.AtEnd()) records.push_back(decoder.Record());
  return records;
}

DecodedGraph DecodeGraphStream(const std::vector<unsigned char>& bytes) {
  Decoder decoder(bytes.data(), bytes.size(), 0);
  if (!decoder.HeaderFollows()) throw std::runtime_error("graph stream: no header at offset 0");
  DecodedGraph graph;
  // The first header supplies the size and is not added to the records. Later headers are added,
  // with opcode -1.
  const GraphRecord header = decoder.Header();
  graph.width = static_cast<std::int32_t>(header.fields[0].integer);
  graph.height = static_cast<std::int32_t>(header.fields[1].integer);
  while (!decoder.AtEnd()) graph.records.push_back(decoder.HeaderFollows() ? decoder.Header() : decoder.Record());
  return graph;
}

DecodedGraph DecodeGraphFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("graph file " + path + " cannot be opened");
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives no bytes and then fails for want of a header.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeGraphStream(bytes);
}

}  // namespace testsupport
