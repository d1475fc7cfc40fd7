/*
 * Gives series their numbers and finds them again by number. CreateNumberedSeries builds series in
 * bulk and passes each to RegisterSeries, which appends it to the REAL or COMPLEX table and
 * derives its number from the slot; reserved negative numbers lead to series kept beside the
 * tables or to the TO marker. A table has to be set up by its reset function first, since
 * registering or looking up without it raises 501 or 502. Series made through the value-kind hooks
 * enter the same tables.
 */
#include "language/values/series_table.h"
#include "core/app/start_up_code.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/app/window_requests.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/type_key.h"
#include "language/values/value_kinds.h"

namespace {

// The two made flags tell a table that is empty from one that was not set up; the vectors alone
// cannot show the difference.
struct SeriesTables {
  bool realMade = false;
  bool complexMade = false;
  std::vector<SERIES*> real;     // slot n: series n
  std::vector<SERIES*> complex;  // slot n: series n + 1
  SERIES* movingAverage = nullptr;
  SERIES* garchVariance = nullptr;
  SERIES* residuals = nullptr;
  Complex* frequencyBlock = nullptr;  // the values of the frequency-domain series
};

SeriesTables& Tables() {
  static SeriesTables tables;
  return tables;
}

// Stand-in answered for the TO marker of series lists; never dereferenced.
SERIES* const kToMarker = reinterpret_cast<SERIES*>(static_cast<std::intptr_t>(-1));

// The number is set directly and the series is not registered, so it takes no slot in the REAL
// table and is reached by its reserved number. With builtIn 0, as %RESIDS has, CopySeriesValues
// may write to it.
SERIES* MakeBuiltin(const char* name, std::int32_t number, int builtIn) {
  SERIES* s = CreateSeries(kPoolPermanent);
  s->SetElementType(typeid_::kReal);
  s->SetName(name);
  s->number = number;
  s->builtIn = builtIn;
  return s;
}

// Series are permanent objects: they go with permanent memory at END, so a
// reset forgets them rather than deleting them twice.
void ForgetTables() {
  // The frequency block's pointer goes too, so the next MakeFrequencySeries does not free memory
  // that has already gone. Both made flags turn false, and the tables must be reset before use.
  SeriesTables& t = Tables();
  t = SeriesTables{};
}

// A copy of a series is a series of its own with the source's values over
// the source's stored range; the target keeps its name, number and table
// slot. Built-in series are never written.
void CopySeriesValues(SERIES& to, SERIES& from) {
  // Copying onto itself has to stop here, because the target is emptied before the source is read.
  if (&to == &from || to.builtIn) return;
  const bool real = to.elementType == typeid_::kReal;
  if (real) {
    to.FillWithMissing();
  } else {
    // Other element types have no missing value here: the stored entries are zeroed and the
    // defined range is set to 0..0.
    if (to.HasStorage())
      std::memset(to.Block(), 0, static_cast<std::size_t>(to.storedLast - to.storedFirst + 1) * to.elementWidth);
    to.definedFirst = to.definedLast = 0;
  }
  if (!from.HasStorage()) return;
  EntrySpan range{from.storedFirst, from.storedLast};
  // A REAL source with nothing defined leaves the target all missing, without preparing storage
  // for it.
  if (real && from.DefinedRange(range) == kEntryEmpty) return;
  char* data = to.PrepareForWrite(range);
  const auto width = static_cast<std::size_t>(to.elementWidth);
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    // The pointer from PrepareForWrite is indexed by entry number itself, not by distance from
    // range.first.
    char* out = data + static_cast<std::intptr_t>(t) * to.elementWidth;
    // An entry for which the source has no address is written as NA in a REAL series and as zero
    // bytes in others, so no old content shows through.
    if (const void* at = from.EntryAddress(t)) {
      std::memcpy(out, at, width);
    } else if (real) {
      const double na = NAValue;
      std::memcpy(out, &na, sizeof na);
    } else {
      std::memset(out, 0, width);
    }
  }
}

ValueKindHooks SeriesHooks() {
  ValueKindHooks h;
  // The pool is known only at construction, so the size must hold whichever of the two classes is
  // larger.
  h.size = sizeof(SERIES_PERM) > sizeof(SERIES_TEMP) ? sizeof(SERIES_PERM) : sizeof(SERIES_TEMP);
  h.create = [](int pool) -> void* { return CreateSeries(pool); };
  h.construct = [](void* memory, int pool) { ConstructSeriesInPlace(memory, pool); };
  h.initialize = [](void* value, int, int sub) { static_cast<SERIES*>(value)->SetElementType(sub); };
  h.enter = [](void* value) { RegisterSeries(static_cast<SERIES*>(value)); };
  h.object = [](void* value) -> EObject* { return static_cast<SERIES*>(value); };
  h.copy = [](void* target, const void* source) {
    CopySeriesValues(*static_cast<SERIES*>(target), *static_cast<SERIES*>(const_cast<void*>(source)));
  };
  return h;
}

}  // namespace

