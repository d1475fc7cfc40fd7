#pragma once
// The element blocks that permanent arrays own, each with a serial number
// of its allocation. An array placed over another's storage (OVERLAY)
// keeps the block and serial it borrows from, so a later use can tell
// that the owner has since freed or replaced that block.
#include <cstdint>

// Records a newly owned block; returns its serial (never 0).
std::uint64_t RegisterOwnedBlock(const void* block);
// The block is about to be freed.
void ForgetOwnedBlock(const void* block);
// The serial of a live owned block; 0 when the block is not recorded.
std::uint64_t OwnedBlockSerial(const void* block);
