#pragma once
// THEIL's process-wide record: what its set-up chose (the model or the
// equations, the steps, the origins per pass, the solution controls) and the
// table the passes add forecast errors to. The table lives in permanent
// memory from one set-up to the next; %THEIL views it without a copy.
#include <cstdint>

class MODEL;

// The accumulators of one equation and step, in table order.
namespace theilsum {
inline constexpr std::int32_t kErrors = 0;
inline constexpr std::int32_t kAbsoluteErrors = 1;
inline constexpr std::int32_t kSquaredErrors = 2;
inline constexpr std::int32_t kSquaredNoChange = 3;
inline constexpr std::int32_t kCount = 4;
inline constexpr std::int32_t kPerStep = kCount + 1;  // one past the last accumulator
}  // namespace theilsum

struct TheilSettings {
  std::int32_t setUp = 0;
  MODEL* model = nullptr;                // permanent; null with an equation list
  std::int32_t modelCopied = 0;          // the model is THEIL's own copy
  std::int32_t* equations = nullptr;     // equation numbers, permanent
  std::int32_t count = 0;
  std::int32_t steps = 0;
  std::int32_t origins = 1;
  std::int32_t lastEntry = 0;            // 0: none
  // The solution controls as given (each pointer of SetSolveControls is
  // null when its option was not written).
  std::int32_t dampingGiven = 0;
  double damping = 1;
  std::int32_t criterionGiven = 0;
  double criterion = 1e-5;
  std::int32_t iterationLimit = 50;
  std::int32_t trace = 0;
  // count x steps x 5: equation i's block of steps columns of the five
  // accumulators starts at i * steps * 5.
  double* table = nullptr;

  double* Sums(std::int32_t equation, std::int32_t step) const {
    return table + (static_cast<std::size_t>(equation) * steps + static_cast<std::size_t>(step - 1)) *
                       theilsum::kPerStep;
  }
};

TheilSettings& ProcessTheil();
// Frees the table, the equation list and the model copy of the last set-up
// and lets %THEIL go of the table; the record is not set up afterwards.
void ClearTheilAccumulators();
// A zeroed table for the record's count and steps, viewed by %THEIL as a
// VECTOR of count 5 x steps RECTANGULARs.
void MakeTheilTable();
// After a full reset, whose release of permanent memory took the blocks.
void ForgetTheilSettings();