SERIES* SeriesToMarker() { return kToMarker; }

std::int32_t& FrequencyLength() {
  static std::int32_t length = 0;
  return length;
}

ZOLT_START_UP_CODE void InstallSeriesValueKind() { InstallValueKind(ValueKind::Series, SeriesHooks()); }

void ClearSeriesState() {
  ForgetTables();
  Requests().SeriesChanged();
  FrequencyLength() = 0;
  ClearSmplState();
}

void ResetSeriesTable() {
  SeriesTables& t = Tables();
  t.real.clear();
  // The flag must be set before the constant is made, as RegisterSeries raises 501 without it. The
  // table has just been emptied, so the constant gets number 0.
  t.realMade = true;
  CreateNumberedSeries(1, typeid_::kReal);
  SERIES* constant = t.real[0];
  constant->SetName("Constant");
  constant->builtIn = 1;
  t.garchVariance = MakeBuiltin("GARCH-V", kGarchVarianceSeries, 1);
  t.movingAverage = MakeBuiltin("Mvg Avge", kMovingAverageSeries, 1);
  t.residuals = MakeBuiltin("%RESIDS", kResidualsSeries, 0);
}

void ResetComplexSeriesTable() {
  SeriesTables& t = Tables();
  // The old series may have moved to storage of their own; that goes with
  // them. Their objects stay (names bound to them then find them released).
  for (SERIES* s : t.complex)
    if (s && !s->deleted) s->Release();
  t.complex.clear();
  t.complexMade = true;
}

Complex* MakeFrequencySeries(std::int32_t number, std::int32_t length) {
  SeriesTables& t = Tables();
  // The old series are released before the block they may still point into is freed.
  ResetComplexSeriesTable();
  MemFreePerm(t.frequencyBlock);
  t.frequencyBlock = nullptr;
  FrequencyLength() = length;
  const std::size_t values = static_cast<std::size_t>(number) * static_cast<std::size_t>(length);
  if (values > 0) {
    t.frequencyBlock = static_cast<Complex*>(MemAllocPerm(values, sizeof(Complex)));
    std::memset(static_cast<void*>(t.frequencyBlock), 0, values * sizeof(Complex));
  }
  const std::int32_t first = CreateNumberedSeries(number, typeid_::kComplex);
  for (std::int32_t i = 0; i < number; ++i) {
    SERIES* s = t.complex[static_cast<std::size_t>(first - 1 + i)];
    // Series share the block without overlapping: with length 100, the one at i = 1 starts at
    // value 100 of the block and calls it entry 1.
    s->UseSharedStorage(reinterpret_cast<char*>(t.frequencyBlock + static_cast<std::size_t>(i) * length), 1, length);
    s->definedFirst = s->definedLast = 0;
  }
  return t.frequencyBlock;
}

std::vector<SERIES*> AllComplexSeries() {
  SeriesTables& t = Tables();
  if (!t.complexMade) RaiseError(502);
  std::vector<SERIES*> out;
  for (SERIES* s : t.complex)
    if (s && !s->deleted) out.push_back(s);
  return out;
}

std::int32_t CreateNumberedSeries(std::int32_t n, int elementType) {
  SeriesTables& t = Tables();
  // REAL numbers start at 0 and COMPLEX ones at 1, so with three series in the table the next is 3
  // or 4. For n of 0 or less that number is returned and nothing is made.
  std::int32_t first = static_cast<std::int32_t>(elementType == typeid_::kComplex ? t.complex.size() + 1
                                                                                 : t.real.size());
  if (n <= 0) return first;
  auto* block = static_cast<char*>(MemAllocSub(static_cast<std::size_t>(n), sizeof(SERIES_PERM)));
  for (std::int32_t i = 0; i < n; ++i) {
    SERIES* s = new (block + static_cast<std::size_t>(i) * sizeof(SERIES_PERM)) SERIES_PERM;
    s->SetElementType(elementType);
    char name[24];
    std::snprintf(name, sizeof name, "No Label(%ld)", static_cast<long>(first + i));
    s->SetName(name);
    RegisterSeries(s);
  }
  return first;
}

