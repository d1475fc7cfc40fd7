#include "dataio/formats/biff_records.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"

namespace {
constexpr std::size_t kBlockBytes = 1u << 17;  // room for any record
}  // namespace

void RaiseDamagedExcel() { RaiseError(1819, "Excel"); }

void BiffRecordStream::Attach(IOSTRUCT* device, std::uint64_t size) {
  device_ = device;
  size_ = size;
  buffer_.resize(kBlockBytes);
  start_ = 0;
  at_ = held_ = 0;
  device_->Seek(0, 0);
}

bool BiffRecordStream::Seek(std::uint64_t position) {
  if (position > size_) return false;
  if (position >= start_ && position <= start_ + held_) {
    at_ = static_cast<std::size_t>(position - start_);
    return true;
  }
  if (device_->Seek(static_cast<long>(position), 0) != 0) return false;
  start_ = position;
  at_ = held_ = 0;
  return true;
}

bool BiffRecordStream::Fill(std::size_t n) {
  if (held_ - at_ >= n) return true;
  // Keep the unread bytes, then read what the block has room for.
  std::memmove(buffer_.data(), buffer_.data() + at_, held_ - at_);
  start_ += at_;
  held_ -= at_;
  at_ = 0;
  const std::uint64_t end = start_ + held_;
  const std::size_t room = buffer_.size() - held_;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, size_ - std::min(size_, end)));
  if (want > 0) {
    // The device stands where the buffer ends unless a seek moved it.
    if (device_->Tell() != static_cast<long>(end) && device_->Seek(static_cast<long>(end), 0) != 0) return false;
    // The size is known: a short read is a stream the device cannot give
    // whole (a damaged compound document, a file cut meanwhile).
    if (device_->Read(buffer_.data() + held_, 1, want) != want) RaiseDamagedExcel();
    held_ += want;
  }
  return held_ - at_ >= n;
}

bool BiffRecordStream::Next(std::uint16_t& id, std::uint16_t& length, const unsigned char*& body) {
  recordStart_ = Tell();
  if (!Fill(4)) return false;
  id = LittleEndian16(buffer_.data() + at_);
  length = LittleEndian16(buffer_.data() + at_ + 2);
  if (!Fill(4u + length)) RaiseDamagedExcel();
  body = buffer_.data() + at_ + 4;
  at_ += 4u + length;
  return true;
}
