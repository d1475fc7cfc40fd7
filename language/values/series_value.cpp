/*
 * Manages the storage of a series: one block covers storedFirst to storedLast and is reached
 * through a biased pointer, so entry t needs no offset of its own. Writers pass through
 * PrepareForWrite, which grows the block when the range lies outside it and widens the defined
 * hull; readers use MakeRangeAvailable or EntryAddress. Growth moves the values to a new block, so
 * addresses taken earlier must not be used after it. Pins refuse that move, and lent_ marks a
 * block that another owner frees.
 */
#include "language/values/series_value.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/memory/ememory.h"
#include "core/memory/system_memory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "language/expressions/evaluator.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_encoding.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "language/values/workspace_calendar.h"
#include "core/messages/range_errors.h"

namespace {

// EntryAddress hands out addresses rather than values, so the constant needs an object that
// outlives the call.
const double kConstantOne = 1.0;

// The biased base: the element of entry t lies at base + t * width. Kept as
// integer arithmetic so no out-of-object pointer is ever formed on the way.
char* Biased(char* block, std::int32_t first, std::int32_t width) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  // With first 5 and width 8, a block at address 1000 gives 960, and entry 5 lies at 960 + 40 =
  // 1000 again.
  return reinterpret_cast<char*>(address - static_cast<std::intptr_t>(first) * width);
}

// The first entry a new block starts at: short lags at the start reuse it.
std::int32_t BlockFirst(std::int32_t first) { return first >= 2 && first <= 9 ? 1 : first; }

// Entry numbers are int32 and first >= 1, so the count always fits; the
// byte size is computed at full width.
std::size_t StorageBytes(std::int32_t first, std::int32_t last, std::int32_t width) {
  return static_cast<std::size_t>(static_cast<std::int64_t>(last) - first + 1) * static_cast<std::size_t>(width);
}

}  // namespace

void SERIES::FreeStorage() {
  // A lent block stays with its owner. The ranges and pins are left as they stand; a null block_
  // is what tells the other methods that there is no storage.
  if (block_ && !lent_) Free(block_);
  lent_ = false;
  block_ = nullptr;
  data_ = nullptr;
}

// Clears the storage pointers without freeing, so it belongs before the series has been given a
// block.
void SERIES::SetElementType(int type) {
  elementType = type;
  TypeTable& types = CurrentTypeTable();
  elementReferenceType = types.Find(typekind::kReference, 2, type);
  // A negative index means the type table has no such reference type yet, so it is added on first
  // need.
  if (elementReferenceType < 0) elementReferenceType = types.Add(typekind::kReference, 2, type);
  elementWidth = static_cast<std::int32_t>(ValueSizeOfType(type));
  registered = builtIn = hidden = deleted = 0;
  storedFirst = storedLast = definedFirst = definedLast = 0;
  entryCallback = nullptr;
  data_ = block_ = nullptr;
  pins_ = 0;
  lent_ = false;
}

void SERIES::UseLentStorage(char* block, std::int32_t first, std::int32_t last) {
  FreeStorage();
  SetStorage(block, first, last);
  // Set only now: FreeStorage has to see the flag of the previous block, and clears it.
  lent_ = true;
  Pin();
}

void SERIES::UseSharedStorage(char* block, std::int32_t first, std::int32_t last) {
  FreeStorage();
  SetStorage(block, first, last);
  lent_ = true;
}

void SERIES::SetStorage(char* block, std::int32_t first, std::int32_t last) {
  block_ = block;
  storedFirst = first;
  storedLast = last;
  data_ = Biased(block, first, elementWidth);
}