std::int32_t RegisterSeries(SERIES* s) {
  SeriesTables& t = Tables();
  const bool real = s->elementType == typeid_::kReal;
  if (!real && s->elementType != typeid_::kComplex) return kSeriesNoNumber;
  if (real && !t.realMade) RaiseError(501);
  if (!real && !t.complexMade) RaiseError(502);
  std::vector<SERIES*>& table = real ? t.real : t.complex;
  // A series registered before goes back into the slot its number names and nothing is appended,
  // so entering it twice does not give it a second number. The table must still reach that slot.
  if (s->registered) {
    table[static_cast<std::size_t>(real ? s->number : s->number - 1)] = s;
    return s->number;
  }
  table.push_back(s);
  s->number = static_cast<std::int32_t>(real ? table.size() - 1 : table.size());
  s->registered = 1;
  if (real) Requests().SeriesChanged();
  return s->number;
}

SERIES* SeriesByNumber(std::int32_t number) {
  SeriesTables& t = Tables();
  if (!t.realMade) RaiseError(501);
  switch (number) {
    case kSeriesToMarker: return kToMarker;
    case kMovingAverageSeries: return t.movingAverage;
    case kResidualsSeries: return t.residuals;
    case kGarchVarianceSeries: return t.garchVariance;
    default: break;
  }
  if (number < 0) RaiseError(504, static_cast<long>(number));
  const auto count = static_cast<std::int32_t>(t.real.size());
  if (number >= count) RaiseError(503, static_cast<long>(number), static_cast<long>(count - 1));
  SERIES* s = t.real[static_cast<std::size_t>(number)];
  // A deleted series keeps its slot, so the numbers of later series do not shift.
  return s && !s->deleted ? s : nullptr;
}

// The table grows without gaps: with base number 2, offset 3 and 4 slots, number 5 is wanted, so 5
// + 1 - 4 = 2 series are made, numbers 4 and 5.
SERIES* SeriesAfter(const SERIES* base, std::int32_t offset) {
  const std::int32_t number = SeriesNumber(base) + offset;
  // Slot 0 is the constant, so number n needs n + 1 slots.
  if (SeriesTableCount() <= number) CreateNumberedSeries(number + 1 - SeriesTableCount(), typeid_::kReal);
  return SeriesByNumber(number);
}

SERIES* ComplexSeriesByNumber(std::int32_t number) {
  SeriesTables& t = Tables();
  if (!t.complexMade) RaiseError(502);
  if (number == kSeriesToMarker) return kToMarker;
  if (number < 1) RaiseError(504, static_cast<long>(number));
  const auto count = static_cast<std::int32_t>(t.complex.size());
  if (number > count) RaiseError(503, static_cast<long>(number), static_cast<long>(count));
  SERIES* s = t.complex[static_cast<std::size_t>(number - 1)];
  return s && !s->deleted ? s : nullptr;
}

std::int32_t SeriesNumber(const SERIES* s) { return s ? s->number : kSeriesNoNumber; }

void ForgetSeriesSlot(const SERIES* s) {
  SeriesTables& t = Tables();
  // Comparing the pointer matters because COMPLEX series are numbered separately: releasing
  // COMPLEX series 2 must not clear REAL slot 2. The slot is emptied rather than erased, which
  // keeps the other numbers valid.
  if (s->registered && s->number >= 0 && static_cast<std::size_t>(s->number) < t.real.size() &&
      t.real[static_cast<std::size_t>(s->number)] == s) {
    t.real[static_cast<std::size_t>(s->number)] = nullptr;
    Requests().SeriesChanged();
  }
}

std::int32_t SeriesTableCount() { return static_cast<std::int32_t>(Tables().real.size()); }

std::int32_t DataEntryCount() {
  // A default length of 50 with series stored to 40 and 60 gives 60. A negative default length
  // counts as 0. Series from MakeBuiltin are outside the table and do not count.
  std::int32_t reach = std::max(Smpl().defaultLength, std::int32_t{0});
  for (const SERIES* s : Tables().real)
    if (s && !s->deleted && s->HasStorage()) reach = std::max(reach, s->storedLast);
  return reach;
}

SERIES* ResidualsSeries() { return Tables().residuals; }

// The number is tested as well because "Constant" is also built in but is an ordinary numbered
// series.
bool IsPseudoSeries(const SERIES* s) {
  return s && s->builtIn && (s->number == kMovingAverageSeries || s->number == kGarchVarianceSeries);
}
