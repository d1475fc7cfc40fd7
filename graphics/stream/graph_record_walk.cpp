// The record walk: the catalogue gives each record's fixed part; the
// counted and terminated parts follow the rules beside each opcode.
#include "graphics/stream/graph_record_walk.h"

#include <cstdint>
#include <vector>

#include "graphics/stream/graph_opcodes.h"
#include "graphics/stream/graph_value_encoding.h"

namespace {

// A cursor over the bytes with a sticky failure flag: once ok_ is false it stays false, number
// reads give 0 and the loops stop. That lets the record code read on without testing each result.
// The data is not owned and must outlive the walk.
class Walk {
 public:
  Walk(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  bool Whole() {
    while (ok_ && at_ < size_) Record();
    // An empty run passes, since no record was cut.
    return ok_ && at_ == size_;
  }

 private:
  bool Take(std::size_t n) {
    // Comparing with the bytes left, not with at_ + n, cannot overflow, because at_ never passes
    // size_.
    if (!ok_ || size_ - at_ < n) return ok_ = false;
    at_ += n;
    return true;
  }
  std::int64_t Short() {
    if (!Take(2)) return 0;
    return graphstream::LoadShort(data_ + at_ - 2);
  }
  std::int64_t Int32() {
    if (!Take(4)) return 0;
    return graphstream::LoadInt32(data_ + at_ - 4);
  }
  void Text() {
    std::size_t end = at_;
    while (end < size_ && data_[end] != 0) ++end;
    // The NUL must lie inside the data. A text of 255 characters passes and one of 256 fails,
    // though the stream reader would shorten it.
    if (end >= size_ || end - at_ > static_cast<std::size_t>(graphstream::kMaxTextLength)) {
      ok_ = false;
      return;
    }
    at_ = end + 1;
  }
  // A count read from the data: never more items than bytes remain.
  std::int64_t Count(std::int64_t n) {
    // Each counted item takes at least one byte, so a larger count cannot be met; refusing it here
    // bounds the loops that follow.
    if (n < 0 || static_cast<std::size_t>(n) > size_ - at_) ok_ = false;
    return ok_ ? n : 0;
  }
  static bool Overlay(std::int64_t sides) {
    return sides == graphop::kOverlayLeft || sides == graphop::kOverlayRight;
  }

  // Reads the opcode, then the fixed part by its layout, then any variable part, which needs the
  // values kept in fields_.
  void Record() {
    const int opcode = data_[at_++];
    switch (ClassifyGraphOpcode(opcode)) {
      case GraphOpcodeKind::kIgnored: return;
      case GraphOpcodeKind::kEndsPage: ok_ = false; return;
      case GraphOpcodeKind::kRecord: break;
    }
    // Integer fields of the fixed part, a font counting as one.
    fields_.clear();
    // Not null here, because the opcode was just classified as a record.
    const char* layout = FindGraphOpcode(opcode)->layout;
    for (; ok_ && *layout && *layout != '*'; ++layout) {
      switch (*layout) {
        case 's': fields_.push_back(Short()); break;
        case 'i': fields_.push_back(Int32()); break;
        // Values the variable part has no use for still push a 0, so that positions in fields_
        // stay in step with the layout; a point pushes two.
        case 'f': Take(2), fields_.push_back(0); break;
        case 'p': Take(4), fields_.push_back(0), fields_.push_back(0); break;
        case 'x': Take(4), fields_.push_back(0); break;
        case 't': Text(), fields_.push_back(0); break;
        case 'F': Take(2), Text(), fields_.push_back(0); break;
        case 'b': Take(1), fields_.push_back(0); break;
        default: ok_ = false;
      }
    }
    if (ok_ && *layout == '*') Variable(opcode);
  }

  // `intervals` is the position of the interval count, with the sides right after it: 1 for the
  // vertical axis, 2 for the horizontal one, whose inset mode comes first.
  void AxisRest(std::size_t intervals) {
    if (Overlay(fields_[intervals + 1])) Take(8);
    const std::int64_t n = Count(fields_[intervals]);
    // The bound is inclusive because n intervals have n + 1 tick labels: 4 intervals read 5 texts.
    for (std::int64_t i = 0; ok_ && i <= n; ++i) Text();
    // Anything but -1 is a zero-line style, followed by its two-byte fraction.
    if (ok_ && Short() != -1) Take(2);
  }
  void ValueLabelsRest(std::size_t sides) {
    if (Overlay(fields_[sides])) Take(8);
    while (ok_) {
      const std::int64_t flag = Short();
      if (flag == -1) return;
      // At the end of the data Short gives 0, which also lands here, so a missing end mark fails
      // the walk.
      if (flag != 1) ok_ = false;
      Take(2);
      Text();
    }
  }

  void Variable(int opcode) {
    switch (opcode) {
      case graphop::kVerticalAxis: AxisRest(1); break;
      case graphop::kHorizontalAxis: AxisRest(2); break;
      case graphop::kScatterSeries: {
        // Styles 4 to 7 carry a fixed base ahead of the series.
        if (fields_[0] >= 4 && fields_[0] <= 7) Take(4);
        const std::int64_t pairs = Count(fields_[3]);
        for (std::int64_t k = 0; ok_ && k < pairs; ++k) {
          Short();
          // The short 0 ends a series; a failed read gives 0 too, but then ok_ is already false.
          for (std::int64_t flag; ok_ && (flag = Short()) != 0;) {
            if (flag == 1) Take(4);
            else if (flag != -1) ok_ = false;
          }
        }
        break;
      }
      case graphop::kLineSeries: {
        const std::int64_t n = Count(fields_[0]);
        for (std::int64_t k = 0; ok_ && k < n; ++k) {
          Short();
          while (ok_ && Int32() != -1) Take(2);
        }
        break;
      }
      case graphop::kBarSeries: {
        const std::int64_t n = Count(fields_[0]);
        for (std::int64_t k = 0; ok_ && k < n; ++k) Short();
        // Worked out in 64 bits, so extreme int32 entries do not overflow; first 1 and last 12
        // give 12 entries, which need at least 24 bytes.
        const std::int64_t entries = fields_[2] - fields_[1] + 1;
        // Each entry takes at least its two-byte end mark.
        const std::int64_t count = Count(entries < 0 ? 0 : entries * 2) / 2;
        for (std::int64_t e = 0; ok_ && e < count; ++e)
          while (ok_ && Short() != -1) Take(2);
        break;
      }
      case graphop::kKey: {
        const std::int64_t n = Count(fields_[1]);
        // The four bytes are the style number and the sample kind, two shorts.
        for (std::int64_t k = 0; ok_ && k < n; ++k) Take(4), Text();
        break;
      }
      case graphop::kCategoryLabels: {
        const std::int64_t n = Count(fields_[6]);
        for (std::int64_t k = 0; ok_ && k < n; ++k) Text();
        break;
      }
      case graphop::kPageGridLabels: {
        // Each count is checked by itself against the bytes left; the texts then catch a sum that
        // is too large.
        const std::int64_t n = Count(fields_[1]) + Count(fields_[4]);
        for (std::int64_t k = 0; ok_ && k < n; ++k) Text();
        break;
      }
      case graphop::kEntryShading:
        while (ok_ && Int32() != -1) Int32();
        // The body is empty because the condition itself consumes each entry offset.
        while (ok_ && Int32() != -1) {
        }
        break;
      case graphop::kVerticalValueLabels: ValueLabelsRest(1); break;
      case graphop::kHorizontalValueLabels: ValueLabelsRest(2); break;
      // A layout given a '*' without a case here makes the walk fail rather than lose its place.
      default: ok_ = false;
    }
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
  std::vector<std::int64_t> fields_;
};

}  // namespace

// The first byte is taken as an opcode, so a stream header must not be included.
bool GraphRecordsAreWhole(const unsigned char* data, std::size_t size) { return Walk(data, size).Whole(); }
