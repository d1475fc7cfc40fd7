/*
 * Stores strings back to back in one byte buffer and finds them by offset, since offsets stay
 * valid when the buffer grows.
 */
#include "gui/framework/string_array.h"

#include <cstring>

namespace {
constexpr std::size_t kStaticCopyLength = 250;
}

std::uint32_t StringArray::Append(const char* text) {
  const auto offset = static_cast<std::uint32_t>(bytes_.size());
  // A null text is stored as an empty string.
  const std::size_t n = text ? std::strlen(text) : 0;
  bytes_.insert(bytes_.end(), text, text + n);
  bytes_.push_back('\0');
  return offset;
}

void StringArray::Add(const char* text) { offsets_.push_back(Append(text)); }

void StringArray::Set(int i, const char* text) {
  if (i < 0 || i >= Count()) return;
  // The replaced text's bytes stay in the buffer until Clear.
  offsets_[static_cast<std::size_t>(i)] = Append(text);
}

const char* StringArray::Get(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  // The pointer can dangle after the next Add, Set or Clear.
  return bytes_.data() + offsets_[static_cast<std::size_t>(i)];
}

std::string StringArray::CopyTo(int i) const {
  const char* s = Get(i);
  return s ? std::string(s) : std::string();
}

// Each thread has one buffer, overwritten by its next call; longer texts are cut at 250 bytes.
const char* StringArray::CopyToStatic(int i) const {
  static thread_local char buffer[kStaticCopyLength + 1];
  const char* s = Get(i);
  std::size_t n = s ? std::strlen(s) : 0;
  if (n > kStaticCopyLength) n = kStaticCopyLength;
  if (n) std::memcpy(buffer, s, n);
  buffer[n] = '\0';
  return buffer;
}

void StringArray::Clear() {
  offsets_.clear();
  bytes_.clear();
}