// Moves the series to a new block. The range passed must cover the old stretch completely, because
// the old values are copied whole to their place in the new one.
void SERIES::ExtendStorage(std::int32_t first, std::int32_t last) {
  first = BlockFirst(first);
  // Refused before anything is allocated or changed, so views over the old block keep their data.
  if (pins_ > 0) RaiseError(1548, Name());
  const std::size_t bytes = StorageBytes(first, last, elementWidth);
  char* block = static_cast<char*>(Allocate(bytes));
  if (elementType == typeid_::kReal) AdviseLargePages(block, bytes);
  char* old = block_;
  const std::int32_t oldFirst = storedFirst, oldLast = storedLast;
  const std::size_t width = static_cast<std::size_t>(elementWidth);
  if (elementType == typeid_::kReal) {
    auto* values = reinterpret_cast<double*>(block);
    // The whole block becomes NA first and the old values then go over their own stretch. Growing
    // 1..100 to 1..120 leaves 101..120 NA.
    std::fill(values, values + bytes / sizeof(double), NAValue);
    if (old)
      std::memcpy(block + static_cast<std::size_t>(oldFirst - first) * width, old,
                  static_cast<std::size_t>(oldLast - oldFirst + 1) * width);
  } else {
    for (std::int32_t t = first; t <= last; ++t) {
      char* element = block + static_cast<std::size_t>(t - first) * width;
      if (old && t >= oldFirst && t <= oldLast) {
        // Existing elements move as raw bytes and keep their contents; construction is only for
        // entries the old block did not hold.
        std::memcpy(element, old + static_cast<std::size_t>(t - oldFirst) * width, width);
        continue;
      }
      ConstructValueInPlace(element, PoolCode(), elementType);
      // At most 16 characters of the name, two brackets and up to 10 digits make 28, which fits.
      // Entry 7 of X is labelled X(7).
      char label[40];
      std::snprintf(label, sizeof label, "%.16s(%ld)", Name(), static_cast<long>(t));
      NameValueObject(element, elementType, label);
    }
  }
  // Comes after the copy, which still reads the old block. From here on the series owns its
  // storage, even if the old block was lent.
  if (old && !lent_) Free(old);
  lent_ = false;
  SetStorage(block, first, last);
}

char* SERIES::PrepareForFill(EntrySpan range, bool& unset) {
  // A deleted series, a pin or a bad range also makes this false, so that PrepareForWrite reports
  // the error in the usual way.
  unset = !block_ && elementType == typeid_::kReal && pins_ == 0 && !deleted && range.first >= 1 &&
          range.last >= range.first;
  if (!unset) return PrepareForWrite(range);
  // The block may start before the range: 5..50 is stored from entry 1, and the caller then has to
  // write 1..4 too.
  const std::int32_t first = BlockFirst(range.first);
  const std::size_t bytes = StorageBytes(first, range.last, elementWidth);
  char* block = static_cast<char*>(Allocate(bytes));
  AdviseLargePages(block, bytes);
  return TakeBlock(block, first, range);
}

char* SERIES::TakeBlock(char* block, std::int32_t first, EntrySpan range) {
  // While no default length is given, the end of the first range used becomes the default.
  if (Smpl().defaultLength == kEntryNotGiven) FixDefaultLength(range.last);
  SetStorage(block, first, range.last);
  // Replaced rather than widened, since without storage there were no earlier values to keep in
  // the hull.
  definedFirst = range.first;
  definedLast = range.last;
  return data_;
}

// A first entry of 1, or of 10 and more, qualifies; 2 to 9 do not, as an own block would then
// start at entry 1.
bool SERIES::CanAdoptStorage(std::int32_t first) const {
  // The block must be one this series frees as its own: from the
  // permanent pool, starting where a block of its own would.
  return !block_ && elementType == typeid_::kReal && pins_ == 0 && !deleted && first >= 1 &&
         first == BlockFirst(first) && (PoolCode() == kPoolPermanent || PoolCode() == kPoolLocked);
}

char* SERIES::AdoptStorage(char* block, EntrySpan range) {
  // On null the block has not been touched and remains the caller's.
  if (!block || !CanAdoptStorage(range.first) || range.last < range.first) return nullptr;
  if (PoolCode() == kPoolLocked) MemLockPerm(block);
  return TakeBlock(block, range.first, range);
}

