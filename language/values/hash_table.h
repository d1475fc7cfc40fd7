#pragma once
// A symbol table: buckets of SymbolEntry records, with overflow entries in
// permanent blocks chained from their bucket. The buckets double as the
// names outnumber them, so a look-up stays quick with a million names.
#include "core/memory/ehandle.h"
#include "language/values/symbol_entry.h"

// A nearest-name proposal.
struct SimilarName {
  char name[24];  // up to 16 characters, NUL-terminated
  double score;
};

// Higher score first (for qsort over SimilarName records).
int CompareSimilarity(const void* a, const void* b);

class EHashTable : public EPermHandle {
 public:
  // Buckets a table starts with.
  static constexpr int kGlobalBuckets = 500;
  static constexpr int kLocalBuckets = 40;

  explicit EHashTable(int buckets);
  // The buckets a table that starts with `buckets` has once it holds
  // `entries`: made at that size, a table about to be filled skips the
  // doublings on the way and ends the same (a bucket's chain keeps its
  // entries in the order they came in).
  static int BucketsHolding(int buckets, long entries);
  EHashTable(const EHashTable&) = delete;
  EHashTable& operator=(const EHashTable&) = delete;

  // Empties every bucket.
  void Clear();
  // The table's own entry of the name, copied into *out; null when absent.
  SymbolEntry* Find(const char* name, SymbolEntry* out);
  // Binds the name: an existing entry is overwritten in place, otherwise a
  // new entry goes into the empty bucket or the end of the chain. isNew
  // tells which. A new entry may double the buckets first, which moves the
  // entries (a pointer from an earlier Find or Bind is then stale).
  SymbolEntry* Bind(const char* name, void* object, int code, int typeId, bool builtIn, bool& isNew);
  // Removes the name's entry; absent names are ignored.
  void Remove(const char* name);

  int BucketCount() const { return buckets_; }
  long EntryCount() const { return entries_; }
  SymbolEntry* Bucket(int i) const { return reinterpret_cast<SymbolEntry*>(ItemAddress(i)); }
  int BucketOf(const char* name) const;

  // Visits every non-empty entry, bucket by bucket, each chain from its head.
  template <class F>
  void ForEachEntry(F visit) const {
    for (int b = 0; b < buckets_; ++b)
      for (SymbolEntry* e = Bucket(b); e && e->name.text[0] != ' '; e = e->next) visit(*e);
  }

  // Appends a SimilarName for every entry scoring above 0.8 against name.
  void FindSimilarNames(const char* name, EMemoryHandle& results) const;
  // With the symbol-use switch on, lists the entries never used in the
  // block (procedures and user functions aside).
  void ListNeverUsed(const char* blockName) const;

 private:
  void EmptyBuckets();
  // Doubles the buckets and enters every entry again.
  void Rehash();
  // Enters a record whose name is absent into an empty bucket or the end
  // of its chain. A chain entry takes the permanent block `spare` (then
  // null) or a new one.
  SymbolEntry* Place(const SymbolEntry& record, SymbolEntry*& spare);
  SymbolEntry* PlaceInBucket(int bucket, const SymbolEntry& record, SymbolEntry*& spare);
  // The entry of the name in the chain of the bucket; null when absent.
  SymbolEntry* FindInBucket(int bucket, const char* name) const;

  int buckets_;
  long entries_ = 0;
};
