#pragma once
// The type table: every language type is the index (type id) of a
// (kind, sub, sub2) key. A new table holds the predefined types at their
// fixed ids; programs add the types they name until the next full reset.
#include <string>

#include "core/memory/ehandle.h"
#include "language/values/type_key.h"

class TextSource;

class TypeTable : public EPermObject {
 public:
  // Room for the predefined types and those a program names, a quarter
  // of the slots kept empty; more slots when more types come.
  static constexpr int kInitialSlots = 1021;
  static constexpr int kMaxArguments = 100;
  static constexpr int kMaxNesting = 100;
  static constexpr int kAliasLength = 20;

  // Makes the handles, marks every slot empty and enters the predefined
  // types in id order.
  TypeTable();
  TypeTable(const TypeTable&) = delete;
  TypeTable& operator=(const TypeTable&) = delete;

  // The type id of a key, or -1. A miss leaves the probe position for Add.
  int Find(int kind, int sub, int sub2);
  // Appends a key that Find has just missed; returns its id.
  int Add(int kind, int sub, int sub2);
  int FindOrAdd(int kind, int sub) { return FindOrAddKey(kind, sub, 0); }
  int FindOrAddKey(int kind, int sub, int sub2);

  int Count() const { return static_cast<int>(keys_.Count()); }
  bool IsValid(int id) const { return id >= 0 && id < Count(); }
  // The key of a valid id.
  const TypeKey& Key(int id) const {
    return *reinterpret_cast<const TypeKey*>(keys_.ItemAddress(id));
  }
  int SlotCount() const { return slotCount_; }

  // Type names made by NEW; look-up returns the first match, comparing up
  // to 16 characters without regard to case.
  void AddAlias(const char* name, int typeId);
  int FindAlias(const char* name) const;

  // The type parser reads from the table's source.
  void SetSource(TextSource* source) { source_ = source; }
  // Sets the source; VOID (0) when the line ends at once, else ParseType.
  int ParseTypeFrom(TextSource& source);
  int ParseType();

  // Appends the type's text for messages.
  void TypeName(int id, std::string& out) const;
  std::string TypeName(int id) const;

 private:
  // A key's id at the slot, with the slot its probe starts from (-1: an
  // empty slot); the key itself is read from the keys.
  struct Slot {
    std::int32_t id, home;
  };
  Slot* Slots() const { return reinterpret_cast<Slot*>(slots_.Buffer()); }
  static unsigned HomeOf(int kind, int sub, int sub2, int slotCount);
  void MakeEmptySlots(int count);
  void Grow();
  int ParseNested(int depth);
  int ParseArguments(int depth);

  EPermHandle keys_;
  EPermHandle slots_;
  EPermHandle aliases_;
  int slotCount_ = 0;
  int probe_ = -1;
  int home_ = -1;
  TypeKey probeKey_{-1, -1, -1};
  TextSource* source_ = nullptr;
};

// The table in force (made at every full reset).
TypeTable& CurrentTypeTable();
void SetCurrentTypeTable(TypeTable* table);
