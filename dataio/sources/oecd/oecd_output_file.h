#pragma once
// A native data file the download writes: made under a temporary name in
// the folder and renamed over the file's name only when complete, so a
// download never leaves a damaged file. A write that fails marks the file
// failed (the engine goes on as if it had not) and the file is then never
// renamed: the failure is reported by Commit.
#include <string>

#include "dataio/sources/oecd/oecd_reply.h"
#include "dataio/zolt_core.h"

class UNIT;

class OECDOutputFile {
 public:
  OECDOutputFile() = default;
  ~OECDOutputFile();
  OECDOutputFile(const OECDOutputFile&) = delete;
  OECDOutputFile& operator=(const OECDOutputFile&) = delete;

  // Starts an empty file to become folder/name; false with the reason
  // when the temporary file cannot be made.
  bool Create(const std::string& folder, const std::string& name, std::string& reason);
  bool IsOpen() const { return unit_ != nullptr; }
  const std::string& Path() const { return path_; }

  // Appends one series of a reply whose first year is `firstYear`.
  void Append(const OECDSeries& series, int firstYear);

  // Writes what is held, syncs and renames the file over its name; false
  // with the reason when any write failed (the file is then dropped).
  bool Commit(std::string& reason);
  // Drops the temporary file.
  void Discard();

 private:
  std::string path_, temporary_;
  UNIT* unit_ = nullptr;
  class Device;
  Device* device_ = nullptr;  // owned by the unit
  ZOLTCore core_;
  ZOLTDataCursor cursor_;  // this engine's own
};
