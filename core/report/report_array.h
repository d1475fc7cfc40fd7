#pragma once
// A growable array that takes its storage from the object it belongs to,
// so every array of a report lives in the report's own pool.
#include "core/memory/ehandle.h"

class ReportArray final : public EMemoryHandle {
 public:
  ReportArray(EObject* owner, long itemSize) : owner_(owner) { Init(itemSize); }
  ~ReportArray() override { FreeBuffer(); }
  ReportArray(const ReportArray&) = delete;
  ReportArray& operator=(const ReportArray&) = delete;

  void* Allocate(std::size_t bytes) override { return owner_->Allocate(bytes); }
  void Free(void* block) override { owner_->Free(block); }

  // Empty, with `step` items of room made on first use.
  void Prepare(long step) {
    SetCount(0);
    SetStep(step);
  }
  // Becomes a copy of other's items, in room for just those: a whole step
  // per storage row would make a large report's copy several times its size.
  void CopyItems(const EMemoryHandle& other) {
    if (other.Count() > Capacity()) Reserve(other.Count());
    SetCount(other.Count());
    if (other.Count() > 0)
      std::memcpy(Buffer(), other.Buffer(), static_cast<std::size_t>(other.Count() * ItemSize()));
  }
  std::int32_t Int(long i) const {
    std::int32_t v;
    std::memcpy(&v, ItemAddress(i), 4);
    return v;
  }
  void SetInt(long i, std::int32_t v) { std::memcpy(ItemAddress(i), &v, 4); }

 private:
  EObject* owner_;
};
