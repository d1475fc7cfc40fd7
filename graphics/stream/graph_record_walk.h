#pragma once
// Walks the records of a graph stream without acting on them, to tell
// whether bytes from elsewhere (a saved graph file) form whole records.
#include <cstddef>

// True when the bytes are a run of whole records that ends exactly at the
// last byte; false when a record is cut, a count runs past the data or a
// byte ends the page early.
bool GraphRecordsAreWhole(const unsigned char* data, std::size_t size);
