/*
 * Keeps the one process-wide record of forecast-error sums and the table it points to.
 * MakeTheilTable sizes the table from the record's count and steps, so those are set first. It
 * also replaces the table pointer without freeing the old block, so ClearTheilAccumulators has to
 * run before a new set-up fills the record.
 */
#include "estimation/forecast/theil_settings.h"

#include <algorithm>

#include "core/memory/ememory.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/symbols.h"

namespace {

TheilSettings processTheil;

MATRIX* TheilVariable() {
  SymbolEntry entry{};
  if (!LookupSymbol("%THEIL", &entry, symbolscope::kGlobal)) return nullptr;
  return static_cast<MATRIX*>(entry.object);
}

}  // namespace

TheilSettings& ProcessTheil() { return processTheil; }

void ClearTheilAccumulators() {
  TheilSettings& s = processTheil;
  // %THEIL's elements only view the table: emptying it frees nothing of it.
  if (MATRIX* theil = TheilVariable()) theil->Dimension(0, 0);
  MemFreePerm(s.table);
  MemFreePerm(s.equations);
  if (s.modelCopied) delete s.model;
  s = TheilSettings();
}

void MakeTheilTable() {
  TheilSettings& s = processTheil;
  const std::size_t block = static_cast<std::size_t>(s.steps) * theilsum::kPerStep;
  // At least one element is requested, even with no equations or steps.
  const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(s.count) * block, 1);
  s.table = static_cast<double*>(MemAllocPerm(n, sizeof(double)));
  std::fill(s.table, s.table + n, 0.0);
  MATRIX* theil = TheilVariable();
  if (!theil) return;
  theil->Dimension(s.count, 1);
  // With 4 steps a block is 20 values, so the second equation's matrix starts at table + 20.
  for (std::int32_t i = 0; i < s.count; ++i)
    static_cast<MATRIX*>(theil->VectorElement(i + 1))->AttachData(theilsum::kPerStep, s.steps, s.table + i * block);
}

void ForgetTheilSettings() { processTheil = TheilSettings(); }
