/*
 * Maps names to objects for a symbol table, ignoring case. BucketOf turns a name into the number
 * of an inline bucket record, and FindInBucket walks from there along the chained overflow blocks.
 * A blank first name character marks an empty record, and an empty bucket has no chain; insertion,
 * removal and visiting all rely on this. Bind doubles the buckets through Rehash before a new name
 * would outnumber them, so records can move whenever a name is added.
 */
#include "language/values/hash_table.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/similarity.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"

namespace {

// Clearing to zero is not enough, because emptiness is read from a blank first name character.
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
  EmptyBuckets();
}

// Must agree with the growth test in Bind. Starting at 40, 80 entries give 80 buckets and 100
// entries give 160 (40, 80, 160).
int EHashTable::BucketsHolding(int buckets, long entries) {
  // As Bind grows the table: doubled before an entry that would pass one
  // entry a bucket.
  while (entries > buckets && buckets <= INT_MAX / 2) buckets *= 2;
  return buckets;
}

void EHashTable::EmptyBuckets() {
  for (int b = 0; b < buckets_; ++b) MakeEmpty(*Bucket(b));
}

void EHashTable::Clear() {
  EmptyBuckets();
  entries_ = 0;
}

int EHashTable::BucketOf(const char* name) const {
  // FNV-1a over the name upper-cased (a name is found in whatever case it
  // is given, as the comparison ignores case), then mixed so that names
  // differing only in their last digits spread over every bucket.
  std::uint64_t h = 14695981039346656037ull;
  // Stops at a blank as well as at NUL, so a blank-padded stored name and a plain string of the
  // same name reach the same bucket. Place depends on this when it hashes a record's own name.
  for (int i = 0; i < kNameLength && name[i] != '\0' && name[i] != ' '; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    h = (h ^ ((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c)) * 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<int>(h % static_cast<std::uint64_t>(buckets_));
}

SymbolEntry* EHashTable::Find(const char* name, SymbolEntry* out) {
  // When the name is absent, *out is left as it was.
  SymbolEntry* e = FindInBucket(BucketOf(name), name);
  if (e && out) *out = *e;
  return e;
}

SymbolEntry* EHashTable::FindInBucket(int bucket, const char* name) const {
  for (SymbolEntry* e = Bucket(bucket); e && e->name.text[0] != ' '; e = e->next)
    if (NamesEqual(e->name.text, name)) return e;
  return nullptr;
}

SymbolEntry* EHashTable::Place(const SymbolEntry& record, SymbolEntry*& spare) {
  return PlaceInBucket(BucketOf(record.name.text), record, spare);
}

SymbolEntry* EHashTable::PlaceInBucket(int bucket, const SymbolEntry& record, SymbolEntry*& spare) {
  SymbolEntry* head = Bucket(bucket);
  if (head->name.text[0] == ' ') {
    *head = record;
    // During Rehash the record still carries the link of its old chain, which must not come along.
    head->next = nullptr;
    return head;
  }
  SymbolEntry* tail = head;
  while (tail->next) tail = tail->next;
  SymbolEntry* node = spare ? spare : static_cast<SymbolEntry*>(MemAllocPerm(1, sizeof(SymbolEntry)));
  spare = nullptr;
  *node = record;
  node->next = nullptr;
  tail->next = node;
  return node;
}

void EHashTable::Rehash() {
  // The old buckets stay until every entry is in the new ones; their chain
  // blocks are used again for the new chains.
  auto* old = reinterpret_cast<SymbolEntry*>(Buffer());
  const int oldBuckets = buckets_;
  buckets_ *= 2;
  AllocateFresh(buckets_);
  EmptyBuckets();
  std::vector<SymbolEntry*> pool;  // old chain blocks free to take a new chain entry
  // A chain keeps its order here, since each new bucket is fed by one old bucket only. With 40
  // buckets, hashes 95 and 135 share bucket 15; with 80 they go to 15 and 55.
  for (int b = 0; b < oldBuckets; ++b) {
    if (old[b].name.text[0] == ' ') continue;
    for (SymbolEntry* e = &old[b]; e;) {
      // The copy comes first because the block of e joins the pool next and Place may overwrite it
      // at once. The walk goes on from the copy's link.
      const SymbolEntry record = *e;
      if (e != &old[b]) pool.push_back(e);
      e = record.next;
      SymbolEntry* spare = pool.empty() ? nullptr : pool.back();
      const bool offered = spare != nullptr;
      Place(record, spare);
      // Place nulls spare only when a chain took the block. If the record went into an empty
      // bucket, the block stays in the pool for a later entry.
      if (offered && !spare) pool.pop_back();
    }
  }
  for (SymbolEntry* node : pool) MemFreePerm(node);
  Free(old);
}

SymbolEntry* EHashTable::Bind(const char* name, void* object, int code, int typeId, bool builtIn,
                              bool& isNew) {
  int bucket = BucketOf(name);
  SymbolEntry* e = FindInBucket(bucket, name);
  isNew = e == nullptr;
  if (isNew) {
    if (entries_ >= buckets_ && buckets_ <= INT_MAX / 2) {
      Rehash();
      // The bucket number depends on the bucket count, so the one computed before the doubling no
      // longer holds.
      bucket = BucketOf(name);
    }
    SymbolEntry record;
    MakeEmpty(record);
    StoreName(record, name);
    SymbolEntry* spare = nullptr;
    e = PlaceInBucket(bucket, record, spare);
    ++entries_;
  }
  // Rebinding an existing name changes only these four fields, so its first-use line and its place
  // in the chain survive.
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
    // The head lives inside the bucket array and cannot be freed, so the next entry moves up into
    // it and that entry's block is freed. Pointers to either record are stale afterwards.
    if (SymbolEntry* successor = head->next) {
      *head = *successor;
      MemFreePerm(successor);
    } else {
      MakeEmpty(*head);
    }
    --entries_;
    return;
  }
  for (SymbolEntry* prev = head; prev->next; prev = prev->next) {
    SymbolEntry* e = prev->next;
    if (NamesEqual(e->name.text, name)) {
      prev->next = e->next;
      MemFreePerm(e);
      --entries_;
      return;
    }
  }
}

void EHashTable::FindSimilarNames(const char* name, EMemoryHandle& results) const {
  // Matches arrive in bucket order, not by score, and a score of exactly 0.8 is left out.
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
