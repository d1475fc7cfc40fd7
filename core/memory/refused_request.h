#pragma once
// The size of the last heap request the system refused on this thread, so
// that an allocation failure caught far from its cause (a container that
// threw std::bad_alloc) can still be reported with its size.
#include <cstddef>
#include <new>
#include <stdexcept>

#include "core/messages/errors.h"

// Called just before std::bad_alloc is thrown for a request of `bytes`.
void NoteRefusedRequest(std::size_t bytes);
// The size noted since the last call, then forgotten; the largest size_t
// when none was noted (a request too large to state, as std::length_error
// and std::bad_array_new_length report).
std::size_t TakeRefusedRequest();

// Runs `work`: a container in it that could not grow ends it like any
// request the memory manager refuses, with error 1504 and the size, never
// the process. Its own storage has unwound when the message is printed.
template <class Work>
void RunRefusingOutOfMemory(Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    RaiseError(1504, static_cast<double>(TakeRefusedRequest()));
  } catch (const std::length_error&) {
    RaiseError(1504, static_cast<double>(TakeRefusedRequest()));
  }
}
