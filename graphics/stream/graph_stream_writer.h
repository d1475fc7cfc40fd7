#pragma once
// Appends a graph stream's header and the values of its records, each in
// its encoding, to a byte buffer.
#include <cstdint>
#include <string_view>
#include <vector>

class GraphStreamWriter {
 public:
  explicit GraphStreamWriter(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  // The 12-byte header: magic, width and height of the picture.
  void Header(std::int32_t width, std::int32_t height);
  void Opcode(int opcode) { bytes_.push_back(static_cast<unsigned char>(opcode)); }
  void Short(std::int32_t v);
  void Int32(std::int32_t v);
  void Fraction(double v);
  void Point(double x, double y) {
    Fraction(x);
    Fraction(y);
  }
  void Fixed(double v);
  // Trimmed, cut to 255 characters, then the NUL; a blank text is one NUL.
  void String(std::string_view text);
  // The 16-bit font spec, then the face name as a string.
  void Font(std::int32_t spec, std::string_view faceName);

  std::vector<unsigned char>& Bytes() { return bytes_; }

 private:
  std::vector<unsigned char>& bytes_;
};
