// The program's global operator new: the library's own loop over the new
// handler, except that a refused request notes its size before
// std::bad_alloc is thrown, so the interpreter can report error 1504 with
// it. Deletion is replaced alongside, so every block new hands out goes
// back through the same pair of malloc and free.
#include <cstdlib>
#include <new>

#include "core/memory/refused_request.h"

void* operator new(std::size_t size) {
  for (;;) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) {
      NoteRefusedRequest(size);
      throw std::bad_alloc();
    }
    handler();
  }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    TakeRefusedRequest();  // the caller handles the null; nothing to report
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