void SERIES::MakeRangeAvailable(EntrySpan range, const char* purpose) {
  if (deleted) RaiseError(506);
  if (Smpl().defaultLength == kEntryNotGiven) FixDefaultLength(range.last);
  // Must come before the test below: kEntryEmpty is negative and would otherwise be reported as an
  // entry out of range.
  if (range.first == kEntryEmpty) RaiseError(514, "Empty", Name());
  if (range.first < 1) {
    // Under a dated calendar the range is shown by dates, as programs
    // write it; entry numbers say little about 1959:4 to 1960:1.
    const CalendarScheme& calendar = WorkspaceCalendar();
    const bool dated = !calendar.IsUndated();
    const auto at = [&](int entry) { return dated ? calendar.EntryToText(entry, true) : std::to_string(entry); };
    RaiseError(505, purpose, (dated ? "" : "entries ") + at(range.first), at(range.last), Name(), at(1));
  }
  // A range that ends before it starts would size a negative block.
  if (range.last < range.first) RaiseReversedRange(range.first, range.last);
  if (!block_) {
    ExtendStorage(range.first, range.last);
  } else if (range.first < storedFirst || range.last > storedLast) {
    // The union of both ranges keeps the stretch contiguous. Stored 10..50 with a request for
    // 60..70 becomes 10..70, where 51..59 are new elements nobody asked for.
    ExtendStorage(std::min(storedFirst, range.first), std::max(storedLast, range.last));
  }
}

char* SERIES::PrepareForWrite(EntrySpan range) {
  // Storage that holds the range already (a SET in a loop after its first
  // pass) passes every check of MakeRangeAvailable and needs no growth.
  const bool held = block_ && !deleted && range.first >= 1 && range.first <= range.last &&
                    range.first >= storedFirst && range.last <= storedLast &&
                    Smpl().defaultLength != kEntryNotGiven;
  if (!held) MakeRangeAvailable(range, "Writing");
  // Zero stands for nothing defined yet. Otherwise the hull only widens: 10..20 followed by a
  // write to 30..40 gives 10..40, gap included.
  definedFirst = (definedFirst != 0 && definedFirst < range.first) ? definedFirst : range.first;
  definedLast = (definedLast != 0 && definedLast > range.last) ? definedLast : range.last;
  return data_;
}

char* SERIES::ClearForWrite(EntrySpan range) {
  // Goes first because it resets the hull to zero; PrepareForWrite then sets it to exactly this
  // range.
  FillWithMissing();
  return PrepareForWrite(range);
}

void SERIES::FillWithMissing() {
  definedFirst = definedLast = 0;
  if (!block_) return;
  auto* values = reinterpret_cast<double*>(block_);
  std::fill(values, values + (storedLast - storedFirst + 1), NAValue);
}

void SERIES::FillMissing(EntrySpan span) {
  // The span is clipped to what is stored: 5..200 over 1..100 clears 5..100, and a span wholly
  // outside leaves first above last.
  const std::int32_t first = std::max(span.first, storedFirst), last = std::min(span.last, storedLast);
  if (!block_ || first > last) return;
  std::fill(RealData() + first, RealData() + last + 1, NAValue);
}

// Scans the values from both ends and does not consult definedFirst or definedLast. NA, 3, NA, 5
// stored from entry 1 gives 2..4, so NA values can remain inside the range.
std::int32_t SERIES::DefinedRange(EntrySpan& out) const {
  out = {kEntryEmpty, kEntryEmpty};
  if (!block_) return out.first;
  const double* d = RealData();
  std::int32_t a = storedFirst, b = storedLast;
  while (a <= b && IsNA(d[a])) ++a;
  while (b >= a && IsNA(d[b])) --b;
  if (a <= b) out = {a, b};
  return out.first;
}

void SERIES::GetDefinedData(char* name, double*& data, std::int32_t& count, EntrySpan& range) {
  GetName(name);
  data = nullptr;
  count = 0;
  // Leaves before MakeRangeAvailable, which would raise 514 for an empty range.
  if (DefinedRange(range) == kEntryEmpty) return;
  // The range is already stored, so nothing moves; the call still rejects a deleted series and
  // fixes a missing default length.
  MakeRangeAvailable(range, "Using");
  data = RealData();
  count = range.last - range.first + 1;
}

