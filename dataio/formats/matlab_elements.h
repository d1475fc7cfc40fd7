#pragma once
// The data elements of version-5 MAT files: a tag (type and byte count, or
// the small form with the count in the tag's upper half and up to four
// bytes of data in its second word), then the data padded to 8 bytes. A
// compressed element holds a zlib stream whose content is again elements;
// it is inflated a piece at a time, never further than the element inside
// it says it reaches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dataio/formats/unit_bytes.h"

// Element types.
inline constexpr std::uint32_t kMatInt8 = 1;
inline constexpr std::uint32_t kMatUInt8 = 2;
inline constexpr std::uint32_t kMatInt16 = 3;
inline constexpr std::uint32_t kMatUInt16 = 4;
inline constexpr std::uint32_t kMatInt32 = 5;
inline constexpr std::uint32_t kMatUInt32 = 6;
inline constexpr std::uint32_t kMatSingle = 7;
inline constexpr std::uint32_t kMatDouble = 9;
inline constexpr std::uint32_t kMatMatrix = 14;
inline constexpr std::uint32_t kMatCompressed = 15;

// Bytes of one value of a numeric element type; 0 for types not read as
// numbers (8, 10-18).
int MatValueBytes(std::uint32_t type);

// The bytes of one top-level element's content, read in order: a range of
// the file, or the inflated content of a compressed element.
class MatElementStream {
 public:
  MatElementStream() = default;
  ~MatElementStream();
  MatElementStream(const MatElementStream&) = delete;
  MatElementStream& operator=(const MatElementStream&) = delete;

  // The file's bytes from `start` to `end`.
  bool OpenPlain(UnitBytes& file, std::int64_t start, std::int64_t end);
  // The inflated content of the zlib stream stored from `start` to `end`.
  bool OpenCompressed(UnitBytes& file, std::int64_t start, std::int64_t end);
  // At most n more bytes are given from here on.
  void Limit(std::int64_t n) { limit_ = consumed_ + n; }
  std::int64_t Left() const { return limit_ - consumed_; }
  // n bytes in place (n at most kMaxTake), valid until the next call; null
  // when the content ends first or the stream is damaged.
  const unsigned char* Take(std::size_t n);
  bool Read(void* out, std::size_t n);
  bool Skip(std::int64_t n);

  static constexpr std::size_t kMaxTake = std::size_t{1} << 18;

 private:
  bool Inflate(std::size_t n);
  void End();

  UnitBytes* file_ = nullptr;
  bool compressed_ = false;
  std::int64_t filePos_ = 0, fileEnd_ = 0;
  void* zlib_ = nullptr;  // z_stream while a compressed element is open
  bool streamEnded_ = false;
  std::unique_ptr<unsigned char[]> out_;  // kOutputBytes, filled before it is read
  std::size_t at_ = 0, held_ = 0;
  std::int64_t consumed_ = 0, limit_ = 0;
};

// A tag as read: the small form's data is kept in `small`.
struct MatTag {
  std::uint32_t type = 0;
  std::uint32_t bytes = 0;
  bool isSmall = false;
  unsigned char small[4] = {};
  // Bytes the element's data take in the stream after the tag, padding
  // included.
  std::int64_t Padded() const { return isSmall ? 0 : (static_cast<std::int64_t>(bytes) + 7) / 8 * 8; }
};

bool ReadMatTag(MatElementStream& in, bool swap, MatTag& tag);

// The head of a matrix element up to its real part.
struct MatMatrixHead {
  int matrixClass = 0;
  bool complex = false;  // an imaginary part follows the real one
  bool logical = false;
  std::string name;
  std::int64_t rows = 0, columns = 0;
  // An array of more than two dimensions: its extents ("2x3x4"), its
  // columns those of all its pages; empty for a matrix.
  std::string shape;
  MatTag real;  // the real part's tag; values follow in the stream
};

// Reads a matrix element's head from its content (the stream limited to
// it). False when the elements overrun the matrix or are not as a matrix
// has them; `readable` tells whether its real part holds numbers of a type
// read here, enough of them for rows x columns values.
bool ReadMatMatrixHead(MatElementStream& in, bool swap, MatMatrixHead& head, bool& readable);

// What a matrix is that is not read as numbers ("a cell array", "text" ...),
// for the message that names it.
const char* MatUnreadKind(const MatMatrixHead& head);
