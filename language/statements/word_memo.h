#pragma once
// Room for what a handler worked out at one pass of a compiled instruction
// word, for the word's later passes. The executor offers it only while the
// word's option and parameter records are the ones kept for it (the word,
// the types it names and the option defaults unchanged), and only to the
// handler of that word while it runs; the room goes with the word's kept
// records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

class WordMemo {
 public:
  static constexpr std::size_t kBytes = 96;

  // What the handler of instruction `code` kept, or null.
  template <class T>
  const T* Find(int code) const {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kBytes && alignof(T) <= alignof(std::max_align_t));
    return code_ == code ? std::launder(reinterpret_cast<const T*>(bytes_)) : nullptr;
  }
  // Changes whenever the room passes to other records (or is emptied).
  unsigned Turn() const { return turn_; }
  // Keeps `value` for the word whose handler was given the room at `turn`,
  // unless the room has passed on since: a handler's evaluation may run
  // words of the same unit that take it over.
  template <class T>
  void Keep(int code, const T& value, unsigned turn) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kBytes && alignof(T) <= alignof(std::max_align_t));
    if (turn != turn_) return;
    std::memcpy(bytes_, &value, sizeof value);
    code_ = code;
  }
  void Clear() {
    code_ = 0;
    ++turn_;
  }

 private:
  int code_ = 0;
  unsigned turn_ = 0;
  alignas(std::max_align_t) unsigned char bytes_[kBytes];
};
