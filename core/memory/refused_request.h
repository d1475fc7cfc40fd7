#pragma once
// The size of the last heap request the system refused on this thread, so
// that an allocation failure caught far from its cause (a container that
// threw std::bad_alloc) can still be reported with its size.
#include <cstddef>

// Called just before std::bad_alloc is thrown for a request of `bytes`.
void NoteRefusedRequest(std::size_t bytes);
// The size noted since the last call, then forgotten; the largest size_t
// when none was noted (a request too large to state, as std::length_error
// and std::bad_array_new_length report).
std::size_t TakeRefusedRequest();
