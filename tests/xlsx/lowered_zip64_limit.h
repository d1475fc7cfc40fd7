#pragma once
// The zip writer's limit of its 32-bit fields lowered for the life of the
// object, so that small archives meet the zip64 records.
#include <cstdint>

#include "xlsx/zip_writer.h"

class LoweredZip64Limit {
 public:
  explicit LoweredZip64Limit(std::uint64_t limit) : old_(Zip64Threshold()) { Zip64Threshold() = limit; }
  ~LoweredZip64Limit() { Zip64Threshold() = old_; }
  LoweredZip64Limit(const LoweredZip64Limit&) = delete;
  LoweredZip64Limit& operator=(const LoweredZip64Limit&) = delete;

 private:
  std::uint64_t old_;
};
