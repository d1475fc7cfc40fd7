#pragma once
// Where DLM sends the engine's per-entry results: SERIES of arrays named
// by parameters 3 and 4 and the output options, REAL series of the
// running likelihood, and the user functions called at each entry.
#include <cstdint>

#include "estimation/state_space/kalman_work.h"
#include "language/expressions/value_cell.h"

class SERIES;
class MATRIX;
struct EntryRange;

// One SERIES of arrays receiving rows x cols (packed when symmetric) per entry.
struct DlmSeriesOutput {
  SERIES* series = nullptr;
  std::int32_t rows = 0;
  std::int32_t cols = 0;
};

struct DlmOutputs {
  DlmSeriesOutput slots[kOutputCount];
  SERIES* pinned[kOutputCount + 3] = {};
  int pinnedCount = 0;
  ValueCell functions[3] = {};  // before the prediction, after the update, in the smoother
  bool hasFunction[3] = {false, false, false};
  MATRIX* state = nullptr;      // arguments handed to the functions
  MATRIX* variance = nullptr;
  std::int32_t n = 0;
  DlmOutputs() = default;
  DlmOutputs(const DlmOutputs&) = delete;
  DlmOutputs& operator=(const DlmOutputs&) = delete;
  ~DlmOutputs();  // unpins the series however the run ends
};

// The option slots of the output series, as the handler declares them.
struct DlmOutputOptions {
  int vhat, svhat, what, swhat, yhat, gain, lik, sig, dfh;
};

// Installs the output callbacks the options and parameters ask for, by run
// type (1 filter, 2 smooth, 3 control, 4 simulate, 5 conditional).
void InstallDlmOutputs(DlmOutputs& outputs, KalmanWork& work, const DlmOutputOptions& options,
                       const EntryRange& range, int type, std::int32_t n, std::int32_t p, std::int32_t r,
                       std::int32_t k);
// Installs the function hooks of the three FUNCTION options; true when any.
bool InstallDlmHooks(DlmOutputs& outputs, KalmanWork& work, int before, int after, int smoother);
// Releases the series the outputs held.
void FinishDlmOutputs(DlmOutputs& outputs);

// Storage of entry t of a SERIES of arrays, dimensioned as the output needs.
double* DlmOutputAtEntry(std::int32_t entry, void* context);
