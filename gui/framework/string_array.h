#pragma once
// An indexed list of strings kept one after another in one byte array,
// each with its NUL, and an offset per string. Replacing a string appends
// the new text; the old bytes stay, unreferenced.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class StringArray {
 public:
  StringArray() = default;

  void Add(const char* text);  // null adds an empty string
  template <class... A>
  void AddFormat(const char* format, A... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    Add(buffer);
  }
  // String i becomes the text; i past the end is ignored.
  void Set(int i, const char* text);
  // The string's address; null when absent.
  const char* Get(int i) const;
  // Copies string i (an empty string when absent).
  std::string CopyTo(int i) const;
  // At most 250 characters of string i in one process-wide buffer that the
  // next call overwrites.
  const char* CopyToStatic(int i) const;
  int Count() const { return static_cast<int>(offsets_.size()); }
  void Clear();
  std::size_t ByteCount() const { return bytes_.size(); }

 private:
  std::uint32_t Append(const char* text);
  std::vector<std::uint32_t> offsets_;
  std::vector<char> bytes_;
};
