#pragma once
// Tables of distinct (series, lag) terms: one program-wide table that the
// cross-moment and system instructions share, and tables an instruction
// keeps for itself.
#include <cstdint>
#include <vector>

#include "language/values/regressor_term.h"

class TermTable {
 public:
  TermTable() { terms_.reserve(25); }
  // Emptied.
  void Clear() { terms_.clear(); }
  // Index of the term (from 0), or -1 when absent.
  std::int32_t Find(const RegressorTerm& term) const;
  // Index of the term, appended when absent.
  std::int32_t FindOrAdd(const RegressorTerm& term);
  // Appends every term that is not in the table yet.
  void AddAbsent(const RegressorTerm* terms, std::int32_t n);
  std::int32_t Count() const { return static_cast<std::int32_t>(terms_.size()); }
  const RegressorTerm* Terms() const { return terms_.data(); }
  const RegressorTerm& operator[](std::int32_t i) const { return terms_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<RegressorTerm> terms_;
};

// The program-wide table, emptied; the table itself is returned.
TermTable& CreateTermTable();
TermTable& ProgramTermTable();
// Index in the program-wide table of (series, lag), appended when absent.
std::int32_t FindOrAddTerm(SERIES* series, std::int32_t lag);
// Appends to the program-wide table every term it does not hold yet.
void AddTermsToTable(const RegressorTerm* terms, std::int32_t n);
