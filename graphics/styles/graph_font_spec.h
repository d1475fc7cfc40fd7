#pragma once
// A graph font packed in 16 bits: bits 0-7 the point size, bit 8 bold,
// bit 9 italic, bits 10-11 carried along unchanged, bits 12-15 the index
// of the face name in the font-face table.
#include <cstdint>
#include <string>

class GraphFontSpec {
 public:
  static constexpr std::int32_t kBold = 0x100;
  static constexpr std::int32_t kItalic = 0x200;

  GraphFontSpec() = default;
  explicit GraphFontSpec(std::int32_t value) { Set(value); }

  std::int32_t Get() const { return value_; }
  void Set(std::int32_t value) { value_ = value & 0xFFFF; }

  int Size() const { return value_ & 0xFF; }
  bool Bold() const { return (value_ & kBold) != 0; }
  bool Italic() const { return (value_ & kItalic) != 0; }
  int FaceIndex() const { return (value_ >> 12) & 0xF; }
  void SetSize(int points) { value_ = (value_ & ~0xFF) | (points & 0xFF); }
  void SetBold(bool on) { value_ = on ? value_ | kBold : value_ & ~kBold; }
  void SetItalic(bool on) { value_ = on ? value_ | kItalic : value_ & ~kItalic; }
  void SetFaceIndex(int index) { value_ = (value_ & 0x0FFF) | ((index & 0xF) << 12); }

  // Appends "face,size" and ",Bold", ",Italic" as they are set.
  static void Describe(std::int32_t spec, std::string& text);

 private:
  std::int32_t value_ = 0;
};
