#include "gui/framework/undo_history.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"

namespace {

// Block header words, as byte offsets.
constexpr int kNext = 0;
constexpr int kPrevious = 4;
constexpr int kStart = 8;
constexpr int kCapacity = 12;
constexpr int kUsed = 16;
constexpr int kFurtherStart = 20;
// A step's first block goes on with its last block and its name.
constexpr int kLast = 20;
constexpr int kName = 24;
constexpr int kFirstStartBase = 28;
// Kind and length before and after a record's data.
constexpr int kRecordOverhead = 16;

std::int32_t Get(const char* block, int offset) {
  std::int32_t v;
  std::memcpy(&v, block + offset, 4);
  return v;
}

void Put(char* block, int offset, std::int32_t v) { std::memcpy(block + offset, &v, 4); }

// Clears the replay flag on every way out of a replay, errors included, so
// that a failed replay does not stop all later recording.
struct ReplayScope {
  explicit ReplayScope(int& flag) : flag(flag) { flag = 1; }
  ~ReplayScope() { flag = 0; }
  int& flag;
};

}  // namespace

EUndo::EUndo() = default;

EUndo::~EUndo() { ClearHistory(); }

int EUndo::CanUndo() { return currentIndex_ >= 0 && currentIndex_ < count_; }

int EUndo::CanRedo() { return currentIndex_ + 1 >= 0 && currentIndex_ + 1 < count_; }

int EUndo::GetUndoLabel(std::string& text) {
  text.clear();
  if (!CanUndo()) return 0;
  if (const std::int32_t step = steps_[currentIndex_]) text = Block(step) + kName;
  return 1;
}

int EUndo::GetRedoLabel(std::string& text) {
  text.clear();
  if (!CanRedo()) return 0;
  if (const std::int32_t step = steps_[currentIndex_ + 1]) text = Block(step) + kName;
  return 1;
}

std::int32_t EUndo::NewBlock(int size) {
  // The slot is reserved before the allocation, which may raise: then it
  // simply stays free.
  if (freeSlots_.empty()) {
    blocks_.push_back(nullptr);
    freeSlots_.push_back(static_cast<std::int32_t>(blocks_.size() - 1));
  }
  char* block = static_cast<char*>(MemAllocPerm(1, size));
  MemLockPerm(block);
  const std::int32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  blocks_[static_cast<std::size_t>(slot)] = block;
  return slot;
}

void EUndo::ReleaseSlot(std::int32_t slot) {
  MemFreePerm(Block(slot));
  blocks_[static_cast<std::size_t>(slot)] = nullptr;
  freeSlots_.push_back(slot);
}

int EUndo::BeginStep(const char* name) {
  recorded_ = 0;
  // Nothing is open until the new step is in place: should its block not
  // be had, later records are ignored, not added to the previous step.
  closed_ = 1;
  if (!name || !*name) return 0;
  const int length = static_cast<int>(std::min<std::size_t>(std::strlen(name), kMaxNameLength));
  const int start = kFirstStartBase + length;
  // A long name still leaves a whole block: its records then begin in the
  // next one.
  const int size = std::max(blockSize_, start);
  const std::int32_t slot = NewBlock(size);
  char* block = Block(slot);
  Put(block, kNext, 0);
  Put(block, kPrevious, 0);
  Put(block, kStart, start);
  Put(block, kCapacity, size);
  Put(block, kUsed, start);
  Put(block, kLast, slot);
  std::memcpy(block + kName, name, static_cast<std::size_t>(length));
  block[kName + length] = '\0';

  int index = currentIndex_ + 1;
  if (index == kMaxSteps) {
    FreeStep(steps_[0]);
    std::memmove(steps_, steps_ + 1, sizeof steps_[0] * (kMaxSteps - 1));
    steps_[kMaxSteps - 1] = 0;
    index = kMaxSteps - 1;
  } else {
    FreeStep(steps_[index]);
  }
  steps_[index] = slot;
  currentIndex_ = index;
  count_ = index + 1;
  closed_ = 0;
  OnHistoryChange();
  return 1;
}

void EUndo::CancelStep() {
  if (closed_) return;
  if (currentIndex_ >= 0) {
    --count_;
    --currentIndex_;
  }
  // Records that still arrive must not land in the step before.
  closed_ = 1;
  OnHistoryChange();
}

