#pragma once
// The SERIES value: one element per entry of the workspace calendar,
// stored over a contiguous stretch of entries that only grows.
#include <cstdint>

#include "core/memory/eobject.h"
#include "core/text/na_value.h"
#include "language/values/type_key.h"

class MATRIX;
struct SeriesEncoding;

inline constexpr std::int32_t kEntryNotGiven = -32766;
inline constexpr std::int32_t kEntryEmpty = -32765;

struct EntrySpan {
  std::int32_t first;
  std::int32_t last;
};

// While on, an entry in another panel individual than the evaluator's
// current entry has no address (a lag does not reach across individuals).
// SET, CSET and GSET switch it on around their loops; error recovery
// switches it off.
extern bool panelLagCheck;
// The checks for the length of an entry loop: on as asked, then off (not
// back to what they were).
struct PanelLagScope {
  explicit PanelLagScope(bool on) { panelLagCheck = on; }
  ~PanelLagScope() { panelLagCheck = false; }
  PanelLagScope(const PanelLagScope&) = delete;
  PanelLagScope& operator=(const PanelLagScope&) = delete;
};

class SERIES : public virtual EObject {
 public:
  using EntryCallback = void* (*)(SERIES* series, std::int32_t entry);

  // Element type, its reference type and width; flags, ranges, storage and
  // callback cleared.
  void SetElementType(int elementType);

  // Ensures storage for first..last; `purpose` names the use in messages.
  void MakeRangeAvailable(EntrySpan range, const char* purpose);
  // Storage for the range, which joins the defined hull; the biased data.
  char* PrepareForWrite(EntrySpan range);
  char* ClearForWrite(EntrySpan range);
  // PrepareForWrite, except that a REAL series without storage gets a block
  // whose values are left unset, its pages untouched until written: the
  // caller writes every stored entry (storedFirst to storedLast). True in
  // `unset` when that is so.
  char* PrepareForFill(EntrySpan range, bool& unset);
  // Whether a REAL series without storage may own a block from the
  // permanent pool as its storage from entry `first` on.
  bool CanAdoptStorage(std::int32_t first) const;
  // Owns such a block (null when it may not) as the storage for the range,
  // its values as they stand: the caller writes every entry they do not
  // hold yet, as after PrepareForFill.
  char* AdoptStorage(char* block, EntrySpan range);
  // Every stored entry NA (REAL), defined range 0..0.
  void FillWithMissing();
  // The stored entries of the span NA (REAL); the defined range stays.
  void FillMissing(EntrySpan span);
  // First and last stored entry that is not NA; kEntryEmpty for both when
  // there is none. Returns first.
  std::int32_t DefinedRange(EntrySpan& out) const;
  // The name, and the REAL data over the defined range (biased, with its
  // count); null data and count 0 when every value is NA.
  void GetDefinedData(char* name, double*& data, std::int32_t& count, EntrySpan& range);
  // The element of entry t, or null outside the stored range. The plain
  // case is inline: formulas ask for it at every entry.
  void* EntryAddress(std::int32_t entry) {
    if (entryCallback || builtIn || panelLagCheck) return SpecialEntryAddress(entry);
    if (!block_ || entry < storedFirst || entry > storedLast) return nullptr;
    return data_ + static_cast<std::intptr_t>(entry) * elementWidth;
  }
  // A temporary VECTOR[REAL] of the values over the series' default range
  // (510 when it has none). A copy rather than a view of the storage: the
  // series may grow, and move its storage, while the vector is in use.
  MATRIX* AsVector();
  // The same vector over the storage itself, for a caller that only reads
  // it before anything else can run (the last argument of a reduction): a
  // series of 10^7 entries summed costs no copy of 80 MB.
  MATRIX* AsVectorView();
  // Frees the storage, clears the table slot, marks the series deleted.
  void Release();
  // "%GARCHV" and "%MVGAVGE" for the pseudo-series, else the name.
  const char* DisplayName() const;
  // Series 0, which reads 1.0 at every entry and is never written.
  bool IsConstantSeries() const { return elementType == typeid_::kReal && number == 0 && builtIn; }

  // Views that borrow the storage (vectors over it) pin it: growing a
  // pinned series would leave them dangling, so it is refused (1548).
  void Pin() { ++pins_; }
  void Unpin() { --pins_; }
  bool Pinned() const { return pins_ > 0; }
  // Storage for first..last that another value owns (a matrix over a
  // block of series): the series never frees it, and stays pinned to it.
  void UseLentStorage(char* block, std::int32_t first, std::int32_t last);
  // Storage for first..last inside a block another owner frees (the
  // frequency-domain block): the series is not pinned, and growing it
  // moves its values to a block of its own.
  void UseSharedStorage(char* block, std::int32_t first, std::int32_t last);

  // REAL element of entry t, t inside the stored range.
  double* RealData() const { return reinterpret_cast<double*>(data_); }
  // The REAL value stored at entry t; NA outside the stored range.
  double StoredValue(std::int32_t t) const {
    return block_ && t >= storedFirst && t <= storedLast ? RealData()[t] : NAValue;
  }

  std::int32_t elementType = 0;
  std::int32_t elementReferenceType = 0;
  std::int32_t number = 0;
  std::int32_t elementWidth = 0;
  std::int32_t registered = 0;
  std::int32_t builtIn = 0;
  std::int32_t hidden = 0;
  std::int32_t deleted = 0;
  std::int32_t storedFirst = 0;
  std::int32_t storedLast = 0;
  std::int32_t definedFirst = 0;
  std::int32_t definedLast = 0;
  // The index of the equation of the forecasting engine's current set
  // whose dependent variable this series is; -1 for none.
  std::int32_t equationIndex = -1;
  EntryCallback entryCallback = nullptr;
  // The combination an encoded series was made from (permanent), or null.
  SeriesEncoding* encoding = nullptr;

  char* Data() const { return data_; }
  char* Block() const { return block_; }
  bool HasStorage() const { return block_ != nullptr; }

 protected:
  SERIES() = default;
  // The storage goes back through the kind's own free operation, which
  // only the most derived class still has while it is destroyed.
  void FreeStorage();

 private:
  void* SpecialEntryAddress(std::int32_t entry);
  void ExtendStorage(std::int32_t first, std::int32_t last);
  void SetStorage(char* block, std::int32_t first, std::int32_t last);
  // A fresh block for entries first on, the storage of the range.
  char* TakeBlock(char* block, std::int32_t first, EntrySpan range);

  char* data_ = nullptr;   // biased: the element of entry t at data_ + t * width
  char* block_ = nullptr;  // element of storedFirst
  int pins_ = 0;
  bool lent_ = false;      // block_ belongs to another value
};

// SERIES first, so a series built in caller memory (array and hash
// elements) starts at that memory.
class SERIES_TEMP : public SERIES, public ETempObject {
 public:
  SERIES_TEMP() = default;
  ~SERIES_TEMP() override { FreeStorage(); }
};

class SERIES_PERM : public SERIES, public EPermObject {
 public:
  SERIES_PERM() = default;
  ~SERIES_PERM() override { FreeStorage(); }
};

// Pool -1: a permanent series; any other pool: temporary at the current level.
SERIES* CreateSeries(int pool);
SERIES* ConstructSeriesInPlace(void* memory, int pool);
// With a series its PrepareForWrite; without one a zeroed temporary
// double array over the range, biased to be indexed by entry.
double* PrepareForWriteOrTemp(SERIES* series, EntrySpan range);
