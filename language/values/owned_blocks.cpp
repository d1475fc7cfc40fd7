#include "language/values/owned_blocks.h"

#include <unordered_map>

namespace {

struct OwnedBlocks {
  std::unordered_map<const void*, std::uint64_t> serials;
  std::uint64_t next = 1;
};

// Blocks belong to the interpreter thread, like the arrays that own them.
OwnedBlocks& Blocks() {
  static OwnedBlocks blocks;
  return blocks;
}

}  // namespace

std::uint64_t RegisterOwnedBlock(const void* block) {
  OwnedBlocks& b = Blocks();
  // A block at an address freed without notice (memory released as a
  // whole) takes a new serial, so old borrowers still see it as gone.
  const std::uint64_t serial = b.next++;
  b.serials[block] = serial;
  return serial;
}

void ForgetOwnedBlock(const void* block) { Blocks().serials.erase(block); }

std::uint64_t OwnedBlockSerial(const void* block) {
  const OwnedBlocks& b = Blocks();
  const auto it = b.serials.find(block);
  return it == b.serials.end() ? 0 : it->second;
}
