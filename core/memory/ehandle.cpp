/*
 * Keeps a growable array of fixed-size items, with capacity, count and growth step all counted in
 * items rather than bytes. Appending goes through Grow, which raises the count and, when room is
 * short, has Reserve move the contents to a new block, so an item address obtained earlier may be
 * stale after the next append. A separate cursor serves the stream-style reads and writes. The
 * free functions at the end create handles by kind and edit a buffer of 4-byte words.
 */
#include "core/memory/ehandle.h"

#include <algorithm>

#include "core/app/eapplication.h"

// Drops the buffer pointer without freeing it, so call this only on a handle that holds no
// storage.
void EMemoryHandle::Init(long itemSize) {
  buffer_ = nullptr;
  capacity_ = 0;
  itemSize_ = valueSize_ = itemSize;
  count_ = 0;
  step_ = kDefaultStep;
  cursor_ = 0;
}

void EMemoryHandle::CopyConstruct(const EMemoryHandle& other) {
  Init(other.itemSize_);
  capacity_ = other.capacity_;
  valueSize_ = other.valueSize_;
  count_ = other.count_;
  step_ = other.step_;
  if (capacity_ > 0) {
    buffer_ = static_cast<char*>(Allocate(static_cast<std::size_t>(capacity_ * itemSize_)));
    CopyIn(other.buffer_, count_);
  }
}

char* EMemoryHandle::Reserve(long n) {
  if (buffer_ && capacity_ >= n) return buffer_;
  char* old = buffer_;
  const long oldCapacity = capacity_;
  buffer_ = static_cast<char*>(Allocate(static_cast<std::size_t>(n * itemSize_)));
  // The whole old capacity moves, not just the count: items beyond the
  // count survive a regrowth.
  if (old) {
    CopyIn(old, oldCapacity);
    Free(old);
  }
  capacity_ = n;
  return buffer_;
}

void EMemoryHandle::CopyIn(const void* source, long n) {
  const char* from = static_cast<const char*>(source);
  long done = 0;
  while (done < n) {
    const long remaining = n - done;
    const long chunk = std::min(remaining, kCopyChunk);
    // With 2,500,000 items the chunks are 1,000,000, 1,000,000 and 500,000, and a yield follows
    // the first two only.
    std::memcpy(buffer_ + done * itemSize_, from + done * itemSize_,
                static_cast<std::size_t>(chunk * itemSize_));
    done += chunk;
    // Long copies keep the user interface alive and can be interrupted.
    if (remaining > kCopyChunk)
      if (EApplication* app = EApplication::Instance()) app->Yield(0);
  }
}

char* EMemoryHandle::AllocateFresh(long n) {
  // The step becomes n as well, so a handle made for 50 items grows to 100 when item 51 arrives.
  step_ = capacity_ = n;
  count_ = 0;
  buffer_ = static_cast<char*>(Allocate(static_cast<std::size_t>(n * itemSize_)));
  return buffer_;
}

void EMemoryHandle::Grow(long needed) {
  // The count is raised before any storage moves; Reserve copies by the old capacity and so does
  // not depend on it.
  count_ = needed;
  if (needed <= capacity_ && buffer_) return;
  long newCapacity;
  // Growth is by one step until the capacity exceeds four steps, then to twice the need. With step
  // 100, capacity 400 grows to 500 for item 401, while capacity 500 grows to 1002 for item 501.
  if (capacity_ + step_ > 5 * step_) newCapacity = 2 * needed;
  else newCapacity = std::max(capacity_ + step_, needed);
  Reserve(newCapacity);
}

char* EMemoryHandle::SetCount(long n) {
  if (n > capacity_) Grow(n);
  else count_ = n;
  return buffer_;
}

char* EMemoryHandle::AddItems(long n) {
  const long first = count_;
  Grow(count_ + n);
  // The address is computed after Grow because the buffer may have moved.
  return ItemAddress(first);
}

char* EMemoryHandle::Push(const void* item) {
  char* p = AddItems(1);
  // Only the value size is copied; when it is smaller than the item size, the rest of the slot
  // keeps whatever it held.
  std::memcpy(p, item, static_cast<std::size_t>(valueSize_));
  return p;
}

char* EMemoryHandle::AppendBytes(const void* bytes, long length) {
  // Rounds up to whole items: 10 bytes in 4-byte items take 3, and the last 2 bytes are left
  // unset.
  char* p = AddItems((length + itemSize_ - 1) / itemSize_);
  if (length > 0) std::memcpy(p, bytes, static_cast<std::size_t>(length));
  return p;
}

char* EMemoryHandle::Assign(const void* bytes, long length) {
  count_ = 0;
  return AppendBytes(bytes, length);
}

char* EMemoryHandle::ShiftItems(long position, long k) {
  char* at = ItemAddress(position);
  if (k > 0) {
    // The caller has already raised the count by k.
    const long moving = count_ - k - position;
    // With a count of 10 already raised by k = 2 and position 3, the 5 items at 3 to 7 move to 5
    // to 9.
    if (moving > 0) std::memmove(at + k * itemSize_, at, static_cast<std::size_t>(moving * itemSize_));
  } else if (k < 0) {
    // Closing a gap expects the count not yet lowered: with count 10, position 3 and k = -2, items
    // 5 to 9 move to 3 to 7 and the count stays 10.
    const long gap = -k;
    const long moving = count_ - position - gap;
    if (moving > 0) std::memmove(at, at + gap * itemSize_, static_cast<std::size_t>(moving * itemSize_));
  }
  return at;
}

