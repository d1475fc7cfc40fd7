#include "language/values/hash_table.h"

#include <cstring>

#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/similarity.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"

namespace {

void MakeEmpty(SymbolEntry& e) {
  std::memset(&e, 0, sizeof e);
  std::memset(e.name.text, ' ', sizeof e.name.text);
}

void StoreName(SymbolEntry& e, const char* name) { NameFromString(e.name, name); }

}  // namespace

int CompareSimilarity(const void* a, const void* b) {
  const double x = static_cast<const SimilarName*>(a)->score;
  const double y = static_cast<const SimilarName*>(b)->score;
  return x > y ? -1 : (x < y ? 1 : 0);
}

EHashTable::EHashTable(int buckets) : EPermHandle(sizeof(SymbolEntry)), buckets_(buckets) {
  AllocateFresh(buckets);
  Clear();
}

void EHashTable::Clear() {
  for (int b = 0; b < buckets_; ++b) MakeEmpty(*Bucket(b));
}

int EHashTable::BucketOf(const char* name) const {
  // Upper-cased like the comparison ignores case, so a name is found in
  // whatever case it is given.
  unsigned sum = 0;
  for (int i = 0; i < kNameLength && name[i] != '\0' && name[i] != ' '; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    sum += (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  }
  return static_cast<int>(sum % static_cast<unsigned>(buckets_));
}

SymbolEntry* EHashTable::Find(const char* name, SymbolEntry* out) {
  for (SymbolEntry* e = Bucket(BucketOf(name)); e && e->name.text[0] != ' '; e = e->next) {
    if (NamesEqual(e->name.text, name)) {
      if (out) *out = *e;
      return e;
    }
  }
  return nullptr;
}

SymbolEntry* EHashTable::Bind(const char* name, void* object, int code, int typeId, bool builtIn,
                              bool& isNew) {
  SymbolEntry* e = Bucket(BucketOf(name));
  isNew = true;
  if (e->name.text[0] == ' ') {
    MakeEmpty(*e);
    StoreName(*e, name);
  } else {
    for (;;) {
      if (NamesEqual(e->name.text, name)) {
        isNew = false;
        break;
      }
      if (!e->next) {
        auto* added = static_cast<SymbolEntry*>(MemAllocPerm(1, sizeof(SymbolEntry)));
        MakeEmpty(*added);
        StoreName(*added, name);
        e->next = added;
        e = added;
        break;
      }
      e = e->next;
    }
  }
  e->object = object;
  e->code = code;
  e->typeId = typeId;
  e->builtIn = builtIn ? 1 : 0;
  return e;
}

void EHashTable::Remove(const char* name) {
  SymbolEntry* head = Bucket(BucketOf(name));
  if (head->name.text[0] == ' ') return;
  if (NamesEqual(head->name.text, name)) {
    if (SymbolEntry* successor = head->next) {
      *head = *successor;
      MemFreePerm(successor);
    } else {
      MakeEmpty(*head);
    }
    return;
  }
  for (SymbolEntry* prev = head; prev->next; prev = prev->next) {
    SymbolEntry* e = prev->next;
    if (NamesEqual(e->name.text, name)) {
      prev->next = e->next;
      MemFreePerm(e);
      return;
    }
  }
}

void EHashTable::FindSimilarNames(const char* name, EMemoryHandle& results) const {
  ForEachEntry([&](const SymbolEntry& e) {
    char text[kNameLength + 1];
    NameToString(text, e.name);
    const double score = StringSimilarity(text, name);
    if (score > 0.8) {
      SimilarName r{};
      std::memcpy(r.name, text, sizeof text);
      r.score = score;
      results.Push(&r);
    }
  });
}

void EHashTable::ListNeverUsed(const char* blockName) const {
  if (!Symbols().symbolUseTrace) return;
  ForEachEntry([&](const SymbolEntry& e) {
    if (e.firstUseLine != 0 || e.code == symbolcode::kProcedure || e.code == symbolcode::kUserFunction)
      return;
    char text[kNameLength + 1];
    NameToString(text, e.name);
    PrintOutput("%s, %28t%s Declared as %s. Not Used\n", blockName, text,
                CurrentTypeTable().TypeName(e.typeId));
  });
}