void EUndo::ClearHistory() {
  // Slots at or beyond the count may still hold cancelled or undone steps.
  for (std::int32_t& step : steps_) FreeStep(step);
  count_ = 0;
  currentIndex_ = -1;
}

void EUndo::FreeStep(std::int32_t& step) {
  if (!step) return;
  for (std::int32_t slot = step; slot;) {
    const char* block = Block(slot);
    const int used = Get(block, kUsed);
    for (int offset = Get(block, kStart); offset < used;) {
      const int kind = Get(block, offset);
      const int length = Get(block, offset + 4);
      ReleaseRecord(kind, block + offset + 8, length);
      offset += length + kRecordOverhead;
    }
    slot = Get(block, kNext);
  }
  for (std::int32_t slot = step; slot;) {
    const std::int32_t next = Get(Block(slot), kNext);
    ReleaseSlot(slot);
    slot = next;
  }
  step = 0;
}

void EUndo::AddRecord(int kind, const void* data, int length) {
  if (replaying_ || closed_ || currentIndex_ < 0 || !steps_[currentIndex_]) return;
  if (length < 0 || (length > 0 && !data)) return;
  char* first = Block(steps_[currentIndex_]);
  const std::int32_t lastSlot = Get(first, kLast);
  char* block = Block(lastSlot);
  const long long needed = static_cast<long long>(Get(block, kUsed)) + length + kRecordOverhead;
  if (Get(block, kCapacity) < needed) {
    const long long size = std::max<long long>(static_cast<long long>(length) + kFurtherStart + kRecordOverhead,
                                               blockSize_);
    // A block's size is a 32-bit word of its header.
    if (size > std::numeric_limits<std::int32_t>::max()) RaiseError(1504, static_cast<double>(size));
    const std::int32_t slot = NewBlock(static_cast<int>(size));
    char* further = Block(slot);
    Put(further, kNext, 0);
    Put(further, kPrevious, lastSlot);
    Put(further, kStart, kFurtherStart);
    Put(further, kCapacity, static_cast<std::int32_t>(size));
    Put(further, kUsed, kFurtherStart);
    Put(block, kNext, slot);
    Put(first, kLast, slot);
    block = further;
  }
  const int at = Get(block, kUsed);
  Put(block, at, kind);
  Put(block, at + 4, length);
  if (length > 0) std::memcpy(block + at + 8, data, static_cast<std::size_t>(length));
  Put(block, at + 8 + length, kind);
  Put(block, at + 12 + length, length);
  Put(block, kUsed, at + length + kRecordOverhead);
  recorded_ = 1;
}

int EUndo::EndStep() {
  if (!recorded_) CancelStep();
  closed_ = 1;
  return recorded_;
}

void EUndo::Undo() {
  if (!CanUndo() || !steps_[currentIndex_]) return;
  {
    ReplayScope replay(replaying_);
    // Last record first: each record's trailing kind and length lead to
    // its beginning.
    std::int32_t slot = Get(Block(steps_[currentIndex_]), kLast);
    const char* block = Block(slot);
    int offset = Get(block, kUsed);
    for (;;) {
      if (offset > Get(block, kStart)) {
        const int kind = Get(block, offset - 8);
        const int length = Get(block, offset - 4);
        offset -= length + kRecordOverhead;
        UndoRecord(kind, block + offset + 8, length);
      } else {
        slot = Get(block, kPrevious);
        if (!slot) break;
        block = Block(slot);
        offset = Get(block, kUsed);
      }
    }
  }
  --currentIndex_;
  OnHistoryChange();
}

void EUndo::Redo() {
  if (!CanRedo() || !steps_[currentIndex_ + 1]) return;
  ++currentIndex_;
  {
    ReplayScope replay(replaying_);
    for (std::int32_t slot = steps_[currentIndex_]; slot;) {
      const char* block = Block(slot);
      const int used = Get(block, kUsed);
      for (int offset = Get(block, kStart); offset < used;) {
        const int kind = Get(block, offset);
        const int length = Get(block, offset + 4);
        RedoRecord(kind, block + offset + 8, length);
        offset += length + kRecordOverhead;
      }
      slot = Get(block, kNext);
    }
  }
  OnHistoryChange();
}

void EUndo::OnHistoryChange() {}

int EUndo::UndoRecord(int, const void*, int) { return 0; }

int EUndo::RedoRecord(int, const void*, int) { return 0; }

void EUndo::ReleaseRecord(int, const void*, int) {}
