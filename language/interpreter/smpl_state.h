#pragma once
// The process-wide SMPL state: defaults for ranges left open.
#include <cstdint>

struct SampleRange;

struct SmplState {
  std::int32_t start = -32766;  // not set
  std::int32_t end = -32766;
  // Length fixed by the first range used or allocated; -32766 until then.
  std::int32_t defaultLength = -32766;
  // 0 when the last SMPL only fixed the default length.
  int smplGiven = 0;
  // Encoded exclusions of the last SMPL with a mask (permanent block), or null.
  std::int32_t* exclusions = nullptr;
};

// The one record for the process (its members start as constants), reached
// inline: each range a statement reads asks for it.
extern constinit SmplState theSmplState;
inline SmplState& Smpl() { return theSmplState; }
// Drops the exclusion list and clears the flag.
void DropSmplExclusions();
// Back to the state of a fresh session.
void ClearSmplState();
// A first range with an end fixes the default length, SMPL 1..length.
void FixDefaultLength(std::int32_t length);
// The full default sample: 1 to the default length, no exclusions, the
// explicit-SMPL flag cleared.
void ResetSmplToDefault();
// The SMPL instruction's setter.
void SetSmpl(const SampleRange& range);
