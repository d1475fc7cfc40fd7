#include "dataio/formats/unit_bytes.h"

#include <algorithm>
#include <cstring>

#include "core/io/unit.h"
#include "core/io/unit_device.h"
#include "core/messages/errors.h"
#include "core/text/format.h"

namespace {

constexpr std::size_t kReadBlock = 1u << 16;

}  // namespace

void UnitByteReader::Bind(UNIT* unit) {
  device_ = unit && unit->IoUnit() ? unit->IoUnit()->Device() : nullptr;
  at_ = held_ = 0;
}

void UnitByteReader::Rewind() {
  if (device_) device_->Rewind();
  at_ = held_ = 0;
}

long UnitByteReader::Size() {
  return device_ ? device_->Size() : -1;
}

void UnitByteReader::Fill(std::size_t need) {
  if (!device_ || held_ - at_ >= need) return;
  if (at_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + at_, held_ - at_);
    held_ -= at_;
    at_ = 0;
  }
  if (buffer_.size() < std::max(need, kReadBlock)) buffer_.resize(std::max(need, kReadBlock));
  while (held_ < need) {
    std::size_t want = buffer_.size() - held_;
    // Some devices read all or nothing: ask for no more than they hold.
    const long size = device_->Size(), position = device_->Tell();
    if (size > 0 && position >= 0) {
      if (position >= size) return;
      want = std::min<std::size_t>(want, static_cast<std::size_t>(size - position));
    }
    const std::size_t got = device_->Read(buffer_.data() + held_, 1, want);
    if (got == 0) return;
    held_ += got;
  }
}

bool UnitByteReader::Read(void* out, std::size_t n) {
  Fill(n);
  const std::size_t take = std::min(n, held_ - at_);
  if (take) std::memcpy(out, buffer_.data() + at_, take);
  at_ += take;
  return take == n;
}

bool UnitByteReader::Skip(std::size_t n) {
  while (n > 0) {
    Fill(std::min(n, kReadBlock));
    const std::size_t take = std::min(n, held_ - at_);
    if (take == 0) return false;
    at_ += take;
      n -= take;
  }
  return true;
}

void UnitByteWriter::PutBytes(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  bytes_.insert(bytes_.end(), b, b + n);
}

UNITDEVICE* UnitByteWriter::Device() {
  auto* unit = dynamic_cast<UNIT*>(sink_);
  UNITDEVICE* device = unit && unit->IoUnit() ? unit->IoUnit()->Device() : nullptr;
  if (!device) {
    bytes_.clear();
    RaiseError(1506);
  }
  return device;
}

void UnitByteWriter::Flush() {
  if (bytes_.empty()) return;
  UNITDEVICE* device = Device();
  const bool written = device->Write(bytes_.data(), 1, bytes_.size()) == bytes_.size();
  bytes_.clear();
  if (!written) RaiseRefusedOutput(sink_);
}

void UnitByteWriter::Patch(long offset, const std::vector<unsigned char>& bytes) {
  Flush();
  UNITDEVICE* device = Device();
  const bool written = device->Seek(offset, 0) == 0 &&
                       device->Write(bytes.data(), 1, bytes.size()) == bytes.size() && device->Seek(0, 2) == 0;
  if (!written) RaiseRefusedOutput(sink_);
}
