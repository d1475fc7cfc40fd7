/*
 * Keeps the default sample and owns its exclusion list, a permanent block that is freed before the
 * pointer to it is replaced or cleared.
 */
#include "language/interpreter/smpl_state.h"

#include "core/memory/ememory.h"
#include "numerics/kernels/sample_range.h"

constinit SmplState theSmplState;

void DropSmplExclusions() {
  SmplState& s = Smpl();
  if (s.exclusions) MemFreePerm(s.exclusions);
  s.exclusions = nullptr;
  s.smplGiven = 0;
}

void ClearSmplState() {
  DropSmplExclusions();
  Smpl() = SmplState{};
}

void FixDefaultLength(std::int32_t length) {
  DropSmplExclusions();
  SmplState& s = Smpl();
  s.defaultLength = length;
  s.start = 1;
  s.end = length;
}

void ResetSmplToDefault() {
  DropSmplExclusions();
  SmplState& s = Smpl();
  s.start = 1;
  s.end = s.defaultLength;
}

void SetSmpl(const SampleRange& range) {
  SmplState& s = Smpl();
  s.smplGiven = 1;
  if (s.defaultLength == -32766) {
    s.defaultLength = range.last;
    // Dropping the exclusions also clears the flag set above, so a first SMPL of 1 to 100 fixes
    // the length at 100 and leaves smplGiven at 0.
    DropSmplExclusions();
  } else if (s.exclusions) {
    MemFreePerm(s.exclusions);
    s.exclusions = nullptr;
  }
  s.start = range.first;
  s.end = range.last;
  if (range.mask) s.exclusions = range.ExclusionList();
}
