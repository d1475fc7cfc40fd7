#include "dataio/formats/checked_bytes.h"

#include <algorithm>

#include "core/io/unit.h"
#include "core/io/unit_device.h"

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

}  // namespace

bool UnitBytes::Attach(UNIT* unit) {
  UNIT* io = unit ? unit->IoUnit() : nullptr;
  device_ = io ? io->Device() : nullptr;
  at_ = held_ = 0;
  bufferStart_ = size_ = 0;
  if (!device_) return false;
  const long size = device_->Size();
  size_ = size > 0 ? size : 0;
  return device_->Seek(0, 0) == 0;
}

bool UnitBytes::Seek(long long offset) {
  if (!device_ || offset < 0 || offset > size_) return false;
  // Inside the bytes held: no need to read them again.
  if (offset >= bufferStart_ && offset <= bufferStart_ + static_cast<long long>(held_)) {
    at_ = static_cast<std::size_t>(offset - bufferStart_);
    return true;
  }
  if (device_->Seek(static_cast<long>(offset), 0) != 0) return false;
  bufferStart_ = offset;
  at_ = held_ = 0;
  return true;
}

bool UnitBytes::Fill(std::size_t n) {
  if (held_ - at_ >= n) return true;
  if (static_cast<long long>(n) > Left()) return false;
  // Keep the bytes not yet taken and read after them.
  if (held_ > at_) std::memmove(buffer_.data(), buffer_.data() + at_, held_ - at_);
  bufferStart_ += static_cast<long long>(at_);
  held_ -= at_;
  at_ = 0;
  // No larger than the file: small files are read often.
  const std::size_t want = std::max(n, static_cast<std::size_t>(std::min<long long>(size_, kBufferBytes)));
  if (buffer_.size() < want) buffer_.resize(want);
  while (held_ < n) {
    // No more than the file has left: some devices read all or nothing.
    const long long rest = size_ - bufferStart_ - static_cast<long long>(held_);
    const std::size_t ask = static_cast<std::size_t>(std::min<long long>(rest, static_cast<long long>(buffer_.size() - held_)));
    const std::size_t got = ask > 0 ? device_->Read(buffer_.data() + held_, 1, ask) : 0;
    if (got == 0) return false;
    held_ += got;
  }
  return true;
}

const unsigned char* UnitBytes::Take(std::size_t n) {
  if (!device_ || !Fill(n)) return nullptr;
  const unsigned char* p = buffer_.data() + at_;
  at_ += n;
  return p;
}

bool UnitBytes::Read(void* out, std::size_t n) {
  if (n == 0) return true;
  const unsigned char* p = Take(n);
  if (!p) return false;
  std::memcpy(out, p, n);
  return true;
}