void EMemoryHandle::GetItem(long i, void* out, long bytes) const {
  std::memcpy(out, ItemAddress(i), static_cast<std::size_t>(bytes));
}

void EMemoryHandle::SetItemBytes(long i, const void* bytes, long n) {
  std::memcpy(ItemAddress(i), bytes, static_cast<std::size_t>(n));
}

void EMemoryHandle::SetItem(long i, const void* source) { SetItemBytes(i, source, valueSize_); }

void EMemoryHandle::FreeBuffer() {
  if (buffer_) Free(buffer_);
  buffer_ = nullptr;
}

void EMemoryHandle::CopyFrom(const EMemoryHandle& other) {
  capacity_ = other.capacity_;
  count_ = other.count_;
  step_ = other.step_;
  itemSize_ = other.itemSize_;
  valueSize_ = other.valueSize_;
  buffer_ = capacity_ > 0
                ? static_cast<char*>(Allocate(static_cast<std::size_t>(capacity_ * itemSize_)))
                : nullptr;
  if (buffer_) CopyIn(other.buffer_, count_);
}

std::int32_t* EMemoryHandle::PushInt(std::int32_t w) { return AppendInts(&w, 1); }

std::int32_t* EMemoryHandle::AppendInts(const std::int32_t* array, long n) {
  return reinterpret_cast<std::int32_t*>(AppendBytes(array, n * 4));
}

char* EMemoryHandle::AppendWordAligned(const void* bytes, long length) {
  const long first = count_;
  // The length is turned into 4-byte words and added to the item count, so this needs an item size
  // of 4. Null bytes reserve the words without filling them.
  Grow(count_ + (length + 3) / 4);
  char* p = reinterpret_cast<char*>(WordAddress(first));
  if (bytes && length > 0) std::memcpy(p, bytes, static_cast<std::size_t>(length));
  return p;
}

std::int32_t EMemoryHandle::SetWord(long i, std::int32_t w) {
  std::int32_t old;
  std::memcpy(&old, WordAddress(i), 4);
  std::memcpy(WordAddress(i), &w, 4);
  return old;
}

int EMemoryHandle::Seek(long offset, int whence) {
  if (whence == 0) cursor_ = offset;
  else if (whence == 1) cursor_ += offset;
  else if (whence == 2) cursor_ = count_;
  // The cursor has moved even when -1 is returned; standing exactly at the count is accepted.
  return cursor_ > count_ ? -1 : 0;
}

int EMemoryHandle::WriteAt(const void* bytes, long length) {
  const long end = cursor_ + length;
  if (end > count_) Grow(end);
  std::memcpy(buffer_ + cursor_ * itemSize_, bytes, static_cast<std::size_t>(length));
  return 1;
}

int EMemoryHandle::ReadItem(void* out) {
  if (cursor_ >= count_) return 0;
  std::memcpy(out, ItemAddress(cursor_), static_cast<std::size_t>(itemSize_));
  ++cursor_;
  return 1;
}

int EMemoryHandle::ReadBytes(void* out, long n) {
  // All or nothing: with 3 bytes left, a request for 4 returns 0 and leaves the cursor in place.
  if (cursor_ < 0 || count_ - cursor_ < n) return 0;
  std::memcpy(out, buffer_ + cursor_, static_cast<std::size_t>(n));
  cursor_ += n;
  return 1;
}

int EMemoryHandle::GetChar() {
  if (cursor_ < 0 || cursor_ >= count_) return -1;
  const unsigned char c = static_cast<unsigned char>(buffer_[cursor_++]);
  // A zero byte gives -1 just as the end does, but the cursor has already passed it.
  return c ? c : -1;
}

// ---- factories ---------------------------------------------------------------

EMemoryHandle* NewMemoryHandle(long itemSize, int kind) {
  if (kind == kPoolLocked) return new ELockedHandle(itemSize);
  if (kind == kPoolPermanent) return new EPermHandle(itemSize);
  return new ETempHandle(itemSize);
}

EMemoryHandle* NewMemoryHandleCopy(const EMemoryHandle& handle, int kind) {
  if (kind == kPoolLocked) return new ELockedHandle(handle);
  if (kind == kPoolPermanent) return new EPermHandle(handle);
  return new ETempHandle(handle);
}

EMemoryHandle* NewIntHandle(long n, int kind) {
  EMemoryHandle* h = NewMemoryHandle(4, kind);
  // Only capacity is set aside; the count starts at 0, so appended integers begin at index 0.
  h->AllocateFresh(n);
  return h;
}

// ---- code buffer -------------------------------------------------------------

void CodeBufferRemoveWord(EMemoryHandle& code, long position) {
  // Turns the 1-based position into an index: removing position 4 of 10 moves words 4 to 9 down to
  // 3 to 8.
  const long at = position - 1;
  const long after = code.Count() - position;
  if (after > 0) std::memmove(code.WordAddress(at), code.WordAddress(at + 1), static_cast<std::size_t>(after) * 4);
  code.SetCount(code.Count() - 1);
}

void CodeBufferOpenGap(EMemoryHandle& code, long position, long k) {
  // The count must rise first, since ShiftItems subtracts k again to find how many items to move.
  code.SetCount(code.Count() + k);
  code.ShiftItems(position, k);
}

void CodeBufferStoreDouble(EMemoryHandle& code, long position, double value) {
  // Fills two consecutive words, which must already exist because the count is not raised. Copying
  // bytes avoids needing 8-byte alignment at a word address.
  std::memcpy(code.WordAddress(position), &value, sizeof value);
}
