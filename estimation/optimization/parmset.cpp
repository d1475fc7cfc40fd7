/*
 * Stores a parameter set as two growing lists: the member records, and one run of code words that
 * the members share. A member refers to its code by index and not by address, so the code can move
 * when it grows. AddMember and Append make room first and then write; Clear only sets the counts
 * to 0, while Release gives the memory back.
 */
#include "estimation/optimization/parmset.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "language/values/pool_objects.h"
#include "language/values/value_kinds.h"

namespace {
constexpr std::int32_t kMemberStep = 100;
constexpr std::int32_t kCodeStep = 500;
}  // namespace

template <class T>
void PARMSET::Grow(T*& block, std::int32_t& room, std::int32_t count, std::int32_t need, std::int32_t step) {
  if (need <= room && block) return;
  // Room grows in whole steps from what there is: with room 500, step 500 and a need of 1200 it
  // goes to 1000 and then 1500. Only the first count elements are carried over.
  std::int32_t grown = room > 0 ? room : step;
  while (grown < need) grown += step;
  auto* fresh = static_cast<T*>(Allocate(sizeof(T) * static_cast<std::size_t>(grown)));
  if (block && count > 0) std::memcpy(fresh, block, sizeof(T) * static_cast<std::size_t>(count));
  if (block) Free(block);
  block = fresh;
  room = grown;
}

PARMSET* PARMSET::Create(int pool) { return NewInPool<PARMSET, PARMSET_PERM, PARMSET_TEMP>(pool); }

PARMSET* PARMSET::Construct(void* memory, int pool) {
  return ConstructInPool<PARMSET, PARMSET_PERM, PARMSET_TEMP>(memory, pool);
}

void PARMSET::Release() {
  if (members) Free(members);
  if (code) Free(code);
  members = nullptr;
  code = nullptr;
  memberCount = memberRoom = codeCount = codeRoom = 0;
}

void PARMSET::EnsureLists() {
  if (!members) Grow(members, memberRoom, 0, kMemberStep, kMemberStep);
  if (!code) Grow(code, codeRoom, 0, kCodeStep, kCodeStep);
}

void PARMSET::Clear() {
  memberCount = 0;
  codeCount = 0;
}

void PARMSET::AddMember(const char* label, std::int32_t kind, const std::int32_t* block, std::int32_t words,
                        std::int32_t* frame, const void* frameOwner) {
  EnsureLists();
  Grow(code, codeRoom, codeCount, codeCount + words, kCodeStep);
  Grow(members, memberRoom, memberCount, memberCount + 1, kMemberStep);
  // The reference is taken after the list has grown, since growing may move it.
  ParmsetMember& m = members[memberCount++];
  // Zeroing first gives the label its terminator, as at most 35 of its 36 characters are copied,
  // and starts count and everActive at 0.
  std::memset(&m, 0, sizeof m);
  std::strncpy(m.label, label, sizeof m.label - 1);
  m.codeIndex = codeCount;
  m.kind = kind;
  m.frame = frame;
  m.frameOwner = frameOwner;
  std::memcpy(code + codeCount, block, sizeof(std::int32_t) * static_cast<std::size_t>(words));
  codeCount += words;
}

void PARMSET::Append(const PARMSET& other) {
  if (!other.members) return;
  EnsureLists();
  // Copied first, so that a set appended to itself reads what it held.
  const std::vector<std::int32_t> words(other.code, other.code + other.codeCount);
  const std::vector<ParmsetMember> added(other.members, other.members + other.memberCount);
  const std::int32_t shift = codeCount;
  Grow(code, codeRoom, codeCount, codeCount + static_cast<std::int32_t>(words.size()), kCodeStep);
  std::copy(words.begin(), words.end(), code + codeCount);
  codeCount += static_cast<std::int32_t>(words.size());
  Grow(members, memberRoom, memberCount, memberCount + static_cast<std::int32_t>(added.size()), kMemberStep);
  for (ParmsetMember m : added) {
    // The appended code begins at shift, so a member that was at word 40 in its own set is at word
    // 160 when 120 words came before.
    m.codeIndex += shift;
    members[memberCount++] = m;
  }
}

void PARMSET::CopyFrom(const PARMSET& other) {
  // Without this test Clear would empty the set before Append could read it.
  if (&other == this) return;
  // A copy of a set that was never filled is never filled either.
  if (!other.HasLists()) {
    Clear();
    return;
  }
  EnsureLists();
  Clear();
  Append(other);
}