// Pseudo-series answer through their callback, "Constant" reads 1.0 at
// every entry; other built-in series hold storage like any series.
bool panelLagCheck = false;

void* SERIES::SpecialEntryAddress(std::int32_t entry) {
  // Asked before the storage tests, as a series with a callback need not have a block.
  if (entryCallback) return entryCallback(this, entry);
  if (IsConstantSeries()) return const_cast<double*>(&kConstantOne);
  if (!block_ || entry < storedFirst || entry > storedLast) return nullptr;
  const std::int32_t current = Evaluator().entry;
  // The lag is counted back from the current entry: at entry 25, asking for 24 is lag 1, and a
  // lead is negative.
  if (panelLagCheck && !PanelLagInRange(&WorkspaceCalendar(), current, current - entry)) return nullptr;
  return data_ + static_cast<std::intptr_t>(entry) * elementWidth;
}

namespace {

// The default range of the series, made available for reading (510 when
// it has none).
EntrySpan VectorRange(SERIES* s) {
  EntryRange range;
  range.Init();
  range.DefaultFromSeries(s, 0);
  if (range.first < 1 || range.last < range.first) RaiseEmptyRange(s->DisplayName());
  s->MakeRangeAvailable({range.first, range.last}, "Using");
  return {range.first, range.last};
}

}  // namespace

MATRIX* SERIES::AsVector() {
  // Has to precede RealData, because making the range available can move the block.
  const EntrySpan range = VectorRange(this);
  MATRIX* v = NewMatrixOfType(typeid_::kVectorReal);
  v->SetName(Name());
  auto* out = static_cast<double*>(v->Dimension(range.last - range.first + 1, 1));
  const double* in = RealData();
  std::copy(in + range.first, in + range.last + 1, out);
  return v;
}

MATRIX* SERIES::AsVectorView() {
  const EntrySpan range = VectorRange(this);
  MATRIX* v = NewMatrixOfType(typeid_::kVectorReal);
  v->SetName(Name());
  // The matrix gets a bare pointer and no pin is taken here, so the view must be finished with
  // before the series grows or is released.
  v->AttachData(range.last - range.first + 1, 1, RealData() + range.first);
  return v;
}

void SERIES::Release() {
  // A repeated call does nothing. The object itself stays in memory with its flag set, and
  // MakeRangeAvailable then answers with 506.
  if (deleted) return;
  if (pins_ > 0) RaiseError(1548, Name());
  FreeStorage();
  DropSeriesEncoding(this);
  deleted = 1;
  if (elementType == typeid_::kReal) ForgetSeriesSlot(this);
}

const char* SERIES::DisplayName() const {
  // The flag is required too, so an ordinary series that carries this number shows its own name.
  if (number == kGarchVarianceSeries && builtIn) return "%GARCHV";
  if (number == kMovingAverageSeries && builtIn) return "%MVGAVGE";
  return Name();
}

SERIES* CreateSeries(int pool) {
  if (pool == kPoolPermanent) return new SERIES_PERM;
  return new SERIES_TEMP;
}

// Allocates nothing: the memory stays the caller's and must be large enough and aligned for the
// class chosen by the pool.
SERIES* ConstructSeriesInPlace(void* memory, int pool) {
  SERIES* series = nullptr;
  if (pool == kPoolPermanent) {
    series = new (memory) SERIES_PERM;
  } else {
    series = new (memory) SERIES_TEMP;
  }
  // Converting to the base class could shift the pointer; callers that reach the element by its
  // memory address depend on both being equal.
  if (static_cast<void*>(series) != memory) ProgramBug(__FILE__, __LINE__);
  return series;
}

double* PrepareForWriteOrTemp(SERIES* series, EntrySpan range) {
  if (series) return reinterpret_cast<double*>(series->PrepareForWrite(range));
  return NewTempVectorOverRange(range.first, range.last);
}
