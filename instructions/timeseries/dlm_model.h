#pragma once
// The system matrices of a DLM model: one compiled expression each,
// evaluated at an entry by the state-space engine's input callbacks.
#include <cstdint>

// Items in the order of the saved model (the DLM value).
enum DlmItemIndex : int {
  kDlmA, kDlmB, kDlmC, kDlmF, kDlmY, kDlmSW, kDlmSV, kDlmSX0, kDlmX0, kDlmQ, kDlmR, kDlmZ, kDlmMU, kDlmSH0,
  kDlmDiscount, kDlmItemCount
};

// One expression and what the engine expects of it.
struct DlmItem {
  std::int32_t* words = nullptr;  // compiled expression; null when not given
  const char* name = "";          // for messages: "A", "SW", "Discount" ...
  std::int32_t rows = 0;          // expected dimensions
  std::int32_t cols = 0;
  double* buffer = nullptr;       // rows x cols by columns
};

// The dimensions of an expression's value at an entry, its elements by
// columns into out (up to capacity elements, never more). A REAL or
// INTEGER value is 1 x 1. Returns false when the value is no array or
// number.
bool DlmEvaluate(const std::int32_t* words, std::int32_t entry, double* out, std::int32_t capacity,
                 std::int32_t& rows, std::int32_t& cols);

// Prepares compiled words for evaluation at entries: a formula reference
// is computed, not returned.
void DlmPrepareItem(DlmItem& item);
// Gives the item its expected dimensions and a buffer.
void DlmSizeItem(DlmItem& item, std::int32_t rows, std::int32_t cols);

// Engine callbacks; the context is a DlmItem. The matrix form checks the
// dimensions (error 603; a 1 x m value stands for m x 1) and reports an
// item with a missing element as absent; the value form passes missing
// elements through; the scalar form takes the first element.
double* DlmMatrixAtEntry(std::int32_t entry, void* context);
double* DlmValueAtEntry(std::int32_t entry, void* context);
double* DlmScalarAtEntry(std::int32_t entry, void* context);
