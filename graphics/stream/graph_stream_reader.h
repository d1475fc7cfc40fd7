#pragma once
// Reads the values of graph records from a byte source: memory, or a
// picture source of the graph window and the devices.
#include <cstddef>
#include <cstdint>
#include <string>

// A source of stream bytes. ReadByte gives -1 at the end of the data;
// Read gives the number of bytes it could copy.
class GraphByteSource {
 public:
  virtual ~GraphByteSource() = default;
  virtual int ReadByte() = 0;
  virtual std::size_t Read(void* out, std::size_t count) = 0;
};

// Bytes held in memory (not owned).
class GraphMemorySource : public GraphByteSource {
 public:
  GraphMemorySource(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  int ReadByte() override { return position_ < size_ ? data_[position_++] : -1; }
  std::size_t Read(void* out, std::size_t count) override;
  std::size_t Position() const { return position_; }
  void Seek(std::size_t position) { position_ = position < size_ ? position : size_; }
  std::size_t Size() const { return size_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Each read gives false when the data ends inside the value, which then
// holds nothing useful.
class GraphStreamReader {
 public:
  explicit GraphStreamReader(GraphByteSource& source) : source_(source) {}

  // The header; false when the data is short or the magic is wrong.
  bool Header(std::int32_t& width, std::int32_t& height);
  bool Short(std::int16_t& v);
  bool Int32(std::int32_t& v);
  // A fraction as its 16 bits, unsigned, and as its value u / 65535.
  bool FractionBits(std::uint16_t& bits);
  bool Fraction(double& v);
  bool Point(double& x, double& y) { return Fraction(x) && Fraction(y); }
  bool Fixed(double& v);
  // Keeps at most 255 characters and skips the rest up to the NUL, so a
  // hostile stream overflows nothing; false when no NUL comes.
  bool String(std::string& text);
  // The 16-bit spec (unsigned) and the face name.
  bool Font(std::int32_t& spec, std::string& faceName);

 private:
  bool Bytes(unsigned char* out, std::size_t count) { return source_.Read(out, count) == count; }
  GraphByteSource& source_;
};
