#pragma once
// What the machine offers: the size no single request may pass.
#include <cstddef>

// Bytes of physical memory, or the process's address-space or container
// limit when that is lower; read once from the system.
std::size_t SystemMemoryBytes();

// Fresh memory is faulted in page by page: for a block of megabytes about
// to be written whole, large pages cut that cost many times over. Asks for
// them over the block's whole 2 MB pages (no effect elsewhere).
void AdviseLargePages(void* block, std::size_t bytes);
// The same for a block some of whose small pages are in place already
// (a run of heap blocks whose headers are written): its whole 2 MB pages
// become large pages at once, where the system can.
void GatherLargePages(void* block, std::size_t bytes);
// Gives the whole pages inside a block back to the system, which then
// reads zero there; for memory no longer looked at inside a block that
// lives on.
void ReturnPages(void* block, std::size_t bytes);
