#pragma once
// A table that numbers values from 1 in order of entry (equations,
// models). Temporary values leave it with their level: an entry made at a
// temporary level is alive only while that level has not been released.
#include <cstdint>
#include <vector>

#include "core/memory/ememory.h"
#include "core/memory/eobject.h"

template <class T>
class NumberedTable {
 public:
  void Clear() { entries_.clear(); }
  // Appends the value; returns its number.
  std::int32_t Append(T* value) {
    Prune();
    const EObject& object = *value;
    const int level = object.IsTemporary() ? object.PoolCode() : -1;
    entries_.push_back({value, level, level >= 0 ? MemTempLevelSerial(level) : 0});
    return static_cast<std::int32_t>(entries_.size());
  }
  // Puts a value in slot n (1-based) of an existing entry.
  void Replace(std::int32_t n, T* value) { entries_[static_cast<std::size_t>(n - 1)] = {value, -1, 0}; }
  // Entries, dead ones at the end dropped.
  std::int32_t Count() {
    Prune();
    return static_cast<std::int32_t>(entries_.size());
  }
  // Value n (1-based), null when its level is gone or n is out of range.
  T* At(std::int32_t n) const {
    if (n < 1 || n > static_cast<std::int32_t>(entries_.size())) return nullptr;
    const Entry& e = entries_[static_cast<std::size_t>(n - 1)];
    return Alive(e) ? e.value : nullptr;
  }
  // Forgets the value's entry (the value is being destroyed).
  void Remove(const T* value) {
    for (Entry& e : entries_)
      if (e.value == value) e = {nullptr, -1, 0};
    Prune();
  }

 private:
  struct Entry {
    T* value;
    int level;  // -1: permanent
    std::uint64_t serial;
  };
  static bool Alive(const Entry& e) {
    return e.value && (e.level < 0 || MemTempLevelSerial(e.level) == e.serial);
  }
  void Prune() {
    while (!entries_.empty() && !Alive(entries_.back())) entries_.pop_back();
  }
  std::vector<Entry> entries_;
};
