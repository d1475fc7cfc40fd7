/*
 * Maps (kind, sub, sub2) keys to ids through a hash table with open addressing and linear probing.
 * The keys stand in id order in keys_, while the slots hold just ids and home positions, so
 * growing rebuilds the slots and leaves the ids alone. A Find that misses remembers the free slot
 * for the Add that follows, and FindOrAddKey joins the two.
 */
#include "language/values/type_table.h"

#include <cstring>

#include "core/app/start_up_code.h"
#include "core/text/name16.h"
#include "language/values/predefined_types.h"

namespace {

TypeTable* currentTable = nullptr;

struct Alias {
  char name[TypeTable::kAliasLength];
  std::int32_t typeId;
};

}  // namespace

TypeTable& CurrentTypeTable() { return *currentTable; }
void SetCurrentTypeTable(TypeTable* table) { currentTable = table; }

ZOLT_START_UP_CODE TypeTable::TypeTable() : keys_(sizeof(TypeKey)), slots_(sizeof(Slot)), aliases_(sizeof(Alias)) {
  keys_.Reserve(500);
  keys_.SetStep(500);
  MakeEmptySlots(kInitialSlots);
  // Ids follow the order of entry, so the order of kPredefinedTypes fixes them; a repeated key
  // would get no id of its own and shift those after it.
  for (const TypeKey& k : kPredefinedTypes) FindOrAddKey(k.kind, k.sub, k.sub2);
}

unsigned TypeTable::HomeOf(int kind, int sub, int sub2, int slotCount) {
  // The offsets keep a zero field from zeroing the product: key (0, 0, 0) gives 13 * 11 * 17 =
  // 2431, home 389 of 1021 slots.
  const unsigned h = (static_cast<unsigned>(sub) + 13u) * (static_cast<unsigned>(kind) + 11u) *
                     (static_cast<unsigned>(sub2) + 17u);
  return h % static_cast<unsigned>(slotCount);
}

void TypeTable::MakeEmptySlots(int count) {
  slots_.FreeBuffer();
  slots_.AllocateFresh(count);
  slots_.SetCount(count);
  slotCount_ = count;
  for (int i = 0; i < count; ++i) Slots()[i].home = -1;
  probe_ = -1;
}

int TypeTable::Find(int kind, int sub, int sub2) {
  const int home = static_cast<int>(HomeOf(kind, sub, sub2, slotCount_));
  Slot* slots = Slots();
  int i = home;
  // The table always keeps empty slots (it grows first), so the probe ends.
  while (slots[i].home != -1) {
    const Slot& s = slots[i];
    // Different homes rule out equal keys, so the key is read only when the homes agree.
    if (s.home == home) {
      const TypeKey& k = Key(s.id);
      if (k.kind == kind && k.sub2 == sub2 && k.sub == sub) return s.id;
    }
    if (++i == slotCount_) i = 0;
  }
  probe_ = i;
  home_ = home;
  probeKey_ = TypeKey{kind, sub, sub2};
  return -1;
}

int TypeTable::Add(int kind, int sub, int sub2) {
  if (probe_ < 0 || probeKey_.kind != kind || probeKey_.sub != sub || probeKey_.sub2 != sub2) {
    // Not preceded by a Find of this key: find the free slot now.
    const int home = static_cast<int>(HomeOf(kind, sub, sub2, slotCount_));
    int i = home;
    while (Slots()[i].home != -1) i = (i + 1 == slotCount_) ? 0 : i + 1;
    probe_ = i;
    home_ = home;
  }
  const int id = Count();
  const TypeKey key{kind, sub, sub2};
  keys_.Push(&key);
  Slots()[probe_] = Slot{id, home_};
  probe_ = -1;
  // Open addressing slows down as it fills and never ends when full: keep
  // at least a quarter of the slots empty.
  if (4L * Count() >= 3L * slotCount_) Grow();
  return id;
}

// With 1021 slots the 766th key leads here (4 * 766 = 3064 >= 3063) and gives 2042 slots. Homes
// depend on the slot count, so each is computed anew.
void TypeTable::Grow() {
  MakeEmptySlots(2 * slotCount_);
  Slot* slots = Slots();
  for (int id = 0; id < Count(); ++id) {
    const TypeKey& k = Key(id);
    const int home = static_cast<int>(HomeOf(k.kind, k.sub, k.sub2, slotCount_));
    int i = home;
    while (slots[i].home != -1) i = (i + 1 == slotCount_) ? 0 : i + 1;
    slots[i] = Slot{id, home};
  }
}

int TypeTable::FindOrAddKey(int kind, int sub, int sub2) {
  const int id = Find(kind, sub, sub2);
  return id >= 0 ? id : Add(kind, sub, sub2);
}

void TypeTable::AddAlias(const char* name, int typeId) {
  Alias a{};
  // At most 19 characters are taken; a{} has zeroed the rest, so a cut name is still terminated.
  std::strncpy(a.name, name, kAliasLength - 1);
  a.typeId = typeId;
  aliases_.Push(&a);
}

int TypeTable::FindAlias(const char* name) const {
  for (long i = 0; i < aliases_.Count(); ++i) {
    const auto* a = reinterpret_cast<const Alias*>(aliases_.ItemAddress(i));
    if (NamesEqual(a->name, name)) return a->typeId;
  }
  return -1;
}
