#pragma once
// Uninitialised work arrays for the transforms and solves over long
// series. Arrays of several megabytes are aligned to 2 MB and offered to
// the kernel for transparent huge pages: first touching tens of megabytes
// page by page otherwise costs more than the arithmetic done on them.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/memory/refused_request.h"

template <class T>
class WorkArray {
 public:
  explicit WorkArray(std::size_t count) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    std::size_t bytes = count * sizeof(T) + (count == 0 ? sizeof(T) : 0);
    if (bytes >= 2 * kHuge) {
      bytes = (bytes + kHuge - 1) / kHuge * kHuge;
      data_ = static_cast<T*>(std::aligned_alloc(kHuge, bytes));
      if (data_) madvise(data_, bytes, MADV_HUGEPAGE);
    } else {
      data_ = static_cast<T*>(std::malloc(bytes));
    }
    if (!data_) {
      NoteRefusedRequest(bytes);
      throw std::bad_alloc();
    }
  }
  ~WorkArray() { std::free(data_); }
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;

  T* get() const { return data_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
};
